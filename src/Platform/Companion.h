#pragma once

#include <QCoroTask>
#include <QString>

namespace Platform {

/// Sabrel, the system component that dims the screen, applies the wired set-up, wipes the SD card and runs the
/// operating system's update check. It is reached by URI, and by exchange files in `Places::local`.
class Companion {
public:
    static constexpr auto WipeCardUri = "sabrel://wipesd";
    static constexpr auto SoftwareUpdateUri = "sabrel://dontpreach";

    /// Two numbers: the idle seconds until the screen dims, and until it goes dark. 0 is never.
    static constexpr auto DimmingFile = "dim.txt";
    /// "dhcp" or "static", the profile's name, address, subnet mask and gateway, joined by bars.
    static constexpr auto NetworkingFile = "networking.txt";
    /// These two ask by being there.
    static constexpr auto WipeRequestFile = "wipe_sd.txt";
    static constexpr auto UpdateCheckRequestFile = "foo.txt";
    /// Written by the companion. Its last line holds `UpdateCheckEnd`.
    static constexpr auto UpdateCheckLog = "windowsupdate.log";
    static constexpr auto UpdateCheckEnd = "Windows Update Check Complete";

    virtual ~Companion() = default;

    /// False when the companion is missing or declines.
    virtual QCoro::Task<bool> launch(QString uri) = 0;
};

} // namespace Platform
