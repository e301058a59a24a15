#pragma once

#include "PcLink/Messaging/Connections/Connection.h"
#include "PcLink/Messaging/Packets/PacketBuilder.h"

namespace PcLink {

/// The incoming side of a connection. The link's own packets, and those of the highest priority, are completed on the
/// receiving thread in order of arrival; all others on the pool, side by side. Any failure closes the connection.
class PacketReceiver {
public:
    explicit PacketReceiver(Connection& connection);

    /// The next bytes of a stream.
    void Receive(ByteView received);
    /// A frame must end with its datagram: what is left over is reported and dropped.
    void ReceiveDatagram(ByteView datagram);
    /// How many bytes the frame in hand still lacks; zero between frames.
    [[nodiscard]] std::int64_t BytesAwaited() const;

    /// Holds the reader back while the handlers are behind, so that a fast peer and a slow disk do not fill the memory.
    void WaitForHandlers();
    void StopWaiting();

private:
    class QueuedPacket;

    void IncomingPacketHandleHandOff(ByteView received);
    void handOff(PacketBuilder::Frame frame, int loopIndex);
    void reportMalformedData(const std::exception& failure, int loopIndex);
    [[nodiscard]] SendReceiveOptions IncomingPacketSendReceiveOptions(const PacketHeader& header) const;

    void CompleteIncomingItemTask(ReceivedPacket packet, const SendReceiveOptions& options, QueueItemPriority priority);
    void complete(ReceivedPacket packet, SendReceiveOptions options, QueueItemPriority priority);
    void confirm(const PacketHeader& header);
    [[nodiscard]] ReceivedPacket unwrap(ReceivedPacket outer, const SendReceiveOptions& options) const;
    [[nodiscard]] bool passesCheckSum(const ReceivedPacket& packet);
    void answerOwnPacket(const ReceivedPacket& packet);
    void TriggerAllPacketHandlers(ReceivedPacket packet, const SendReceiveOptions& options);

    Connection& connection;
    LinkHub& hub;

    mutable std::mutex builderMutex;
    PacketBuilder packetBuilder;

    std::mutex backlogMutex;
    std::condition_variable backlogChanged;
    int backlogPackets = 0;
    std::int64_t backlogBytes = 0;
    bool closed = false;
};

/// A handler that fails is reported, and the next one runs.
void runHandlers(const std::vector<PacketHandler>& handlers, const PacketHeader& header, Connection& connection,
                 const std::any& object);

} // namespace PcLink
