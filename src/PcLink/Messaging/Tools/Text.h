#pragma once

#include <fmt/format.h>

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

namespace PcLink {

/// The whole of `text` as a decimal number.
[[nodiscard]] inline std::optional<std::int32_t> parseInt32(std::string_view text)
{
    std::int32_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

template <class T>
concept Described = std::same_as<decltype(std::declval<const T&>().ToString()), std::string>;

template <class T>
concept Named = std::is_enum_v<T> && std::same_as<decltype(MemberName(T())), std::string_view>;

} // namespace PcLink

// Records and enumerations go into messages as they are, so their text is only made when a line is really written.

template <PcLink::Described T>
struct fmt::formatter<T> : fmt::formatter<std::string_view> {
    auto format(const T& value, fmt::format_context& context) const
    {
        return formatter<std::string_view>::format(value.ToString(), context);
    }
};

template <PcLink::Named T>
struct fmt::formatter<T> : fmt::formatter<std::string_view> {
    auto format(T value, fmt::format_context& context) const
    {
        return formatter<std::string_view>::format(MemberName(value), context);
    }
};
