/*
 * Cuts frames from a byte stream that may be split anywhere. Received bytes are appended to a
 * buffer, and an offset marks how far it has been consumed. A header is parsed once and kept as
 * pending until its payload has arrived, so TakeFrame can be called again after each arrival.
 */
#include "PcLink/Messaging/Packets/PacketBuilder.h"

#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Tools/LinkLog.h"

#include <utility>

namespace PcLink {
namespace {
constexpr std::int64_t unexpectedBytesWarning = 10 << 20;
}

void PacketBuilder::AddPartialPacket(ByteView received)
{
    // Consumed bytes are dropped here, once per arrival, not at each take. The offset must return
    // to 0 in the same step, since it counts from the front of the buffer.
    buffer.erase(buffer.begin(), buffer.begin() + std::exchange(consumed, 0));
    buffer.insert(buffer.end(), received.begin(), received.end());

    const double cachedKB = double(TotalBytesCached()) / 1024;
    if (expected == 0 && TotalBytesCached() > unexpectedBytesWarning)
        log.warn("Packet builder cache contains {:.1f}KB when 0KB are currently expected.", cachedKB);
    else if (expected > 0 && TotalBytesCached() > 2 * expected)
        log.warn("Packet builder cache contains {:.1f}KB when only {:.1f}KB were expected.", cachedKB,
                 double(expected) / 1024);
    log.trace(" ... added {} bytes to packetBuilder.", received.size());
}

// A frame starts with its header's length, so a zero there is a null packet. While a frame is
// pending, the next byte is payload and may be zero. Ask this before TakeFrame, which would read
// the zero as a header of no bytes.
bool PacketBuilder::TakeNullPacket()
{
    if (pending || unread() == 0 || buffer[consumed] != std::byte())
        return false;
    ++consumed;
    return true;
}

std::optional<PacketBuilder::Frame> PacketBuilder::TakeFrame()
{
    if (!pending && !readHeader())
        return std::nullopt;

    const std::int64_t payloadSize = pending->packet.header.TotalPayloadSize();
    if (unread() < payloadSize) {
        // Counts the header although it has been consumed, as TotalBytesCached does: a header of
        // 41 bytes and a payload of 1000 give 1041.
        expected = pending->headerSize + payloadSize;
        log.trace("     ... more data required for complete packet payload. Expecting {} total packet bytes.",
                  expected);
        return std::nullopt;
    }
    pending->packet.payload = take(payloadSize);
    expected = 0;
    return std::exchange(pending, std::nullopt);
}

bool PacketBuilder::readHeader()
{
    if (unread() == 0)
        return false;
    const std::int64_t size = std::to_integer<int>(buffer[consumed]) + 1;
    if (unread() < size) {
        log.trace("     ... require {} bytes for packet header, only {} bytes cached.", size, unread());
        expected = size;
        return false;
    }

    log.trace("     ... deserializing header using {} bytes, {} bytes cached.", size, unread());
    const ByteView bytes = ByteView(buffer).subspan(consumed + 1, size - 1);
    PacketHeader header;
    try {
        header = PacketHeader::FromBytes(bytes);
    } catch (const SerialisationException& failure) {
        log.LogException(failure, fmt::format("The header data follows:{:02X}", fmt::join(bytes, "-")));
        throw;
    }
    if (header.TotalPayloadSize() < 0 || header.TotalPayloadSize() > receiveLimit)
        throw SerialisationException(
            fmt::format("A payload of {} bytes is outside the receive limit.", header.TotalPayloadSize()));

    // Reached only with a good header. After a throw the bad bytes stay in the buffer, so another
    // call fails on them again until Clear.
    consumed += size;
    pending = Frame{{std::move(header), {}}, size};
    return true;
}

PacketBuilder::Frame PacketBuilder::TakeUnmanaged()
{
    const std::int64_t size = unread();
    return {{PacketHeader(ReservedPacketType::Unmanaged, size), take(size)}};
}

void PacketBuilder::Clear()
{
    buffer = Bytes();
    consumed = 0;
    expected = 0;
    pending.reset();
}

Bytes PacketBuilder::take(std::int64_t count)
{
    log.trace(" ... removed {} bytes from packetBuilder.", pendingHeaderSize() + count);
    const auto first = buffer.begin() + consumed;
    // Copies the payload if bytes before it were consumed or if it is the smaller part: 300 of
    // 1000 are copied out. With 900 of 1000, the other 100 are copied and the buffer itself
    // becomes the payload.
    if (consumed > 0 || count < unread() - count) {
        consumed += count;
        return {first, first + count};
    }
    // A payload that came in many reads leaves with the buffer, and only what follows it is copied.
    Bytes payload = std::exchange(buffer, Bytes(first + count, buffer.end()));
    payload.resize(count);
    return payload;
}

} // namespace PcLink
