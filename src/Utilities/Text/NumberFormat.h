/*
 * Offers one overload for each numeric type that a `FormatArgument` holds, so the type decides how
 * many significant digits count.
 */
#pragma once

#include "Utilities/Text/Culture.h"

#include <cstdint>

namespace Utilities {

/// The number forms of `formatValue`.
[[nodiscard]] QString formatNumber(std::int64_t value, const QString& form, const Culture& culture);
[[nodiscard]] QString formatNumber(float value, const QString& form, const Culture& culture);
[[nodiscard]] QString formatNumber(double value, const QString& form, const Culture& culture);

} // namespace Utilities
