/*
 * Turns a payload into serialized data plus a header that describes it, and produces the bytes
 * that precede the data on the wire. The constructor serializes first, because the header records
 * the length and checksum of the result. FramePrefix then decides by the connection's protocol
 * whether the header is sent at all. ReceivedPacket is the counterpart that holds a header and its
 * bytes together, and can itself be written and read back.
 */
#include "PcLink/Messaging/Packets/Packet.h"

#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {
namespace {

using LongItem = PacketHeaderLongItems;
using StringItem = PacketHeaderStringItems;

// The header's length travels in a single byte, which holds no more than this.
constexpr std::size_t largestHeader = 255;

StreamSendWrapper serialise(const Payload& payload, const SendReceiveOptions& options)
{
    if (options.UseNestedPacket() || std::ranges::any_of(options.DataProcessors(), &DataProcessor::IsSecurityCritical))
        throw NotImplementedException("This method has not been implemented for Win RT");
    // A null payload is serialized as an empty byte array. The constructor marks it in the header,
    // as the data alone would not tell the two apart.
    return options.DataSerializer()->SerialiseDataObject(payload.isNull() ? Payload(Bytes()) : payload,
                                                         options.DataProcessors(), options.Options);
}

} // namespace

Packet::Packet(const LinkHub& hub, const std::string& sendingPacketType, const Payload& payload,
               const SendReceiveOptions& options, const std::optional<std::string>& requestedReturnPacketType)
{
    if (sendingPacketType.empty())
        throw ArgumentException("The provided string can not be null or zero length.", "sendingPacketTypeStr");
    PacketData = serialise(payload, options);

    std::optional<std::string> checkSum;
    // The sum covers the bytes as sent, after the serializer and the data processors have run.
    if (hub.Settings.EnablePacketCheckSumValidation)
        checkSum = PacketData.MD5CheckSum();
    PacketHeader = {sendingPacketType, PacketData.Length(), requestedReturnPacketType, checkSum};
    if (options.ReceiveConfirmationRequired())
        PacketHeader.SetOption(StringItem::ReceiveConfirmationRequired, "");
    if (options.IncludePacketConstructionTime())
        PacketHeader.SetOption(LongItem::PacketCreationTime, wireTicks(hub.Host.localTime()));
    PacketHeader.SetOption(LongItem::SerializerProcessors, DPSManager::CreateSerializerDataProcessorIdentifier(
                                                               *options.DataSerializer(), options.DataProcessors()));
    if (payload.isNull())
        PacketHeader.SetOption(StringItem::NullDataSection, "");

    hub.Log.trace(" ... created packet of type {}. PacketObject data size is {} bytes", sendingPacketType,
                  PacketData.Length());
}

Bytes Packet::SerialiseHeader() const
{
    Base::ByteWriter output;
    // Holds the place of the length, which is known only once the header has been written. A
    // header of 40 bytes gives 41 in all, the first of them 40, as the length does not count
    // itself.
    output.write<std::uint8_t>(0);
    PacketHeader.Serialize(output);
    Bytes bytes = output.release();
    if (bytes.size() - 1 > largestHeader)
        throw SerialisationException(
            "Unable to send packet as header size is larger than Byte.MaxValue. Try reducing the length of provided packetTypeStr or turning off checkSum validation.");
    bytes.front() = static_cast<std::byte>(bytes.size() - 1);
    return bytes;
}

Bytes Packet::FramePrefix(bool protocolEnabled) const
{
    if (protocolEnabled)
        return SerialiseHeader();
    // Without the protocol no header is sent, so the type would be lost on the way. Empty data is
    // refused below because nothing at all would reach the wire.
    if (PacketHeader.PacketType() != ReservedPacketType::Unmanaged)
        throw UnexpectedPacketTypeException(
            "Only 'Unmanaged' packet types can be used if the link's application layer protocol is disabled.");
    if (PacketData.Length() == 0)
        throw NotSupportedException(
            "Sending a zero length array if the link's application layer protocol is disabled is not supported.");
    return {};
}

void Packet::RequireType(const std::string& sendingPacketType) const
{
    if (PacketHeader.PacketType() != sendingPacketType)
        throw ArgumentException(
            "Unable to send object of type Packet if the PacketHeader.PacketType and sendingPacketType do not match.");
}

void ReceivedPacket::Serialize(Base::ByteWriter& output) const
{
    header.Serialize(output);
    output.writeBlock(payload);
}

// Must mirror Serialize: the header, then a 32-bit count and that many bytes. Unlike a frame, this
// form has no length byte in front of the header.
void ReceivedPacket::Deserialize(Base::ByteReader& input)
{
    header.Deserialize(input);
    payload = input.readArray<std::byte>(input.read<std::int32_t>());
}

} // namespace PcLink
