#pragma once

#include "Platform/Hardware.h"
#include "Platform/UnitFile.h"

namespace Platform {

/// The panel's backlight in sysfs. Linux has no standard way to turn the picture.
class Backlight final : public Display {
public:
    Backlight(const std::filesystem::path& sysfs, const UnitFile& settings)
        : devices(sysfs / "class/backlight"), settings(settings)
    {
    }

    bool setBrightness(double level) override;
    [[nodiscard]] bool setOrientation(int) override { return false; }

private:
    std::filesystem::path devices;
    const UnitFile& settings;
    bool failing = false;
};

} // namespace Platform
