#pragma once

#include "PcLink/Messaging/Connections/Connection.h"
#include "PcLink/Messaging/Network/Sockets.h"

namespace PcLink {

/// A connection over a stream socket, with a thread of its own that reads.
class TCPConnection final : public Connection {
public:
    /// The connection with these end points, made and established unless it exists. Without a socket it connects out.
    static std::shared_ptr<Connection> GetConnection(LinkHub& hub, ConnectionInfo connectionInfo,
                                                     const OptionsOrDefault& defaultSendReceiveOptions = {},
                                                     bool establishIfRequired = true,
                                                     const std::shared_ptr<TcpSocket>& accepted = {});

    // The older ways to listen, beside the hub's `Listeners`. None of them takes the IPv4 any-address, and when one end
    // point of a list fails, every listener of the hub stops.
    static std::shared_ptr<ConnectionListenerBase> StartListening(LinkHub& hub, const IPEndPoint& newLocalEndPoint,
                                                                  bool useRandomPortFailOver = true,
                                                                  bool allowDiscoverable = false);
    static void StartListening(LinkHub& hub, std::span<const IPEndPoint> localEndPoints,
                               bool useRandomPortFailOver = true);
    /// On a free port of each usable address that can be opened.
    static void StartListening(LinkHub& hub, bool useRandomPortFailOver = false);
    [[nodiscard]] static bool Listening(const LinkHub& hub);
    /// With the any-address, on every address.
    [[nodiscard]] static std::vector<IPEndPoint> ExistingLocalListenEndPoints(const LinkHub& hub,
                                                                              const IPAddress& ipAddress = {});

private:
    TCPConnection(LinkHub& hub, const ConnectionInfo& connectionInfo, const OptionsOrDefault& options,
                  const std::shared_ptr<TcpSocket>& accepted);

    void EstablishConnectionSpecific() override;
    void CloseConnectionSpecific() override { socket->Close(); }
    std::vector<double> SendStreams(std::span<const StreamSendWrapper> streams, double maxSendTimePerKB) override;

    void ConnectSocket();
    void StartIncomingDataListen();
    void readUntilClosed();

    const bool outgoing;
    const std::shared_ptr<TcpSocket> socket;
};

} // namespace PcLink
