#include "PcLink/Messaging/Connections/PacketSender.h"

#include "PcLink/Messaging/LinkHub.h"

#include <cmath>

namespace PcLink {
namespace {

constexpr int mostResends = 10;

bool wantsConfirmation(const Packet& packet)
{
    return packet.PacketHeader.ContainsOption(PacketHeaderStringItems::ReceiveConfirmationRequired);
}

} // namespace

PacketSender::PacketSender(Connection& connection)
    : connection(connection), hub(connection.Hub()), packetSequenceCounter(++hub.totalPacketSendCount)
{
}

std::int64_t PacketSender::send(Packet packet, Confirmation confirmation)
{
    const std::string type = packet.PacketHeader.PacketType();
    const auto checkSum = packet.PacketHeader.CheckSumHash();
    hub.Log.trace("Entering packet send of '{}' packetType to {}{}", type, connection,
                  checkSum ? ". PacketCheckSum=" + *checkSum : "");
    if (wantsConfirmation(packet) && !connection.Info().ProtocolEnabled())
        throw ArgumentException(
            "Provided sendReceiveOptions specified ReceiveConfirmationRequired which is invalid forconnections which do not enable the application protocol. Please check provided sendReceiveOptions including global defaults and try again.");

    try {
        const std::int64_t sequenceNumber = sendInTurn(packet, confirmation);
        hub.Log.trace("Completed packet send of '{}' packetType to {}", type, connection);
        return sequenceNumber;
    } catch (const ConfirmationTimeoutException&) {
        throw;
    } catch (const CommunicationException&) {
        connection.CloseConnection(true, CloseLocation::CommunicationWhileSending);
        throw;
    } catch (const TimeoutException& failure) {
        hub.Log.warn("Timeout exception for connection {}. {}", connection, failure);
        connection.CloseConnection(true, CloseLocation::SendTimedOut);
        throw ConnectionSendTimeoutException(failure.what(), std::current_exception());
    } catch (const std::exception& failure) {
        connection.CloseConnection(true, CloseLocation::SendFailed);
        throw CommunicationException(failure.what(), std::current_exception());
    }
}

std::int64_t PacketSender::sendInTurn(Packet& packet, Confirmation confirmation)
{
    const std::lock_guard lock(sendLocker);
    if (broken || connection.State() == ConnectionState::Shutdown)
        throw CommunicationException(
            "Attempting to send packet on connection which has been closed or is currently closing.");

    assignNumber(packet);
    keepForResend(packet);
    if (wantsConfirmation(packet) && confirmation == Confirmation::Await)
        sendConfirmed(packet);
    else
        SendPacketSpecific(packet);
    connection.UpdateLastTrafficTime();
    return packet.PacketHeader.PacketSequenceNumber();
}

void PacketSender::sendConfirmed(const Packet& packet)
{
    const auto confirmed = std::make_shared<Outcome<bool>>();
    const auto onConfirmation =
        PacketHandler::For<std::int64_t>([confirmed, expected = packet.PacketHeader.PacketSequenceNumber()](
                                             const PacketHeader&, Connection&, std::int64_t number) {
            if (number == expected)
                confirmed->Set(true);
        });
    const ReplyWatch watch(connection, ReservedPacketType::Confirmation, onConfirmation,
                           hub.InternalFixedSendReceiveOptions,
                           [confirmed](Connection&, int) { confirmed->Set(false); });
    SendPacketSpecific(packet);

    hub.Log.trace(" ... waiting for receive confirmation packet.");
    const std::optional<bool> outcome = confirmed->Wait(hub.Settings.PacketConfirmationTimeoutMS);
    if (!outcome)
        throw ConfirmationTimeoutException("Confirmation packet timeout.");
    if (!*outcome)
        throw ConfirmationTimeoutException("Remote end closed connection before confirmation packet was returned.");
    hub.Log.trace(" ... confirmation packet received.");
}

void PacketSender::SendPacketSpecific(const Packet& packet)
{
    const std::array streams{StreamSendWrapper(packet.FramePrefix(connection.Info().ProtocolEnabled())),
                             packet.PacketData};
    const double allowance = maxSendTimePerKB();
    hub.Log.debug(
        "Sending a packet of type '{}' to {} containing {} header bytes and {} payload bytes. Allowing {:#} ms/KB for send.",
        packet.PacketHeader.PacketType(), connection, streams[0].Length(), streams[1].Length(),
        std::min(allowance, std::round(allowance * 1000) / 1000));

    const Stopwatch stopwatch;
    broken = true;
    const std::vector<double> timings = connection.SendStreams(streams, allowance);
    broken = false;
    for (std::size_t i = 0; i < streams.size(); ++i)
        sendTimesMSPerKB.AddValue(timings[i], double(streams[i].Length()));
    sendTimesMSPerKB.TrimList(hub.Settings.MaxNumSendTimes);

    const double kilobytes = double(streams[0].Length() + streams[1].Length()) / 1024;
    hub.Log.trace(" ... {:.3f}KB sent at average of {:.3f}KB/s. Current:{:.2f} ms/KB, Connection Avg:{:.2f} ms/KB.",
                  kilobytes, kilobytes * 1000 / stopwatch.ElapsedMilliseconds(), (timings[0] + timings[1]) / 2,
                  sendTimesMSPerKB.CalculateMean());
}

void PacketSender::SendNullPacket()
{
    const std::lock_guard lock(sendLocker);
    if (broken)
        return;
    hub.Log.trace("Sending null packet to {}", connection);
    connection.SendStreams(std::array{StreamSendWrapper(Bytes(1))}, maxSendTimePerKB());
    connection.UpdateLastTrafficTime();
}

void PacketSender::Number(Packet& packet)
{
    const std::lock_guard lock(sendLocker);
    assignNumber(packet);
}

void PacketSender::assignNumber(Packet& packet)
{
    ++hub.totalPacketSendCount;
    packet.PacketHeader.SetOption(PacketHeaderLongItems::PacketSequenceNumber, packetSequenceCounter++);
}

double PacketSender::maxSendTimePerKB() const
{
    const LinkSettings& settings = hub.Settings;
    if (settings.DisableConnectionSendTimeouts)
        return std::numeric_limits<double>::max();
    if (sendTimesMSPerKB.Count() <= settings.MinNumSendsBeforeConnectionSpecificSendTimeout)
        return settings.DefaultMSPerKBSendTimeout;
    return std::max(settings.MinimumMSPerKBSendTimeout,
                    sendTimesMSPerKB.CalculateMean() +
                        settings.NumberOfStDeviationsForWriteTimeout * sendTimesMSPerKB.CalculateStdDeviation());
}

void PacketSender::keepForResend(Packet& packet)
{
    const LinkSettings& settings = hub.Settings;
    const auto checkSum = packet.PacketHeader.CheckSumHash();
    if (!settings.EnablePacketCheckSumValidation || !checkSum)
        return;

    const Uptime now = hub.Host.uptime();
    const std::lock_guard lock(sentPacketsLocker);
    if (now - lastCleanup > settings.MinimumSentPacketCacheTimeMinutes / 2) {
        std::erase_if(sentPackets, [&](const auto& entry) {
            return now - entry.second.SentPacketCreationTime > settings.MinimumSentPacketCacheTimeMinutes;
        });
        lastCleanup = now;
    }
    if (packet.PacketHeader.PacketType() != ReservedPacketType::CheckSumFailResend &&
        packet.PacketData.Length() < settings.CheckSumMismatchSentPacketCacheMaxByteLimit) {
        packet.PacketData =
            StreamSendWrapper(packet.PacketData.ToArray()); // The caller's bytes go when the send returns.
        sentPackets.try_emplace(*checkSum, SentPacket{packet, now});
    }
}

void PacketSender::CheckSumFailResendHandler(Bytes packetDataSection)
{
    const auto checkSum = hub.InternalFixedSendReceiveOptions.Deserialise<std::string>(std::move(packetDataSection));
    std::unique_lock lock(sentPacketsLocker);
    const auto sent = sentPackets.find(checkSum);
    if (sent == sentPackets.end())
        throw CheckSumException("There was no packet sent with a matching check sum");
    if (sent->second.SendCount++ > mostResends)
        throw CheckSumException("Packet sent resulted in a catastrophic checksum check exception.");
    Packet packet = sent->second.Packet;
    lock.unlock();

    hub.Log.warn(" ... resending packet due to MD5 mismatch.");
    // This is the receiving thread, which cannot wait for a confirmation that only it could read.
    send(std::move(packet), Confirmation::Ignore);
}

ReplyWatch::ReplyWatch(Connection& connection, std::string packetType, PacketHandler onReply,
                       const OptionsOrDefault& options, ConnectionShutdownDelegate onClose)
    : connection(connection), packetType(std::move(packetType)), onReply(std::move(onReply)),
      onClose(std::move(onClose))
{
    connection.AppendIncomingPacketHandler(this->packetType, this->onReply, options);
    connection.AppendShutdownHandler(this->onClose);
}

ReplyWatch::~ReplyWatch()
{
    connection.RemoveIncomingPacketHandler(packetType, onReply);
    connection.RemoveShutdownHandler(onClose);
}

} // namespace PcLink
