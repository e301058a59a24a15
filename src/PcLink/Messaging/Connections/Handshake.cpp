#include "PcLink/Messaging/Connections/Handshake.h"

#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {
namespace {
constexpr auto rivalAnswerTime = 1000ms;
}

void Handshake::Run()
{
    const ConnectionInfo info = connection.Info();
    if (!info.ProtocolEnabled())
        throw CommunicationException(
            "Attempted to perform handshake on connection where the application protocol has been disabled.");
    if (!info.ServerSide)
        return runAsClient();
    hub.Log.debug("Waiting for client connnectionInfo from {}", info);
    awaitPeerRecord("Timeout waiting for client connectionInfo with {}", "ServerSide");
}

void Handshake::runAsClient()
{
    const std::optional<IPEndPoint> advertised = endPointToAdvertise();
    hub.Log.debug("Sending connnectionInfo to {}", connection);
    sendRecord(advertised.value_or(connection.Info().LocalEndPoint), advertised.has_value());
    awaitPeerRecord("Timeout waiting for server connnectionInfo from {}", "ClientSide");
    if (advertised)
        connection.MoveToLocalEndPoint(*advertised);
}

std::optional<IPEndPoint> Handshake::endPointToAdvertise() const
{
    const ConnectionInfo info = connection.Info();
    const auto listening =
        hub.Listeners.ExistingLocalListenEndPoints(info.ConnectionType, {info.LocalEndPoint.Address, 0});
    if (listening.empty() || std::ranges::count(listening, info.RemoteEndPoint) > 0)
        return std::nullopt;
    return std::ranges::count(listening, info.LocalEndPoint) > 0 ? info.LocalEndPoint : listening.front();
}

void Handshake::sendRecord(const IPEndPoint& local, bool isConnectable)
{
    connection.SendObject(ReservedPacketType::ConnectionSetup,
                          ConnectionInfo(connection.Info().ConnectionType, hub.NetworkIdentifier, local, isConnectable),
                          hub.InternalFixedSendReceiveOptions);
}

void Handshake::awaitPeerRecord(std::string_view timeoutText, std::string_view side)
{
    const std::optional<std::string> failure = outcome.Wait(hub.Settings.ConnectionEstablishTimeoutMS);
    if (!failure) {
        throw ConnectionSetupException(fmt::format(
            "{}. Connection created at {}, its now {}", fmt::format(fmt::runtime(timeoutText), connection),
            formatTime(connection.Info().ConnectionCreationTime, "%T", 3), formatTime(hub.Host.localTime(), "%T", 1)));
    }
    if (!failure->empty()) {
        hub.Log.debug("Connection setup exception. {} with {}, {}", side, connection, *failure);
        throw ConnectionSetupException(fmt::format("{}. {}", side, *failure));
    }
}

void Handshake::ConnectionSetupHandler(Bytes packetDataSection)
{
    const auto peer = hub.InternalFixedSendReceiveOptions.Deserialise<ConnectionInfo>(std::move(packetDataSection));
    std::string objection = objectionTo(peer);
    if (objection.empty()) {
        adoptIdentity(peer);
        if (const ConnectionInfo info = connection.Info(); info.ServerSide)
            sendRecord(info.LocalEndPoint, true);
    }
    Settle(std::move(objection));
}

std::string Handshake::objectionTo(const ConnectionInfo& peer)
{
    const ConnectionInfo info = connection.Info();
    if (peer.ConnectionType != info.ConnectionType)
        return "Remote connectionInfo provided connectionType did not match expected connection type.";

    for (bool rivalTested = false;; rivalTested = true) {
        const auto listed = hub.Connections.GetExistingConnection(info.RemoteEndPoint, info.LocalEndPoint,
                                                                  info.ConnectionType, info.ApplicationLayerProtocol);
        if (listed.empty())
            return fmt::format("Connection setup received after connection closure with {}", info);
        if (listed.front().get() == &connection)
            return {};
        if (rivalTested)
            return fmt::format(
                "Attempted to establish connection with {}, but due to an existing connection this was not possible.",
                info);
        hub.Log.debug("Existing connection with {}. Testing existing connection.", info);
        if (listed.front()->ConnectionAlive(rivalAnswerTime))
            return fmt::format(
                " ... existing live connection at provided end point for this connection ({}), there should be no need for a second.",
                info);
    }
}

void Handshake::adoptIdentity(const ConnectionInfo& peer)
{
    const ConnectionInfo before = connection.Info();
    const bool anotherPeer =
        before.NetworkIdentifier != ShortGuid::Empty && before.NetworkIdentifier != peer.NetworkIdentifier;
    const IPEndPoint remote{before.RemoteEndPoint.Address, peer.LocalEndPoint.Port};
    hub.Connections.UpdateConnectionReferenceByEndPoint(connection, remote, before.LocalEndPoint);

    if (anotherPeer)
        connection.triggerShutdownDelegates();
    connection.editInfo([&](ConnectionInfo& info) { info.UpdateInfoAfterRemoteHandshake(peer, remote); });
    hub.Connections.UpdateConnectionReferenceByIdentifier(connection);
    if (anotherPeer)
        connection.TriggerConnectionEstablishDelegates();
}

} // namespace PcLink
