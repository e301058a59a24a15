#include "PcLink/Messaging/Connections/UDP/UDPConnection.h"

#include "PcLink/Messaging/Connections/PacketReceiver.h"
#include "PcLink/Messaging/Connections/PacketSender.h"
#include "PcLink/Messaging/Connections/UDP/UDPConnectionListener.h"
#include "PcLink/Messaging/LinkHub.h"

#include <utility>

namespace PcLink {
namespace {

/// `measure` words the size in the refusal.
Bytes datagramOf(std::span<const StreamSendWrapper> streams, std::string_view measure)
{
    std::int64_t size = 0;
    for (const StreamSendWrapper& stream : streams)
        size += stream.Length();
    if (size > UDPConnection::largestDatagram)
        throw CommunicationException(fmt::format(
            "Attempted to send a UDP packet whose {} {} bytes. The maximum size for a single UDP send is {}. Consider using a TCP connection to send this object.",
            measure, size, UDPConnection::largestDatagram));

    Base::ByteWriter datagram;
    for (const StreamSendWrapper& stream : streams)
        datagram.append(stream.ToArray());
    return datagram.release();
}

ListenerRegistry::ListenerMaker listenerFor(LinkHub& hub, bool allowDiscoverable = false)
{
    return [&hub, allowDiscoverable](const IPEndPoint&) {
        return std::make_shared<UDPConnectionListener>(hub, std::nullopt, ApplicationLayerProtocolStatus::Enabled,
                                                       hub.Settings.DefaultUDPOptions, allowDiscoverable);
    };
}

std::shared_ptr<UDPConnection> listenerTowards(LinkHub& hub, const ConnectionInfo& info)
{
    try {
        return UDPConnectionListener::ListeningOn(hub, IPTools::BestLocalEndPoint(info.RemoteEndPoint),
                                                  info.ApplicationLayerProtocol);
    } catch (const std::exception&) {
        hub.Log.trace(
            "Failed to determine preferred existing udpClientListener to {}:{}. Will create an isolated UDP connection instead.",
            info.RemoteEndPoint.Address, info.RemoteEndPoint.Port);
        return nullptr;
    }
}

} // namespace

void UDPConnection::RequireSuitableOptions(ApplicationLayerProtocolStatus protocol, UDPOptions udpOptions)
{
    if (protocol == ApplicationLayerProtocolStatus::Disabled && udpOptions != UDPOptions::None)
        throw ArgumentException(
            "If the application layer protocol has been disabled the provided UDPOptions can only be UDPOptions.None.");
}

UDPConnection::UDPConnection(LinkHub& hub, const ConnectionInfo& connectionInfo, const OptionsOrDefault& options,
                             UDPOptions udpOptions, std::shared_ptr<UdpSocket> socket, bool ownsSocket)
    : Connection(hub, connectionInfo, options), ConnectionUDPOptions(udpOptions), socket(std::move(socket)),
      ownsSocket(ownsSocket)
{
    hub.Log.trace("Creating new UDPConnection with {}", connectionInfo);
    RequireSuitableOptions(connectionInfo.ApplicationLayerProtocol, udpOptions);
}

std::shared_ptr<Connection> UDPConnection::GetConnection(LinkHub& hub, ConnectionInfo connectionInfo,
                                                         UDPOptions udpOptions,
                                                         const OptionsOrDefault& defaultSendReceiveOptions,
                                                         bool listenForReturnPackets, bool establishIfRequired)
{
    connectionInfo.ConnectionType = ConnectionType::UDP;
    std::shared_ptr<UDPConnection> listening;
    const auto [connection, isNew] = hub.Connections.FindOrMake(connectionInfo, [&] {
        listening = listenerTowards(hub, connectionInfo);
        return listening ? listening->derive(connectionInfo, udpOptions, defaultSendReceiveOptions)
                         : Open(hub, connectionInfo, udpOptions, defaultSendReceiveOptions, listenForReturnPackets);
    });
    if (listening)
        listening->noteUse(connection);

    if (!isNew)
        connection->WaitForConnectionEstablish(hub.Settings.ConnectionEstablishTimeoutMS);
    else if (establishIfRequired && !connectionInfo.RemoteEndPoint.Address.IsAny())
        connection->EstablishConnection();
    return connection;
}

std::shared_ptr<UDPConnection> UDPConnection::Open(LinkHub& hub, ConnectionInfo connectionInfo, UDPOptions udpOptions,
                                                   const OptionsOrDefault& defaultSendReceiveOptions,
                                                   bool listenForIncomingPackets)
{
    const auto socket =
        std::make_shared<UdpSocket>(hub.Sockets, connectionInfo.LocalEndPoint, connectionInfo.RemoteEndPoint);
    connectionInfo.LocalEndPoint = socket->LocalEndPoint();
    const std::shared_ptr<UDPConnection> made(
        new UDPConnection(hub, connectionInfo, defaultSendReceiveOptions, udpOptions, socket, true));
    if (listenForIncomingPackets && connectionInfo.RemoteEndPoint.Address.IsAny())
        socket->HearBroadcasts();
    made->Register();
    if (listenForIncomingPackets)
        hub.SocketThreads.Start([made] { made->receiveUntilClosed(); });
    return made;
}

std::shared_ptr<UDPConnection> UDPConnection::derive(ConnectionInfo connectionInfo, UDPOptions udpOptions,
                                                     const OptionsOrDefault& options)
{
    connectionInfo.LocalEndPoint = socket->LocalEndPoint();
    const std::shared_ptr<UDPConnection> made(
        new UDPConnection(*hub, connectionInfo, options, udpOptions, socket, false));
    made->Register();
    return made;
}

void UDPConnection::EstablishConnectionSpecific()
{
    if (ConnectionUDPOptions == UDPOptions::Handshake)
        ConnectionHandshake();
    else
        EstablishWithoutHandshake();
}

void UDPConnection::CloseConnectionSpecific()
{
    if (!ownsSocket)
        return;
    socket->Close();

    // They can neither send nor receive any more, and would stand in the way of the next listener's.
    std::unique_lock lock(peersMutex);
    const auto orphans = std::exchange(peers, {});
    lock.unlock();
    for (const auto& orphan : orphans) {
        if (const auto peer = orphan.lock())
            peer->CloseConnection(false, CloseLocation::UdpListenerStopped);
    }
}

void UDPConnection::receiveUntilClosed()
{
    try {
        const bool isolated = !Info().RemoteEndPoint.Address.IsAny();
        while (const auto datagram = socket->Receive()) {
            if (hub->IsShuttingDown())
                return CloseConnection(false, CloseLocation::UdpDatagramDuringShutdown);
            hub->Log.trace("Received {} bytes via UDP from {}:{}.", datagram->bytes.size(), datagram->sender.Address,
                           datagram->sender.Port);
            if (isolated) {
                receiver->WaitForHandlers();
                receiver->ReceiveDatagram(datagram->bytes);
            } else {
                passToPeer(*datagram);
            }
        }
    } catch (const std::exception&) {
        CloseConnection(true, CloseLocation::UdpSocketFailed);
    }
}

void UDPConnection::passToPeer(const UdpSocket::Datagram& datagram)
{
    // In a look-up these are wildcards, and would pass the datagram off as another peer's.
    if (datagram.sender.Address.IsAny() || datagram.sender.Port == 0)
        return;

    const ConnectionInfo own = Info();
    const ConnectionInfo wanted(ConnectionType::UDP, datagram.sender, own.LocalEndPoint, own.ApplicationLayerProtocol,
                                own.ConnectionListener.lock());
    try {
        const auto [connection, isNew] = hub->Connections.FindOrMake(
            wanted, [&] { return derive(wanted, ConnectionUDPOptions, ConnectionDefaultSendReceiveOptions); });
        const auto peer = std::static_pointer_cast<UDPConnection>(connection);
        noteUse(peer);
        if (isNew && ConnectionUDPOptions == UDPOptions::Handshake) {
            // A handshake waits for datagrams, which this thread must stay free to deliver.
            hub->SocketThreads.Start([peer, first = Bytes(datagram.bytes.begin(), datagram.bytes.end())] {
                peer->receiver->ReceiveDatagram(first);
                peer->hub->Log.guard([&] { peer->EstablishConnection(); });
            });
            return;
        }
        if (isNew)
            peer->EstablishConnection();
        peer->receiver->WaitForHandlers();
        peer->receiver->ReceiveDatagram(datagram.bytes);
    } catch (const ConnectionShutdownException&) {
        hub->Log.trace(
            "Attempted to get connection {} but this caused a ConnectionShutdownException. Exception caught and ignored as should only happen if the connection was closed shortly after being created.",
            wanted);
    } catch (const std::exception& failure) {
        // One sender's failure costs its datagram, and the listener goes on.
        hub->Log.LogException(failure);
    }
}

void UDPConnection::noteUse(const std::shared_ptr<Connection>& peer)
{
    std::unique_lock lock(peersMutex);
    if (State() == ConnectionState::Shutdown) {
        lock.unlock();
        return peer->CloseConnection(false, CloseLocation::UdpListenerStopped);
    }
    std::erase_if(peers, [&](const auto& known) { return known.expired() || known.lock() == peer; });
    peers.push_back(peer);
    if (peers.size() <= hub->Settings.UDPPeersPerListenerLimit)
        return;

    const auto unusedLongest = peers.front().lock();
    peers.erase(peers.begin());
    lock.unlock();
    if (unusedLongest)
        unusedLongest->CloseConnection(false, CloseLocation::UdpPeerUnusedLongest);
}

std::vector<double> UDPConnection::SendStreams(std::span<const StreamSendWrapper> streams, double maxSendTimePerKB)
{
    const IPEndPoint remote = Info().RemoteEndPoint;
    if (remote.Address.IsAny())
        throw CommunicationException("Unable to send packet using this method as remoteEndPoint equals IPAddress.Any");
    const Bytes datagram = datagramOf(streams, "length is");

    const Stopwatch stopwatch;
    socket->SendTo(datagram, remote, AllowanceFor(maxSendTimePerKB).WriteWaitTime());
    std::vector<double> timings;
    for (const StreamSendWrapper& stream : streams)
        timings.push_back(stopwatch.ElapsedMilliseconds() * double(stream.Length()) / double(datagram.size()));
    return timings;
}

void UDPConnection::SendPacketSpecific(Packet packet, const IPEndPoint& destination)
{
    const ConnectionInfo own = Info();
    if (own.ProtocolEnabled())
        sender->Number(packet);
    const std::array streams{StreamSendWrapper(packet.FramePrefix(own.ProtocolEnabled())), packet.PacketData};
    const Bytes datagram = datagramOf(streams, "serialised size was");

    const std::string what = fmt::format("a UDP packet of type '{}' from {} to {}", packet.PacketHeader.PacketType(),
                                         own.LocalEndPoint, destination);
    hub->Log.debug("Sending {} containing {} header bytes and {} payload bytes.", what, streams[0].Length(),
                   streams[1].Length());
    socket->SendTo(datagram, destination, hub->Settings.MinSendTimeoutMS);
    hub->Log.trace("Completed send of {}.", what);
}

std::shared_ptr<ConnectionListenerBase> UDPConnection::StartListening(LinkHub& hub, const IPEndPoint& localEndPoint,
                                                                      bool useRandomPortFailOver,
                                                                      bool allowDiscoverable)
{
    const auto listener = listenerFor(hub, allowDiscoverable)(localEndPoint);
    hub.Listeners.StartListening(listener, localEndPoint, useRandomPortFailOver);
    return listener;
}

void UDPConnection::StartListening(LinkHub& hub, std::span<const IPEndPoint> localEndPoints, bool useRandomPortFailOver)
{
    hub.Listeners.StartEachOrStopAll(listenerFor(hub), localEndPoints, useRandomPortFailOver);
}

void UDPConnection::StartListening(LinkHub& hub, bool useRandomPortFailOver)
{
    hub.Listeners.StartOnEveryAddress(listenerFor(hub), useRandomPortFailOver);
}

bool UDPConnection::Listening(const LinkHub& hub)
{
    return hub.Listeners.Listening(ConnectionType::UDP);
}

std::vector<IPEndPoint> UDPConnection::ExistingLocalListenEndPoints(const LinkHub& hub, const IPAddress& ipAddress)
{
    return hub.Listeners.ExistingLocalListenEndPoints(ConnectionType::UDP, {ipAddress, 0});
}

} // namespace PcLink
