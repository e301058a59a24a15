#pragma once

#include "Platform/Storage.h"
#include "Platform/UnitFile.h"

namespace Platform {

/// Each folder in the root's "usb" is a plugged-in drive; one without write permission is read-only.
class SimulatedStorage final : public Storage {
public:
    SimulatedStorage(const std::filesystem::path& root, Places places, const UnitFile& settings, Clock& clock);

    [[nodiscard]] const Places& places() const override { return fixedPlaces; }
    [[nodiscard]] std::vector<Drive> drives() const override;
    [[nodiscard]] std::optional<std::uint64_t> freeBytes(const std::filesystem::path& folder) const override;

private:
    const Places fixedPlaces;
    const std::filesystem::path usb;
    const UnitFile& settings;
    Timer poll;
};

} // namespace Platform
