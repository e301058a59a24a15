#include "PcLink/Messaging/Connections/TCP/TCPConnection.h"

#include "PcLink/Messaging/Connections/PacketReceiver.h"
#include "PcLink/Messaging/Connections/TCP/TCPConnectionListener.h"
#include "PcLink/Messaging/LinkHub.h"

#include <utility>

namespace PcLink {
namespace {

/// The older forms listen on one address at a time.
ListenerRegistry::ListenerMaker listenerFor(LinkHub& hub, bool allowDiscoverable = false)
{
    return [&hub, allowDiscoverable](const IPEndPoint& endPoint) {
        if (endPoint.Address == IPAddress())
            throw ArgumentException(
                "IPAddress.Any may not be specified for this depreciated method. Please use Connection.StartListening() instead.");
        return std::make_shared<TCPConnectionListener>(hub, std::nullopt, ApplicationLayerProtocolStatus::Enabled,
                                                       allowDiscoverable);
    };
}

} // namespace

std::shared_ptr<Connection> TCPConnection::GetConnection(LinkHub& hub, ConnectionInfo connectionInfo,
                                                         const OptionsOrDefault& defaultSendReceiveOptions,
                                                         bool establishIfRequired,
                                                         const std::shared_ptr<TcpSocket>& accepted)
{
    connectionInfo.ConnectionType = ConnectionType::TCP;
    connectionInfo.ServerSide = accepted != nullptr;
    const auto [connection, isNew] = hub.Connections.FindOrMake(connectionInfo, [&] {
        hub.Log.trace("Creating new TCPConnection to connectionInfo='{}'. Connection will {}be established.",
                      connectionInfo, establishIfRequired ? "" : "not ");
        if (connectionInfo.ConnectionState == ConnectionState::Establishing)
            throw ConnectionSetupException(fmt::format(
                "Connection state for connection {} is marked as establishing. This should only be the case here due to a bug.",
                connectionInfo));
        const std::shared_ptr<TCPConnection> made(
            new TCPConnection(hub, connectionInfo, defaultSendReceiveOptions, accepted));
        made->Register();
        return made;
    });

    hub.KeepAlive.TriggerConnectionKeepAliveThread();
    if (!isNew) {
        hub.Log.trace(
            "Attempted to create new TCPConnection to connectionInfo='{}' but there is an existing connection. Existing connection will be returned instead.",
            connectionInfo);
        connection->WaitForConnectionEstablish(hub.Settings.ConnectionEstablishTimeoutMS);
    } else if (establishIfRequired) {
        connection->EstablishConnection();
    }
    return connection;
}

TCPConnection::TCPConnection(LinkHub& hub, const ConnectionInfo& connectionInfo, const OptionsOrDefault& options,
                             const std::shared_ptr<TcpSocket>& accepted)
    : Connection(hub, connectionInfo, options), outgoing(!accepted),
      socket(accepted ? accepted : std::make_shared<TcpSocket>(hub.Sockets, connectionInfo.RemoteEndPoint.Address))
{
}

void TCPConnection::EstablishConnectionSpecific()
{
    if (outgoing)
        ConnectSocket();
    MoveToLocalEndPoint(socket->LocalEndPoint());
    socket->Configure(!hub->Settings.EnableNagleAlgorithmForNewConnections, hub->Settings.SendBufferSizeBytes);
    StartIncomingDataListen();
    if (Info().ProtocolEnabled())
        ConnectionHandshake();
    else
        EstablishWithoutHandshake();
}

void TCPConnection::ConnectSocket()
{
    const ConnectionInfo wanted = Info();
    hub->Log.trace("Connecting TCP client with {}", wanted);
    try {
        socket->Connect(wanted.LocalEndPoint, wanted.RemoteEndPoint, hub->Settings.ConnectionEstablishTimeoutMS);
    } catch (const std::system_error&) {
        CloseConnection(true, CloseLocation::TcpConnectFailed);
        throw ConnectionSetupException(
            fmt::format(
                "Error during TCP connection establish with destination ({}). Destination may not be listening or connect timed out. Timeout waiting for remoteEndPoint to accept TCP connection.",
                *this),
            std::current_exception());
    }
}

void TCPConnection::StartIncomingDataListen()
{
    const ConnectionInfo now = Info();
    if (!hub->Connections.ConnectionExists(now.RemoteEndPoint, now.LocalEndPoint, ConnectionType::TCP,
                                           now.ApplicationLayerProtocol)) {
        CloseConnection(true, CloseLocation::NotRegistered);
        throw ConnectionSetupException(
            "A connection reference by endPoint should exist before starting an incoming data listener.");
    }
    hub->SocketThreads.Start([this, keepAlive = shared_from_this()] { readUntilClosed(); });
    hub->Log.trace("Listening for incoming data from {}", now);
}

void TCPConnection::readUntilClosed()
{
    try {
        const std::int64_t least = hub->Settings.InitialReceiveBufferSizeBytes;
        Bytes dataBuffer(std::max<std::int64_t>(hub->Settings.MaxReceiveBufferSizeBytes, least));
        for (;;) {
            receiver->WaitForHandlers();
            const std::int64_t wanted =
                std::clamp<std::int64_t>(receiver->BytesAwaited(), least, std::ssize(dataBuffer));
            const ByteView received = socket->Read(std::span(dataBuffer).first(wanted));
            if (received.empty())
                return CloseConnection(false, CloseLocation::PeerClosed);
            receiver->Receive(received);
        }
    } catch (const std::system_error& failure) {
        CloseConnection(true, failure.code() == std::errc::operation_canceled ? CloseLocation::TcpSocketClosed
                                                                              : CloseLocation::TcpSocketFailed);
    } catch (const std::exception& failure) {
        hub->Log.LogException(failure);
        CloseConnection(true, CloseLocation::TcpReadFailed);
    }
}

std::vector<double> TCPConnection::SendStreams(std::span<const StreamSendWrapper> streams, double maxSendTimePerKB)
{
    std::int64_t unwritten = 0;
    for (const StreamSendWrapper& stream : streams)
        unwritten += stream.Length();

    // A header waits for the start of its payload, so that a small packet leaves in one segment.
    Bytes held;
    const auto write = [&](ByteView piece, Milliseconds timeout) {
        unwritten -= std::ssize(piece);
        const bool hold = unwritten > 0 && std::ssize(held) + std::ssize(piece) < hub->Settings.SendBufferSizeBytes;
        if (!hold && held.empty())
            return socket->Write(piece, timeout);
        held.insert(held.end(), piece.begin(), piece.end());
        return hold || socket->Write(std::exchange(held, {}), timeout);
    };

    std::vector<double> timings;
    for (const StreamSendWrapper& stream : streams) {
        const auto [bytes, msPerKB] = StreamTools::Write(stream, write, AllowanceFor(maxSendTimePerKB));
        if (bytes < stream.Length())
            throw CommunicationException("The payload ended before its announced size.");
        timings.push_back(msPerKB);
    }
    return timings;
}

std::shared_ptr<ConnectionListenerBase> TCPConnection::StartListening(LinkHub& hub, const IPEndPoint& newLocalEndPoint,
                                                                      bool useRandomPortFailOver,
                                                                      bool allowDiscoverable)
{
    const auto listener = listenerFor(hub, allowDiscoverable)(newLocalEndPoint);
    hub.Listeners.StartListening(listener, newLocalEndPoint, useRandomPortFailOver);
    return listener;
}

void TCPConnection::StartListening(LinkHub& hub, std::span<const IPEndPoint> localEndPoints, bool useRandomPortFailOver)
{
    hub.Listeners.StartEachOrStopAll(listenerFor(hub), localEndPoints, useRandomPortFailOver);
}

void TCPConnection::StartListening(LinkHub& hub, bool useRandomPortFailOver)
{
    hub.Listeners.StartOnEveryAddress(listenerFor(hub), useRandomPortFailOver);
}

bool TCPConnection::Listening(const LinkHub& hub)
{
    return hub.Listeners.Listening(ConnectionType::TCP);
}

std::vector<IPEndPoint> TCPConnection::ExistingLocalListenEndPoints(const LinkHub& hub, const IPAddress& ipAddress)
{
    return hub.Listeners.ExistingLocalListenEndPoints(ConnectionType::TCP, {ipAddress, 0});
}

} // namespace PcLink
