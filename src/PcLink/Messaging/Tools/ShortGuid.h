#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace PcLink {

/// A host's identity on the network: a GUID, written as 22 characters of base64url.
struct ShortGuid {
    /// As on the wire: the first three fields little-endian, the last eight bytes in order.
    std::array<std::uint8_t, 16> Guid{};

    static const ShortGuid Empty;

    [[nodiscard]] static ShortGuid NewGuid();
    /// Throws `FormatException` unless the text is 16 bytes' worth. The empty text gives `Empty`.
    [[nodiscard]] static ShortGuid Decode(std::string_view shortText);
    /// The short text of a GUID written as "00112233-4455-6677-8899-aabbccddeeff".
    [[nodiscard]] static std::string Encode(std::string_view hyphenated);

    [[nodiscard]] std::string ToString() const;
    auto operator<=>(const ShortGuid&) const = default;
};

inline constexpr ShortGuid ShortGuid::Empty{};

} // namespace PcLink
