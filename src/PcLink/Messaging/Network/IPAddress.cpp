/*
 * Converts addresses and end points between bytes, text and Asio's form, and asks the system which
 * local address leads to a peer. Input is checked before it becomes a value, and the kind of
 * exception tells what was wrong with it.
 */
#include "PcLink/Messaging/Network/IPAddress.h"

#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Network/AsioAddresses.h"
#include "PcLink/Messaging/Tools/Text.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <utility>

namespace PcLink {

IPAddress::IPAddress(Base::ByteView networkOrder, std::uint32_t scope)
    : size(static_cast<std::uint8_t>(networkOrder.size())), scope(scope)
{
    // The check uses the full count because `size` has only eight bits: 260 bytes would be stored
    // there as 4.
    if (networkOrder.size() != 4 && networkOrder.size() != bytes.size())
        throw FormatException("An IP address has 4 or 16 bytes.");
    // An IPv4 address fills the first 4 bytes and leaves 12 zero, which the defaulted comparison
    // and `IsAny` rely on.
    std::ranges::copy(networkOrder, bytes.begin());
}

std::optional<IPAddress> IPAddress::TryParse(std::string_view text)
{
    std::error_code failure;
    const auto address = asio::ip::make_address(std::string(text), failure);
    // Asio reads the text as a C string and would stop at an embedded NUL, accepting whatever came
    // before it.
    if (failure || text.find('\0') != text.npos)
        return std::nullopt;
    return fromAsio(address);
}

IPAddress IPAddress::Parse(std::string_view text)
{
    const auto address = TryParse(text);
    if (!address)
        throw FormatException("Failed to parse ipAddressStr to IPAddress");
    return *address;
}

IPAddress IPAddress::AnyOfFamily() const
{
    IPAddress any;
    any.size = size;
    return any;
}

std::string IPAddress::ToString() const
{
    return toAsio(*this).to_string();
}

IPEndPoint IPEndPoint::Checked(const IPAddress& address, std::int32_t port)
{
    // Tested before the cast, which would turn 65536 into 0 and -1 into 65535.
    if (!std::in_range<std::uint16_t>(port))
        throw std::out_of_range(fmt::format("{} is not a port number.", port));
    return {address, static_cast<std::uint16_t>(port)};
}

std::string IPEndPoint::ToString() const
{
    return Address.IsV6() ? fmt::format("[{}]:{}", Address, Port) : fmt::format("{}:{}", Address, Port);
}

IPEndPoint IPTools::ParseEndPointFromString(std::string_view ipAddressAndPort)
{
    // "[fe80::1]:7734" gives port 7734 and "[fe80::1]", whose brackets are then removed. A bare
    // "fe80::1" is split into "fe80:" and "1", and fails as an address.
    const std::size_t colon = ipAddressAndPort.rfind(':');
    const auto port = colon == ipAddressAndPort.npos ? std::nullopt : parseInt32(ipAddressAndPort.substr(colon + 1));
    if (!port)
        throw ArgumentException("Provided ipAddressAndPort string was not successfully parsed to a port number.",
                                "ipAddressAndPort");

    std::string_view text = ipAddressAndPort.substr(0, colon);
    if (text.starts_with('[') && text.ends_with(']'))
        text = text.substr(1, text.size() - 2);
    const auto address = IPAddress::TryParse(text);
    if (!address)
        throw ArgumentException("Provided ipAddressAndPort string was not successfully parsed to an IPAddress.",
                                "ipAddressAndPort");
    // A number that parses but is no port, such as 70000, leaves as `std::out_of_range` and not as
    // `ArgumentException`.
    return IPEndPoint::Checked(*address, *port);
}

IPEndPoint IPTools::BestLocalEndPoint(const IPEndPoint& remote)
{
    const asio::ip::udp::endpoint destination(toAsio(remote.Address), remote.Port);
    asio::io_context context;
    asio::ip::udp::socket probe(context, destination.protocol());
    // Without this option the system may refuse to connect to a broadcast address.
    probe.set_option(asio::socket_base::broadcast(true));
    std::error_code failure;
    // Connecting a datagram socket just fixes its peer, and that makes the system choose the route
    // and the local address read below.
    probe.connect(destination, failure);
    if (failure)
        throw ConnectionSetupException("Unable to determine correct local end point.");
    return {fromAsio(probe.local_endpoint().address()), 0};
}

std::optional<IPAddress> IPTools::AttemptBestIPAddressGuess()
{
    // An address set aside for documentation is on no local network, so only the default route leads to it.
    try {
        return BestLocalEndPoint({IPAddress::Parse("203.0.113.1"), 9}).Address;
    } catch (const ConnectionSetupException&) {
        return std::nullopt;
    }
}

} // namespace PcLink
