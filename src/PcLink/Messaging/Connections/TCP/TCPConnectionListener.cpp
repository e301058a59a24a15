#include "PcLink/Messaging/Connections/TCP/TCPConnectionListener.h"

#include "PcLink/Messaging/Connections/TCP/TCPConnection.h"
#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {

TCPConnectionListener::TCPConnectionListener(LinkHub& hub, const OptionsOrDefault& sendReceiveOptions,
                                             ApplicationLayerProtocolStatus applicationLayerProtocol,
                                             bool allowDiscoverable)
    : ConnectionListenerBase(hub, ConnectionType::TCP, sendReceiveOptions, applicationLayerProtocol, allowDiscoverable)
{
}

ConnectionListenerBase::Opened TCPConnectionListener::open(const IPEndPoint& desired, bool useRandomPortFailOver)
{
    std::shared_ptr<TcpAcceptor> acceptor;
    try {
        acceptor = std::make_shared<TcpAcceptor>(hub->Sockets, desired);
    } catch (const std::system_error&) {
        if (!useRandomPortFailOver)
            failToOpen(fmt::format("port #{}", desired.Port), desired.Address);
        try {
            acceptor = std::make_shared<TcpAcceptor>(hub->Sockets, IPEndPoint{desired.Address, 0});
        } catch (const std::system_error&) {
            failToOpen("a random port", desired.Address);
        }
    }
    hub->SocketThreads.Start([this, keepAlive = shared_from_this(), acceptor] { acceptUntilClosed(*acceptor); });
    return {acceptor->LocalEndPoint(), [acceptor] { acceptor->Close(); }};
}

void TCPConnectionListener::acceptUntilClosed(TcpAcceptor& acceptor)
{
    while (const auto socket = acceptor.Accept())
        hub->Log.guard(
            [&] { hub->SocketThreads.Start([this, keepAlive = shared_from_this(), socket] { establish(socket); }); });
}

void TCPConnectionListener::establish(const std::shared_ptr<TcpSocket>& socket)
{
    try {
        const ConnectionInfo info(ConnectionType::TCP, socket->RemoteEndPoint(), socket->LocalEndPoint(),
                                  ApplicationLayerProtocol, shared_from_this());
        // The hub's default options name a serializer, which a connection without the protocol cannot have.
        const auto options = info.ProtocolEnabled() ? OptionsOrDefault() : ListenerDefaultSendReceiveOptions;
        TCPConnection::GetConnection(*hub, info, options, true, socket);
    } catch (const ConnectionSetupException&) {
        // A caller that is refused, stays silent or goes away is no news.
    } catch (const CommunicationException&) {
    } catch (const ConfirmationTimeoutException&) {
    } catch (const std::system_error&) {
    } catch (const std::exception& failure) {
        hub->Log.LogException(failure);
    }
}

} // namespace PcLink
