#pragma once

#include "PcLink/Messaging/Connections/ConnectionListenerBase.h"
#include "PcLink/Messaging/Connections/UDP/UDPConnection.h"

namespace PcLink {

/// Hears the datagrams sent to one end point, and the broadcasts on that address's interface. Answers leave from it.
class UDPConnectionListener final : public ConnectionListenerBase {
public:
    explicit UDPConnectionListener(
        LinkHub& hub, const OptionsOrDefault& sendReceiveOptions = {},
        ApplicationLayerProtocolStatus applicationLayerProtocol = ApplicationLayerProtocolStatus::Enabled,
        PcLink::UDPOptions udpOptions = PcLink::UDPOptions::None, bool allowDiscoverable = false);

    /// The listening connection of the first listener that matches, or null.
    [[nodiscard]] static std::shared_ptr<UDPConnection>
    ListeningOn(const LinkHub& hub, const IPEndPoint& endPointToMatch, ApplicationLayerProtocolStatus protocol);

    const PcLink::UDPOptions UDPOptions;

private:
    Opened open(const IPEndPoint& desired, bool useRandomPortFailOver) override;

    std::mutex listeningMutex;
    std::weak_ptr<UDPConnection> listening;
};

} // namespace PcLink
