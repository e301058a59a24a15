#pragma once

// For this folder's source files only: no other header brings Asio in.

#include "PcLink/Messaging/Network/IPAddress.h"

#include <asio/ip/address.hpp>

namespace PcLink {

inline asio::ip::address toAsio(const IPAddress& address)
{
    Base::ByteReader bytes(address.GetAddressBytes());
    if (address.IsV6())
        return asio::ip::address_v6(bytes.read<asio::ip::address_v6::bytes_type>(), address.ScopeId());
    return asio::ip::address_v4(bytes.read<asio::ip::address_v4::bytes_type>());
}

inline IPAddress fromAsio(const asio::ip::address& address)
{
    if (address.is_v6())
        return IPAddress(Base::bytesOf(address.to_v6().to_bytes()), address.to_v6().scope_id());
    return IPAddress(Base::bytesOf(address.to_v4().to_bytes()));
}

} // namespace PcLink
