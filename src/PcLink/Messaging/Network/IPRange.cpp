/*
 * Tests addresses against a CIDR prefix and lists the addresses it covers. Both constructors
 * reduce their input to an address and a count of leading bits, which maskOfByte turns into a mask
 * for one byte at a time. Membership tests and listing both use that mask, so IPv4 and IPv6 share
 * one path.
 */
#include "PcLink/Messaging/Network/IPRange.h"

#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Tools/Text.h"

#include <algorithm>

namespace PcLink {
namespace {

void RecursivePopulate(Base::ByteView low, Base::ByteView high, Base::Bytes& current, std::vector<IPAddress>& result)
{
    const std::size_t place = current.size();
    if (place == low.size()) {
        if (current.back() != std::byte())
            result.emplace_back(current);
        return;
    }
    // An int counts here because a byte would wrap from 255 to 0 and never pass a high bound of
    // 255.
    for (int value = std::to_integer<int>(low[place]); value <= std::to_integer<int>(high[place]); ++value) {
        current.push_back(static_cast<std::byte>(value));
        RecursivePopulate(low, high, current, result);
        current.pop_back();
    }
}

} // namespace

IPRange::IPRange(std::string_view rangeCIDR)
{
    const std::size_t slash = rangeCIDR.find('/');
    const auto parsed = IPAddress::TryParse(rangeCIDR.substr(0, slash));
    const auto bits = slash == rangeCIDR.npos ? std::nullopt : parseInt32(rangeCIDR.substr(slash + 1));
    if (!parsed || !bits)
        throw FormatException("Invalid CIDR syntax used. Please check provided rangeCIDR and try again.");
    address = *parsed;
    numAddressBits = *bits;
}

IPRange::IPRange(const IPAddress& address, const IPAddress& subnetmask) : address(address)
{
    bool ended = false;
    for (const std::byte byte : subnetmask.GetAddressBytes()) {
        const auto bits = std::to_integer<unsigned>(byte);
        const bool contiguous = bits == 0 || std::has_single_bit((bits >> std::countr_zero(bits)) + 1);
        if (!contiguous || (ended && bits != 0))
            throw ArgumentException("Invalid subnet mask provided. Please check and try again.", "subnetmask");
        numAddressBits += std::popcount(bits);
        ended = bits != 0xFF;
    }
}

// For a /20, byte 2 has 20 - 16 = 4 bits left, so 0xFF >> 4 = 0x0F is inverted to 0xF0. The clamp
// gives 0xFF before the boundary and 0 after it.
std::byte IPRange::maskOfByte(std::size_t index) const
{
    const auto bits = std::clamp<std::int64_t>(numAddressBits - 8 * static_cast<std::int64_t>(index), 0, 8);
    return ~(std::byte{0xFF} >> bits);
}

bool IPRange::Contains(const IPAddress& ipAddress) const
{
    const Base::ByteView own = address.GetAddressBytes();
    const Base::ByteView other = ipAddress.GetAddressBytes();
    if (own.size() != other.size())
        return false;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (((own[i] ^ other[i]) & maskOfByte(i)) != std::byte())
            return false;
    }
    return true;
}

bool IPRange::Contains(std::span<const IPRange> ranges, const IPAddress& ipAddress)
{
    return std::ranges::any_of(ranges, [&](const IPRange& range) { return range.Contains(ipAddress); });
}

bool IPRange::IsAutoAssignedAddress(const IPAddress& address)
{
    const std::array AutoAssignRanges{IPRange("169.254.0.0/16"), IPRange("fe80::/16")};
    return Contains(AutoAssignRanges, address);
}

std::vector<IPAddress> IPRange::AllAddressesInRange() const
{
    Base::Bytes low;
    Base::Bytes high;
    for (const std::byte byte : address.GetAddressBytes()) {
        const std::byte mask = maskOfByte(low.size());
        low.push_back(byte & mask);
        high.push_back(byte | ~mask);
    }
    return AllAddressesBetween(IPAddress(low), IPAddress(high));
}

std::vector<IPAddress> IPRange::AllAddressesBetween(const IPAddress& start, const IPAddress& end)
{
    std::vector<IPAddress> result;
    Base::Bytes current;
    if (start.IsV6() == end.IsV6())
        RecursivePopulate(start.GetAddressBytes(), end.GetAddressBytes(), current, result);
    return result;
}

std::string IPRange::ToString() const
{
    return fmt::format("{}/{}", address, numAddressBits);
}

} // namespace PcLink
