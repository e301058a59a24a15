#include "PcLink/Messaging/Connections/PacketReceiver.h"

#include "PcLink/Messaging/Connections/Handshake.h"
#include "PcLink/Messaging/Connections/PacketSender.h"
#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {
namespace {

using LongItem = PacketHeaderLongItems;
using StringItem = PacketHeaderStringItems;

// Few, because the handler of a small packet may be at work on a large one that came before it.
constexpr int mostBacklogPackets = 8;
constexpr std::int64_t mostBacklogBytes = 4 << 20;

} // namespace

/// A packet on the pool. It counts towards the backlog until it has been handled or dropped.
class PacketReceiver::QueuedPacket {
public:
    QueuedPacket(PacketReceiver& receiver, ReceivedPacket packet)
        : owner(receiver.connection.shared_from_this()), receiver(receiver), size(std::ssize(packet.payload)),
          packet(std::move(packet))
    {
        count(1);
    }
    ~QueuedPacket() { count(-1); }
    QueuedPacket(const QueuedPacket&) = delete;
    QueuedPacket& operator=(const QueuedPacket&) = delete;

    void complete(const SendReceiveOptions& options, QueueItemPriority priority)
    {
        receiver.CompleteIncomingItemTask(std::move(packet), options, priority);
    }

private:
    void count(int packets)
    {
        const std::lock_guard lock(receiver.backlogMutex);
        receiver.backlogPackets += packets;
        receiver.backlogBytes += packets * size;
        receiver.backlogChanged.notify_all();
    }

    std::shared_ptr<Connection> owner;
    PacketReceiver& receiver;
    std::int64_t size;
    ReceivedPacket packet;
};

PacketReceiver::PacketReceiver(Connection& connection)
    : connection(connection), hub(connection.Hub()), packetBuilder(hub.Log, hub.Settings.ReceiveLimitBytes)
{
}

void PacketReceiver::Receive(ByteView received)
{
    const std::lock_guard lock(builderMutex);
    IncomingPacketHandleHandOff(received);
}

void PacketReceiver::ReceiveDatagram(ByteView datagram)
{
    const std::lock_guard lock(builderMutex);
    IncomingPacketHandleHandOff(datagram);
    if (packetBuilder.TotalBytesCached() > 0) {
        hub.Log.LogException(std::runtime_error(fmt::format(
            "Packet builder had {} bytes remaining after a call to IncomingPacketHandleHandOff with connection {}. Until sequenced packets are implemented this indicates a possible error.",
            packetBuilder.TotalBytesCached(), connection)));
    }
    packetBuilder.Clear();
}

std::int64_t PacketReceiver::BytesAwaited() const
{
    const std::lock_guard lock(builderMutex);
    return std::max<std::int64_t>(packetBuilder.TotalBytesExpected() - packetBuilder.TotalBytesCached(), 0);
}

void PacketReceiver::WaitForHandlers()
{
    // One packet never holds the reader back, however large: its handler may be waiting for the peer's next one.
    std::unique_lock lock(backlogMutex);
    backlogChanged.wait(lock, [this] {
        return closed || backlogPackets <= 1 ||
               (backlogPackets < mostBacklogPackets && backlogBytes < mostBacklogBytes);
    });
}

void PacketReceiver::StopWaiting()
{
    const std::lock_guard lock(backlogMutex);
    closed = true;
    backlogChanged.notify_all();
}

void PacketReceiver::IncomingPacketHandleHandOff(ByteView received)
{
    int loopIndex = 0;
    try {
        connection.UpdateLastTrafficTime();
        hub.Log.trace(" ... {} bytes added to packetBuilder for {}. Cached {} bytes, expecting {} bytes.",
                      received.size(), connection, packetBuilder.TotalBytesCached(),
                      packetBuilder.TotalBytesExpected());
        packetBuilder.AddPartialPacket(received);
        if (packetBuilder.TotalBytesCached() < packetBuilder.TotalBytesExpected())
            return;

        hub.Log.trace(" ... checking for completed packet with {} bytes read.", packetBuilder.TotalBytesCached());
        if (!connection.Info().ProtocolEnabled())
            return handOff(packetBuilder.TakeUnmanaged(), loopIndex);
        for (;; ++loopIndex) {
            if (packetBuilder.TakeNullPacket())
                hub.Log.trace(" ... null packet removed in IncomingPacketHandleHandOff() from {}, loop index - {}",
                              connection, loopIndex);
            else if (auto frame = packetBuilder.TakeFrame())
                handOff(std::move(*frame), loopIndex);
            else
                return;
        }
    } catch (const std::exception& failure) {
        reportMalformedData(failure, loopIndex);
        packetBuilder.Clear();
        connection.CloseConnection(true, CloseLocation::HandOffFailed);
    }
}

void PacketReceiver::reportMalformedData(const std::exception& failure, int loopIndex)
{
    const std::string text = fmt::format(
        "A fatal exception occurred in IncomingPacketHandleHandOff(), connection with {} be closed.", connection);
    hub.Log.fatal("{} See log file for more information.", text);
    if (hub.DOSProtection.Enabled)
        hub.DOSProtection.LogMalformedData(connection.Info().RemoteEndPoint.Address);
    hub.Log.LogException(failure, fmt::format("{} Loop counter {}. Packet builder contained {} total cached bytes.",
                                              text, loopIndex, packetBuilder.TotalBytesCached()));
}

void PacketReceiver::handOff(PacketBuilder::Frame frame, int loopIndex)
{
    const PacketHeader& header = frame.packet.header;
    const std::string type = header.PacketType();
    const std::int64_t frameSize = frame.headerSize + header.TotalPayloadSize();
    const SendReceiveOptions options = IncomingPacketSendReceiveOptions(header);
    hub.Log.debug("Received packet of type '{}' from {}, containing {} header bytes and {} payload bytes.", type,
                  connection, frame.headerSize, header.TotalPayloadSize());
    const std::string sequence = header.ContainsOption(LongItem::PacketSequenceNumber)
                                     ? fmt::format(". pSeq#-{}.", header.PacketSequenceNumber())
                                     : "";

    const bool reserved = isReservedPacketType(type) && type != ReservedPacketType::Unmanaged;
    const QueueItemPriority priority = reserved ? QueueItemPriority::Normal : options.ReceiveHandlePriority();
    if (reserved || priority == QueueItemPriority::Highest) {
        hub.Log.trace(" ... handling packet type '{}' {}inline. Loop index - {}{}", type,
                      reserved ? "" : "with priority HIGHEST ", loopIndex, sequence);
        CompleteIncomingItemTask(std::move(frame.packet), options, priority);
    } else {
        hub.CommsThreadPool.EnqueueItem(priority,
                                        [queued = std::make_shared<QueuedPacket>(*this, std::move(frame.packet)),
                                         options, priority] { queued->complete(options, priority); });
        hub.Log.trace(" ... added completed {} packet to thread pool (Q:{}) with priority {}. Loop index={}{}", type,
                      hub.CommsThreadPool.QueueCount(), priority, loopIndex, sequence);
    }
    hub.Log.trace("Removing {} bytes from incoming packet builder from connection with {}.", frameSize, connection);
}

SendReceiveOptions PacketReceiver::IncomingPacketSendReceiveOptions(const PacketHeader& header) const
{
    const std::string& type = header.PacketType();
    const bool hasOwnHandlers = connection.IncomingPacketHandlerExists(type);
    SendReceiveOptions own =
        connection.PacketTypeUnwrapperOptions(type).value_or(connection.ConnectionDefaultSendReceiveOptions);
    const SendReceiveOptions global =
        hub.GlobalHandlers().PacketTypeUnwrapperOptions(type).value_or(hub.DefaultSendReceiveOptions);

    if (hasOwnHandlers && hub.GlobalHandlers().IncomingPacketHandlerExists(type)) {
        if (!own.OptionsCompatible(global))
            throw PacketHandlerException(fmt::format(
                "Attempted to determine correct sendReceiveOptions for packet of type '{}'. Unable to continue as connection specific and global sendReceiveOptions are not equal.",
                type));
        own.Options.insert(global.Options.begin(), global.Options.end());
    }
    if (header.ContainsOption(LongItem::SerializerProcessors))
        return hub.Serializers.GetSerializerDataProcessorsFromIdentifier(
            header.GetOption(LongItem::SerializerProcessors), own.Options);
    return hasOwnHandlers ? own : global;
}

void PacketReceiver::CompleteIncomingItemTask(ReceivedPacket packet, const SendReceiveOptions& options,
                                              QueueItemPriority priority)
{
    try {
        complete(std::move(packet), options, priority);
    } catch (const CommunicationException&) {
        hub.Log.fatal(
            "A communication exception occurred in CompleteIncomingPacketWorker(), connection with {} be closed.",
            connection);
        connection.CloseConnection(true, CloseLocation::CommunicationWhileCompleting);
    } catch (const DuplicateConnectionException&) {
        hub.Log.warn("A possible duplicate connection was detected with {}. Closing connection.", connection);
        connection.CloseConnection(true, CloseLocation::PossibleDuplicate);
    } catch (const std::exception& failure) {
        hub.Log.LogException(failure);
        hub.Log.fatal(
            "An unhanded exception occurred in CompleteIncomingPacketWorker(), connection with {} be closed. See log file for more information.",
            connection);
        connection.CloseConnection(true, CloseLocation::CompletingFailed);
    }
}

void PacketReceiver::complete(ReceivedPacket packet, SendReceiveOptions options, QueueItemPriority priority)
{
    if (packet.header.ContainsOption(StringItem::ReceiveConfirmationRequired))
        confirm(packet.header);
    if (packet.header.PacketType() == ReservedPacketType::NestedPacket) {
        hub.Log.trace("Unwrapping a NestedPacket packet from {} with a priority of {}.", connection, priority);
        packet = unwrap(std::move(packet), options);
        options = IncomingPacketSendReceiveOptions(packet.header);
        priority = options.ReceiveHandlePriority();
    }
    hub.Log.trace("Handling a {} packet from {} with a priority of {}.", packet.header.PacketType(), connection,
                  priority);
    if (connection.State() == ConnectionState::Shutdown || !passesCheckSum(packet))
        return;
    answerOwnPacket(packet);
    TriggerAllPacketHandlers(std::move(packet), options);
}

void PacketReceiver::confirm(const PacketHeader& header)
{
    hub.Log.trace(" ... sending requested receive confirmation packet.");
    if (!header.ContainsOption(LongItem::PacketSequenceNumber))
        throw InvalidOperationException("Attempted to access packet header sequence number when non was set.");
    connection.SendObject(ReservedPacketType::Confirmation, header.PacketSequenceNumber(),
                          hub.InternalFixedSendReceiveOptions);
}

ReceivedPacket PacketReceiver::unwrap(ReceivedPacket outer, const SendReceiveOptions& options) const
{
    auto inner = hub.InternalFixedSendReceiveOptions.DataSerializer()->DeserialiseDataObject<ReceivedPacket>(
        std::move(outer.payload), options.DataProcessors(), options.Options, hub.Settings.ReceiveLimitBytes);
    if (outer.header.ContainsOption(LongItem::PacketSequenceNumber))
        inner.header.SetOption(LongItem::PacketSequenceNumber, outer.header.PacketSequenceNumber());
    return inner;
}

bool PacketReceiver::passesCheckSum(const ReceivedPacket& packet)
{
    const auto expected = packet.header.CheckSumHash();
    if (!hub.Settings.EnablePacketCheckSumValidation || !expected)
        return true;
    const std::string found = StreamTools::MD5(packet.payload);
    if (found == *expected)
        return true;

    hub.Log.warn(" ... corrupted packet detected, expected {} but received {}.", *expected, found);
    if (packet.header.PacketType() == ReservedPacketType::CheckSumFailResend)
        throw CheckSumException("Corrupted md5CheckFailResend packet received.");
    if (packet.header.TotalPayloadSize() >= hub.Settings.CheckSumMismatchSentPacketCacheMaxByteLimit)
        throw CheckSumException(fmt::format("Corrupted packet detected from {}, expected {} but received {}.",
                                            connection, *expected, found));
    connection.SendObject(ReservedPacketType::CheckSumFailResend, *expected, hub.InternalFixedSendReceiveOptions);
    return false;
}

void PacketReceiver::answerOwnPacket(const ReceivedPacket& packet)
{
    const std::string& type = packet.header.PacketType();
    if (type == ReservedPacketType::CheckSumFailResend)
        connection.sender->CheckSumFailResendHandler(packet.payload);
    else if (type == ReservedPacketType::ConnectionSetup)
        connection.handshake->ConnectionSetupHandler(packet.payload);
    else if (type == ReservedPacketType::AliveTestRequest)
        connection.SendObject(ReservedPacketType::AliveTestReply, Bytes(), hub.InternalFixedSendReceiveOptions);
}

void PacketReceiver::TriggerAllPacketHandlers(ReceivedPacket packet, const SendReceiveOptions& options)
{
    const PacketHeader& header = packet.header;
    hub.Log.trace("Triggering handlers for packet of type '{}' from {}", header.PacketType(), connection);
    const auto own = connection.GetPacketHandlerWrappers(header.PacketType());
    const auto decoders = own.empty() ? hub.GlobalHandlers().GetPacketHandlerWrappers(header.PacketType()) : own;
    if (decoders.empty())
        return;

    const std::any object =
        decoders.front().DeSerialize(std::move(packet.payload), options, hub.Settings.ReceiveLimitBytes);
    if (!own.empty()) {
        hub.Log.trace(" ... passing completed data packet to selected connection specific handlers.");
        runHandlers(own, header, connection, object);
    }
    hub.TriggerGlobalPacketHandlers(header, connection, object, !own.empty());
}

void runHandlers(const std::vector<PacketHandler>& handlers, const PacketHeader& header, Connection& connection,
                 const std::any& object)
{
    for (const PacketHandler& handler : handlers) {
        try {
            handler.Process(header, connection, object);
        } catch (const std::exception& failure) {
            const LinkLog& log = connection.Hub().Log;
            log.fatal(
                "An unhandled exception was caught while processing a packet handler for a packet type '{}'. Make sure to catch errors in packet handlers. See error log file for more information.",
                header.PacketType());
            log.LogException(failure);
        }
    }
}

} // namespace PcLink
