#pragma once

#include "Platform/Unit.h"

#include <memory>

namespace Platform {

/// Where a Linux device's services are found.
struct LinuxHost {
    QString busAddress; ///< Empty for the system bus.
    std::filesystem::path sysfs;
    std::filesystem::path mountTable;

    [[nodiscard]] static LinuxHost thisDevice() { return {{}, "/sys", "/proc/self/mounts"}; }
};

/// The unit that manages `host`, with its files under `root`. Throws `filesystem_error` when that cannot be written.
[[nodiscard]] std::unique_ptr<Unit> makeLinuxUnit(const std::filesystem::path& root, Clock& clock,
                                                  const LinuxHost& host);

} // namespace Platform
