#pragma once

#include "PcLink/Messaging/Connections/Connection.h"
#include "PcLink/Messaging/LinkSettings.h"
#include "PcLink/Messaging/Network/Sockets.h"

namespace PcLink {

/// Packets over datagrams, one to each. It is one of three things: isolated, with a socket of its own that is connected
/// to one peer; listening, with a socket that hears anybody; or derived, for one peer on a listening one's socket.
class UDPConnection final : public Connection {
public:
    static constexpr std::int64_t largestDatagram = 65506;

    /// The connection with these end points, made unless it exists. A new one shares a listener's socket when there is
    /// one on the way to the peer.
    static std::shared_ptr<Connection> GetConnection(LinkHub& hub, ConnectionInfo connectionInfo,
                                                     UDPOptions udpOptions = UDPOptions::None,
                                                     const OptionsOrDefault& defaultSendReceiveOptions = {},
                                                     bool listenForReturnPackets = true,
                                                     bool establishIfRequired = true);
    /// One with a socket of its own: listening when the remote address is the any-address, else isolated.
    static std::shared_ptr<UDPConnection> Open(LinkHub& hub, ConnectionInfo connectionInfo, UDPOptions udpOptions,
                                               const OptionsOrDefault& defaultSendReceiveOptions,
                                               bool listenForIncomingPackets);
    /// Throws when a handshake is asked of a connection without the protocol.
    static void RequireSuitableOptions(ApplicationLayerProtocolStatus protocol, UDPOptions udpOptions);

    // The older ways to listen, beside the hub's `Listeners`, with the hub's `DefaultUDPOptions`. When one end point of
    // a list fails, every listener of the hub stops.
    static std::shared_ptr<ConnectionListenerBase> StartListening(LinkHub& hub, const IPEndPoint& localEndPoint,
                                                                  bool useRandomPortFailOver = false,
                                                                  bool allowDiscoverable = false);
    static void StartListening(LinkHub& hub, std::span<const IPEndPoint> localEndPoints,
                               bool useRandomPortFailOver = false);
    /// On a free port of each usable address that can be opened.
    static void StartListening(LinkHub& hub, bool useRandomPortFailOver = false);
    [[nodiscard]] static bool Listening(const LinkHub& hub);
    /// With the any-address, on every address.
    [[nodiscard]] static std::vector<IPEndPoint> ExistingLocalListenEndPoints(const LinkHub& hub,
                                                                              const IPAddress& ipAddress = {});

    /// Sends to anybody, without a connection to them.
    void SendPacketSpecific(Packet packet, const IPEndPoint& destination);

    const UDPOptions ConnectionUDPOptions;

private:
    UDPConnection(LinkHub& hub, const ConnectionInfo& connectionInfo, const OptionsOrDefault& options,
                  UDPOptions udpOptions, std::shared_ptr<UdpSocket> socket, bool ownsSocket);

    void EstablishConnectionSpecific() override;
    void CloseConnectionSpecific() override;
    std::vector<double> SendStreams(std::span<const StreamSendWrapper> streams, double maxSendTimePerKB) override;

    [[nodiscard]] std::shared_ptr<UDPConnection> derive(ConnectionInfo connectionInfo, UDPOptions udpOptions,
                                                        const OptionsOrDefault& options);
    void receiveUntilClosed();
    void passToPeer(const UdpSocket::Datagram& datagram);
    void noteUse(const std::shared_ptr<Connection>& peer);

    const std::shared_ptr<UdpSocket> socket;
    const bool ownsSocket;
    std::mutex peersMutex;
    std::vector<std::weak_ptr<Connection>> peers; ///< The derived connections; the one unused longest comes first.
};

} // namespace PcLink
