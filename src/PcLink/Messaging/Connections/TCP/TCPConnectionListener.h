#pragma once

#include "PcLink/Messaging/Connections/ConnectionListenerBase.h"
#include "PcLink/Messaging/Network/Sockets.h"

namespace PcLink {

/// Each caller's handshake gets a thread of its own, so a silent one holds up nobody.
class TCPConnectionListener final : public ConnectionListenerBase {
public:
    explicit TCPConnectionListener(
        LinkHub& hub, const OptionsOrDefault& sendReceiveOptions = {},
        ApplicationLayerProtocolStatus applicationLayerProtocol = ApplicationLayerProtocolStatus::Enabled,
        bool allowDiscoverable = false);

private:
    Opened open(const IPEndPoint& desired, bool useRandomPortFailOver) override;
    void acceptUntilClosed(TcpAcceptor& acceptor);
    void establish(const std::shared_ptr<TcpSocket>& socket);
};

} // namespace PcLink
