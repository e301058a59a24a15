#pragma once

#include "PcLink/Messaging/Packets/Packet.h"

namespace PcLink {

class LinkLog;

/// Gathers received bytes, however they were split, and cuts whole frames off them. Its work is linear in the bytes
/// received, and its memory follows what has arrived, never what a header announces. Its owner guards it.
class PacketBuilder {
public:
    struct Frame {
        ReceivedPacket packet;
        std::int64_t headerSize = 0; ///< With the length byte.
    };

    PacketBuilder(const LinkLog& log, std::int64_t receiveLimit) : log(log), receiveLimit(receiveLimit) {}

    void AddPartialPacket(ByteView received);
    /// Whether the next byte is a null packet, which is then consumed.
    bool TakeNullPacket();
    /// None until the frame is whole. Throws `SerialisationException` for a bad header or an impossible size.
    [[nodiscard]] std::optional<Frame> TakeFrame();
    /// Everything cached as one "Unmanaged" packet.
    [[nodiscard]] Frame TakeUnmanaged();
    void Clear();

    /// Bytes that belong to no whole frame yet.
    [[nodiscard]] std::int64_t TotalBytesCached() const { return pendingHeaderSize() + unread(); }
    /// How many must be cached before the next step can be taken; zero between frames.
    [[nodiscard]] std::int64_t TotalBytesExpected() const { return expected; }

private:
    [[nodiscard]] std::int64_t unread() const { return std::ssize(buffer) - consumed; }
    [[nodiscard]] std::int64_t pendingHeaderSize() const { return pending ? pending->headerSize : 0; }
    bool readHeader();
    Bytes take(std::int64_t count);

    const LinkLog& log;
    std::int64_t receiveLimit;
    Bytes buffer;
    std::int64_t consumed = 0;
    std::int64_t expected = 0;
    std::optional<Frame> pending; ///< A frame whose header has been read.
};

} // namespace PcLink
