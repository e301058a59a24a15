#pragma once

#include "PcLink/Messaging/Packets/PacketHeader.h"
#include "PcLink/Messaging/Serialization/SendReceiveOptions.h"

namespace PcLink {

class LinkHub;

/// A payload, serialized and described by its header, ready to be sent.
class Packet {
public:
    /// The hub says whether it carries a checksum, and what time it is.
    Packet(const LinkHub& hub, const std::string& sendingPacketType, const Payload& payload,
           const SendReceiveOptions& options, const std::optional<std::string>& requestedReturnPacketType = {});

    /// The start of its frame: the header's length in one byte, then the header.
    [[nodiscard]] Bytes SerialiseHeader() const;
    /// The start of its frame on a connection that has the protocol, and nothing on one that has not.
    [[nodiscard]] Bytes FramePrefix(bool protocolEnabled) const;
    /// Throws unless it is of this type.
    void RequireType(const std::string& sendingPacketType) const;

    StreamSendWrapper PacketData;
    PcLink::PacketHeader PacketHeader;
};

/// A header with its payload's bytes: what a frame holds, and what a "NestedPacket" holds within a frame.
struct ReceivedPacket final : IExplicitlySerialize {
    ReceivedPacket() = default;
    ReceivedPacket(PacketHeader header, Bytes payload) : header(std::move(header)), payload(std::move(payload)) {}

    void Serialize(Base::ByteWriter& output) const override;
    void Deserialize(Base::ByteReader& input) override;

    PacketHeader header;
    Bytes payload;
};

} // namespace PcLink
