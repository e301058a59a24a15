#pragma once

#include "PcLink/Messaging/Network/IPAddress.h"
#include "PcLink/Messaging/Serialization/Payload.h"
#include "PcLink/Messaging/Tools/ShortGuid.h"

namespace PcLink {

class ConnectionListenerBase;

// In a look-up, `Undefined` stands for every type and every status.
enum class ConnectionType : std::int32_t { Undefined, TCP, UDP, Bluetooth };
enum class ConnectionState : std::int32_t { Undefined, Establishing, Established, Shutdown };
/// `Enabled`: frames and a handshake. `Disabled`: raw bytes, which arrive as "Unmanaged" packets.
enum class ApplicationLayerProtocolStatus : std::int32_t { Undefined, Enabled, Disabled };

[[nodiscard]] std::string_view MemberName(ConnectionType type);
[[nodiscard]] std::string_view MemberName(ConnectionState state);
[[nodiscard]] std::string_view MemberName(ApplicationLayerProtocolStatus status);

/// Who is at the other end of a connection and how far the connection has come. Serialized, it is the record that
/// each side sends in the handshake. A plain value: a connection guards its own and hands out copies.
struct ConnectionInfo final : IExplicitlySerialize {
    using Protocol = ApplicationLayerProtocolStatus;

    ConnectionInfo() = default;
    /// A peer to connect to, from any local end point.
    explicit ConnectionInfo(const IPEndPoint& remoteEndPoint, Protocol protocol = Protocol::Enabled);
    ConnectionInfo(std::string_view remoteIPAddress, int remotePort, Protocol protocol = Protocol::Enabled);
    /// With a listener, it is the server's side.
    ConnectionInfo(PcLink::ConnectionType type, const IPEndPoint& remoteEndPoint, const IPEndPoint& localEndPoint,
                   Protocol protocol, const std::shared_ptr<const ConnectionListenerBase>& listener = {});
    /// This host, for the handshake.
    ConnectionInfo(PcLink::ConnectionType type, const ShortGuid& identifier, const IPEndPoint& localEndPoint,
                   bool isConnectable, Protocol protocol = Protocol::Enabled);

    /// These two throw `ConnectionSetupException` when they come out of order.
    void NoteStartConnectionEstablish();
    void NoteCompleteConnectionEstablish(LocalTime now);
    void NoteConnectionShutdown() { ConnectionState = ConnectionState::Shutdown; }
    void ResetConnectionInfo() { ConnectionState = ConnectionState::Undefined; }
    void UpdateInfoAfterRemoteHandshake(const ConnectionInfo& received, const IPEndPoint& remoteEndPoint);

    void Serialize(Base::ByteWriter& output) const override;
    void Deserialize(Base::ByteReader& input) override;

    [[nodiscard]] bool ProtocolEnabled() const { return ApplicationLayerProtocol == Protocol::Enabled; }
    /// "[TCP-E-E] 192.168.1.5:7734 -> 192.168.1.20:50112 (MyIRAFVEd2aImaq7zN3u_w)"
    [[nodiscard]] std::string ToString() const;
    /// By identifier, end points and protocol status.
    bool operator==(const ConnectionInfo& other) const;

    PcLink::ConnectionType ConnectionType{};
    PcLink::ConnectionState ConnectionState{};
    Protocol ApplicationLayerProtocol{};
    ShortGuid NetworkIdentifier;
    IPEndPoint LocalEndPoint;
    IPEndPoint RemoteEndPoint;
    bool IsConnectable = false; ///< The side described accepts connections at its own end point.
    bool ServerSide = false;
    std::weak_ptr<const ConnectionListenerBase> ConnectionListener;
    LocalTime ConnectionCreationTime;
    LocalTime ConnectionEstablishedTime;
    Uptime LastTrafficTime{};
};

} // namespace PcLink
