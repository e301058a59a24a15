#pragma once

#include "PcLink/Messaging/Network/IPAddress.h"

namespace PcLink {

/// The addresses that share a number of leading bits.
class IPRange {
public:
    /// "10.0.0.0/8". A prefix longer than the address counts as all of it, and a negative one as none.
    explicit IPRange(std::string_view rangeCIDR);
    IPRange(const IPAddress& address, const IPAddress& subnetmask);

    /// Never across families.
    [[nodiscard]] bool Contains(const IPAddress& ipAddress) const;
    [[nodiscard]] static bool Contains(std::span<const IPRange> ranges, const IPAddress& ipAddress);
    /// One that a host gives itself when no server does.
    [[nodiscard]] static bool IsAutoAssignedAddress(const IPAddress& address);

    [[nodiscard]] std::vector<IPAddress> AllAddressesInRange() const;
    /// Those whose every byte lies between the two's, in ascending order, less any that ends in 0.
    [[nodiscard]] static std::vector<IPAddress> AllAddressesBetween(const IPAddress& start, const IPAddress& end);

    [[nodiscard]] std::string ToString() const;

private:
    [[nodiscard]] std::byte maskOfByte(std::size_t index) const;

    IPAddress address;
    int numAddressBits = 0;
};

} // namespace PcLink
