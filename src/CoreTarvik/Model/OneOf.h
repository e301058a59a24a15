#pragma once

/// Whether `value` is among the listed ones.
template <class T, class... Others>
[[nodiscard]] constexpr bool isOneOf(const T& value, const Others&... others)
{
    return ((value == others) || ...);
}
