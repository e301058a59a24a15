#pragma once

#include "PcLink/Messaging/Connections/Connection.h"
#include "PcLink/Messaging/Tools/CommsMath.h"

namespace PcLink {

/// The outgoing side of a connection: one packet at a time, numbered, timed against the connection's own history,
/// confirmed when it asks to be, and kept for a while when the peer may ask for it again.
class PacketSender {
public:
    explicit PacketSender(Connection& connection);

    std::int64_t SendPacket(Packet packet) { return send(std::move(packet), Confirmation::Await); }
    void SendNullPacket();
    /// The peer found the checksum wrong. Throws `CheckSumException` when the packet is gone or has failed too often.
    void CheckSumFailResendHandler(Bytes packetDataSection);
    /// Gives the next sequence number to a packet that is sent by other means.
    void Number(Packet& packet);

private:
    enum class Confirmation { Await, Ignore };

    struct SentPacket {
        PcLink::Packet Packet;
        Uptime SentPacketCreationTime;
        int SendCount = 1;
    };

    std::int64_t send(Packet packet, Confirmation confirmation);
    std::int64_t sendInTurn(Packet& packet, Confirmation confirmation);
    void sendConfirmed(const Packet& packet);
    void SendPacketSpecific(const Packet& packet);
    void assignNumber(Packet& packet);
    [[nodiscard]] double maxSendTimePerKB() const;
    void keepForResend(Packet& packet);

    Connection& connection;
    LinkHub& hub;

    std::mutex sendLocker; ///< Held through the wait for a confirmation.
    std::int64_t packetSequenceCounter;
    CommsMath sendTimesMSPerKB;
    bool broken = false; ///< A frame was left unfinished, so nothing more may be written before the connection closes.

    std::mutex sentPacketsLocker;
    std::map<std::string, SentPacket> sentPackets; ///< By checksum.
    Uptime lastCleanup{};
};

/// A handler and a close callback that a connection has for the length of one wait.
class ReplyWatch {
public:
    ReplyWatch(Connection& connection, std::string packetType, PacketHandler onReply, const OptionsOrDefault& options,
               ConnectionShutdownDelegate onClose);
    ~ReplyWatch();
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;

private:
    Connection& connection;
    std::string packetType;
    PacketHandler onReply;
    ConnectionShutdownDelegate onClose;
};

} // namespace PcLink
