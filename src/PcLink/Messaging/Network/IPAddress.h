#pragma once

#include "Base/Bytes.h"

#include <array>
#include <optional>

namespace PcLink {

/// An IPv4 address, or an IPv6 address with its scope. By default the IPv4 any-address.
class IPAddress {
public:
    constexpr IPAddress() = default;
    /// 4 or 16 bytes in network order; throws `FormatException` for any other count.
    explicit IPAddress(Base::ByteView networkOrder, std::uint32_t scope = 0);

    [[nodiscard]] static std::optional<IPAddress> TryParse(std::string_view text);
    /// Throws `FormatException`.
    [[nodiscard]] static IPAddress Parse(std::string_view text);
    [[nodiscard]] static IPAddress Broadcast() { return Parse("255.255.255.255"); }

    [[nodiscard]] Base::ByteView GetAddressBytes() const { return {bytes.data(), size}; }
    [[nodiscard]] std::uint32_t ScopeId() const { return scope; }
    [[nodiscard]] bool IsV6() const { return size == bytes.size(); }
    [[nodiscard]] bool IsAny() const { return bytes == decltype(bytes)(); }
    /// The any-address of this one's family.
    [[nodiscard]] IPAddress AnyOfFamily() const;

    [[nodiscard]] std::string ToString() const;
    auto operator<=>(const IPAddress&) const = default;

private:
    std::array<std::byte, 16> bytes{};
    std::uint8_t size = 4;
    std::uint32_t scope = 0;
};

struct IPEndPoint {
    IPAddress Address;
    std::uint16_t Port = 0;

    /// For a port that a peer or a text gave: throws `std::out_of_range` outside 0 to 65535.
    [[nodiscard]] static IPEndPoint Checked(const IPAddress& address, std::int32_t port);

    /// Whether this end point, taken as a pattern, covers `other`: the any-address and port 0 are wildcards.
    [[nodiscard]] bool Matches(const IPEndPoint& other) const
    {
        return (Address.IsAny() || Address == other.Address) && (Port == 0 || Port == other.Port);
    }

    /// "192.168.1.5:7734" or "[fe80::1]:7734".
    [[nodiscard]] std::string ToString() const;
    auto operator<=>(const IPEndPoint&) const = default;
};

namespace IPTools {

/// Splits at the last colon.
[[nodiscard]] IPEndPoint ParseEndPointFromString(std::string_view ipAddressAndPort);
/// The address from which the system would send to `remote`, with port 0. Nothing is sent. Throws
/// `ConnectionSetupException` when there is no route.
[[nodiscard]] IPEndPoint BestLocalEndPoint(const IPEndPoint& remote);
/// The address of the adapter that carries the default route.
[[nodiscard]] std::optional<IPAddress> AttemptBestIPAddressGuess();

} // namespace IPTools
} // namespace PcLink
