#pragma once

#include "Utilities/Text/Culture.h"

#include <cstdint>

namespace Utilities {

/// "1023 B", "1.5 KiB" ... up to TiB, with at most two decimals.
[[nodiscard]] QString GetSizeString(std::uint64_t bytes, const Culture& culture);

/// "1024 B", "1.00 kB", "1,024.00 kB" ... up to GB. A unit is used once the count is above it.
[[nodiscard]] QString ToFileSize(std::int64_t bytes, const Culture& culture, int decimals = 2);

} // namespace Utilities
