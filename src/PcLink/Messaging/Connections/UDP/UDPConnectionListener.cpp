/*
 * Binds a listener to one listening `UDPConnection` and lets other code find that connection by
 * its local end point. `open` makes the connection and leaves a weak reference to it under
 * `listeningMutex`; `ListeningOn` later reads that reference under the same lock.
 */
#include "PcLink/Messaging/Connections/UDP/UDPConnectionListener.h"

#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {

UDPConnectionListener::UDPConnectionListener(LinkHub& hub, const OptionsOrDefault& sendReceiveOptions,
                                             ApplicationLayerProtocolStatus applicationLayerProtocol,
                                             PcLink::UDPOptions udpOptions, bool allowDiscoverable)
    : ConnectionListenerBase(hub, ConnectionType::UDP, sendReceiveOptions, applicationLayerProtocol, allowDiscoverable),
      UDPOptions(udpOptions)
{
    UDPConnection::RequireSuitableOptions(applicationLayerProtocol, udpOptions);
}

// The first listener with the wanted protocol settles the search. If its connection has already
// gone, `lock` gives null and no later listener is tried.
std::shared_ptr<UDPConnection> UDPConnectionListener::ListeningOn(const LinkHub& hub, const IPEndPoint& endPointToMatch,
                                                                  ApplicationLayerProtocolStatus protocol)
{
    for (const auto& found : hub.Listeners.ExistingLocalListeners(ConnectionType::UDP, endPointToMatch)) {
        auto& listener = static_cast<UDPConnectionListener&>(*found);
        const std::lock_guard lock(listener.listeningMutex);
        if (listener.ApplicationLayerProtocol == protocol)
            return listener.listening.lock();
    }
    return nullptr;
}

ConnectionListenerBase::Opened UDPConnectionListener::open(const IPEndPoint& desired, bool)
{
    try {
        // The default `IPEndPoint` is the any-address with port 0, and a remote any-address is
        // what makes `Open` choose a listening connection.
        const ConnectionInfo info(ConnectionType::UDP, IPEndPoint(), desired, ApplicationLayerProtocol,
                                  shared_from_this());
        const auto connection = UDPConnection::Open(*hub, info, UDPOptions, ListenerDefaultSendReceiveOptions, true);
        const std::lock_guard lock(listeningMutex);
        listening = connection;
        // The stop callback owns the connection, whereas `listening` merely watches it, so
        // releasing the callback can let the connection go.
        return {connection->Info().LocalEndPoint,
                [connection] { connection->CloseConnection(false, CloseLocation::UdpListenerStopped); }};
    } catch (const std::exception&) {
        failToOpen("a random port", desired.Address);
    }
}

} // namespace PcLink
