#pragma once

#include "PcLink/Messaging/Connections/ConnectionInfo.h"
#include "PcLink/Messaging/Packets/Packet.h"
#include "PcLink/Messaging/Packets/PacketHandlerTable.h"
#include "PcLink/Messaging/Tools/Threads.h"

namespace PcLink {

class Handshake;
class PacketReceiver;
class PacketSender;

using ConnectionEstablishDelegate = Delegate<Connection&>;
/// With the number of peers, by network identifier, that still have a connection.
using ConnectionShutdownDelegate = Delegate<Connection&, int>;

/// Why a connection was closed. The log shows the number: negative for an ordinary close, positive for an error.
enum class CloseLocation {
    UdpPeerUnusedLongest = -17,
    UdpListenerStopped = -16,
    UdpDatagramDuringShutdown = -15,
    UnmanagedUdpReplaced = -12,
    NeverEstablished = -11,
    FoundShutDown = -8,
    CloseAllConnections = -6,
    Disposed = -3,
    PeerClosed = -2,
    Application = 0,
    CommunicationWhileCompleting = 2,
    CompletingFailed = 3,
    TcpSocketClosed = 13,
    TcpSocketFailed = 14,
    TcpConnectFailed = 17,
    NotRegistered = 18,
    NullPacketFailed = 19,
    UdpSocketFailed = 28,
    TcpReadFailed = 31,
    PossibleDuplicate = 42,
    SocketWhileEstablishing = 43,
    EstablishFailed = 44,
    HandOffFailed = 45,
    AliveTestFailed = 46,
    CommunicationWhileSending = 47,
    SendTimedOut = 48,
    SendFailed = 49,
};

/// One conversation with one peer, over TCP or UDP. It is always held by a `shared_ptr`, and every operation may be
/// called from any thread. Its own packet handlers run before the hub's.
class Connection : public PacketHandlerTable, public std::enable_shared_from_this<Connection> {
public:
    ~Connection() override;

    [[nodiscard]] LinkHub& Hub() const { return *hub; }
    [[nodiscard]] ConnectionInfo Info() const;
    [[nodiscard]] ConnectionState State() const;
    [[nodiscard]] std::string ToString() const { return Info().ToString(); }

    /// Connects and shakes hands; a second caller waits for the first. Every failure closes the connection.
    void EstablishConnection();
    /// True once the handshake has an outcome, good or bad.
    bool WaitForConnectionEstablish(Milliseconds waitTimeoutMS);

    /// Gives the packet's sequence number, after the confirmation if the options ask for one. Any failure but a missing
    /// confirmation closes the connection.
    std::int64_t SendObject(const std::string& sendingPacketType, const Payload& payload = {},
                            const OptionsOrDefault& options = {});
    std::int64_t SendObject(const std::string& sendingPacketType, const Packet& packet);
    void SendUnmanagedBytes(const Bytes& bytes);

    struct Exchange {
        OptionsOrDefault sendOptions;
        OptionsOrDefault receiveOptions;
        std::int64_t* sentPacketSequenceNumber = nullptr;
    };

    /// Sends a payload or a `Packet`, and waits for the next packet of the expected type.
    template <class T>
    T SendReceiveObject(const std::string& sendingPacketType, const std::string& expectedReturnPacketType,
                        Milliseconds timeout, const auto& object, const Exchange& exchange)
    {
        // The handler may still be running when the wait has given up, so it shares the slot.
        const auto reply = std::make_shared<Outcome<std::any>>();
        const auto handler =
            PacketHandler::For<T>([reply](const PacketHeader&, Connection&, const T& value) { reply->Set(value); });
        const Packet request = requestFor(sendingPacketType, expectedReturnPacketType, object, exchange.sendOptions);
        return std::any_cast<T>(awaitReply(request, expectedReturnPacketType, handler, reply, timeout, exchange));
    }
    // Not a default argument: the exchange's own defaults are not known until the class is complete.
    template <class T>
    T SendReceiveObject(const std::string& sendingPacketType, const std::string& expectedReturnPacketType,
                        Milliseconds timeout, const auto& object)
    {
        return SendReceiveObject<T>(sendingPacketType, expectedReturnPacketType, timeout, object, Exchange{});
    }

    /// Asks the peer for a sign of life, and closes the connection when none comes in time.
    bool ConnectionAlive(std::optional<Milliseconds> aliveRespondTimeoutMS = {}, Milliseconds* responseTime = nullptr);
    /// Writes the keep-alive byte. A failure closes the connection.
    void SendNullPacket();

    void AppendShutdownHandler(const ConnectionShutdownDelegate& handlerToAppend);
    void RemoveShutdownHandler(const ConnectionShutdownDelegate& handlerToRemove);
    /// Never fails. The close callbacks run the first time only.
    void CloseConnection(bool closeDueToError, CloseLocation logLocation = CloseLocation::Application);
    void Dispose() { CloseConnection(false, CloseLocation::Disposed); }

    const SendReceiveOptions ConnectionDefaultSendReceiveOptions;

protected:
    Connection(LinkHub& hub, ConnectionInfo connectionInfo, const OptionsOrDefault& defaultSendReceiveOptions);
    /// The second half of construction: takes over the listener's handlers and enters the registry, which may refuse.
    void Register();

    /// The transport's share of establishing. It ends with `ConnectionHandshake` or `EstablishWithoutHandshake`.
    virtual void EstablishConnectionSpecific() = 0;
    virtual void CloseConnectionSpecific() = 0;
    /// Writes the streams as one frame, and gives the milliseconds per KB that each took.
    virtual std::vector<double> SendStreams(std::span<const StreamSendWrapper> streams, double maxSendTimePerKB) = 0;

    void ConnectionHandshake();
    void EstablishWithoutHandshake();
    /// In the registry and in the record.
    void MoveToLocalEndPoint(const IPEndPoint& local);
    void UpdateLastTrafficTime();
    [[nodiscard]] StreamTools::WriteAllowance AllowanceFor(double maxSendTimePerKB) const;

    const std::shared_ptr<LinkHub> hub;
    const std::unique_ptr<PacketSender> sender;
    const std::unique_ptr<PacketReceiver> receiver;

private:
    friend class Handshake;
    friend class PacketReceiver;
    friend class PacketSender;

    const SendReceiveOptions& defaultHandlerOptions() const override { return ConnectionDefaultSendReceiveOptions; }
    std::string ownerText() const override { return ToString(); }

    auto editInfo(const auto& edit)
    {
        const std::lock_guard lock(infoMutex);
        return edit(info);
    }

    void establish();
    void TriggerConnectionEstablishDelegates();
    void triggerShutdownDelegates();

    Packet requestFor(const std::string& type, const std::string& returnType, const Payload& payload,
                      const OptionsOrDefault& options) const;
    static Packet requestFor(const std::string& type, const std::string& returnType, const Packet& packet,
                             const OptionsOrDefault&);
    std::any awaitReply(const Packet& request, const std::string& returnType, const PacketHandler& handler,
                        const std::shared_ptr<Outcome<std::any>>& reply, Milliseconds timeout,
                        const Exchange& exchange);

    mutable std::mutex infoMutex;
    ConnectionInfo info;
    const Uptime created;
    const std::unique_ptr<Handshake> handshake;
    DelegateList<ConnectionShutdownDelegate> shutdownHandlers;
};

/// Throws unless the options suit a connection or listener whose protocol is disabled. `attempt` begins the message.
void requireUnmanagedOptions(const SendReceiveOptions& options, const char* parameter,
                             std::string_view attempt = "Attempted to create an unmanaged connection");

} // namespace PcLink
