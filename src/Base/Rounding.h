#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace Base {

/// The nearest whole number, halves to even.
template <std::floating_point Real>
[[nodiscard]] Real roundEven(Real value)
{
    return std::rint(value);
}

/// The nearest number with that many decimals, halves to even.
[[nodiscard]] inline double roundEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::isfinite(value * scale) ? roundEven(value * scale) / scale : value;
}

/// Drops the fraction and saturates at the limits of `Int`. NaN gives 0.
template <std::integral Int = int, std::floating_point Real>
[[nodiscard]] constexpr Int truncateTo(Real value)
{
    using Limits = std::numeric_limits<Int>;
    if (value >= static_cast<Real>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<Real>(Limits::min()))
        return Limits::min();
    return value == value ? static_cast<Int>(value) : 0;
}

/// Rounds halves to even and saturates at the limits of `Int`. NaN gives 0.
template <std::integral Int = int, std::floating_point Real>
[[nodiscard]] Int roundTo(Real value)
{
    return truncateTo<Int>(roundEven(value));
}

/// Narrows an integer, saturating at the limits of `Int`.
template <std::integral Int, std::integral Wide>
[[nodiscard]] constexpr Int saturateTo(Wide value)
{
    using Limits = std::numeric_limits<Int>;
    if (std::cmp_greater(value, Limits::max()))
        return Limits::max();
    return std::cmp_less(value, Limits::min()) ? Limits::min() : static_cast<Int>(value);
}

} // namespace Base
