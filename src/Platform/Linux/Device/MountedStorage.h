#pragma once

#include "Platform/Clock.h"
#include "Platform/Storage.h"

namespace Platform {

/// The unit's folders, and as drives whatever the system has mounted from a removable or USB disk.
class MountedStorage final : public Storage {
public:
    MountedStorage(Places places, std::filesystem::path mountTable, const std::filesystem::path& sysfs, Clock& clock);

    [[nodiscard]] const Places& places() const override { return fixedPlaces; }
    [[nodiscard]] std::vector<Drive> drives() const override;

private:
    const Places fixedPlaces;
    const std::filesystem::path mountTable;
    const std::filesystem::path blockDevices;
    Timer poll;
};

} // namespace Platform
