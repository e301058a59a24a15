#pragma once

#include "PcLink/Messaging/Connections/ConnectionRegistry.h"
#include "PcLink/Messaging/Connections/KeepAlive.h"
#include "PcLink/Messaging/Connections/ListenerRegistry.h"
#include "PcLink/Messaging/Connections/UDP/ConnectionlessSender.h"
#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Network/DOSProtection.h"
#include "PcLink/Messaging/Network/Sockets.h"
#include "PcLink/Messaging/PeerDiscovery.h"
#include "PcLink/Messaging/Serialization/DPSManager.h"
#include "PcLink/Messaging/Tools/LinkLog.h"

namespace PcLink {

/// One host on the PC link: its identity and settings, its connections and listeners, and the handlers and callbacks
/// that serve them all. Everything here may be used from any thread, and no callback runs under a lock of the link's.
class LinkHub : public std::enable_shared_from_this<LinkHub> {
public:
    /// The hub shuts down when the last copy of the result goes. Connections and jobs that are still at work keep its
    /// memory for as long as they need it.
    [[nodiscard]] static std::shared_ptr<LinkHub> Create(std::shared_ptr<const HostServices> host,
                                                         LinkSettings settings = {});

    /// Stops the listeners, closes the connections and waits a while for their work to end. The settings, handlers and
    /// callbacks remain, and the hub can be used again.
    void Shutdown(Milliseconds threadShutdownTimeoutMS = 1s);
    [[nodiscard]] bool IsShuttingDown() const { return commsShutdown; }

    /// Sends over TCP, connecting first unless there is a connection.
    void SendObject(const std::string& packetType, std::string_view destinationIPAddress, int destinationPort,
                    const Payload& payload);

    void AppendGlobalConnectionCloseHandler(const ConnectionShutdownDelegate& handler);
    void RemoveGlobalConnectionCloseHandler(const ConnectionShutdownDelegate& handler);
    /// A synchronous handler runs on the establishing thread, and its failure closes the connection.
    void AppendGlobalConnectionEstablishHandler(const ConnectionEstablishDelegate& handler,
                                                bool runSynchronously = false);
    void RemoveGlobalConnectionEstablishHandler(const ConnectionEstablishDelegate& handler);

    /// The handlers that serve every connection, after the connection's own.
    [[nodiscard]] PacketHandlerTable& GlobalHandlers() { return globalHandlers; }
    /// Runs them on a decoded payload. A type that has none is reported, unless unknown types are to be ignored.
    void TriggerGlobalPacketHandlers(const PacketHeader& header, Connection& connection, const std::any& object,
                                     bool ignoreUnknownPacketTypeOverride = false);

    LinkSettings Settings;
    const ShortGuid NetworkIdentifier = ShortGuid::NewGuid();
    LinkLog Log;
    HostInfo Host;
    PcLink::DOSProtection DOSProtection{Host};

    DPSManager Serializers{Settings.SALT};
    const SendReceiveOptions InternalFixedSendReceiveOptions = Serializers.Options<ExplicitSerializer>();
    /// As with `Settings`, change them only while the link is at rest.
    SendReceiveOptions DefaultSendReceiveOptions = Serializers.Options<ProtobufSerializer>();

    const SocketContext Sockets = makeSocketContext();
    /// The threads that wait on sockets: one for each listener and connection, and one for each handshake.
    ThreadGroup SocketThreads;
    PcLink::CommsThreadPool CommsThreadPool{Log};
    PcLink::KeepAlive KeepAlive{*this};

    ConnectionRegistry Connections{*this};
    ListenerRegistry Listeners{*this};
    ConnectionlessSender Datagrams{*this};
    PeerDiscovery Discovery{*this};

    DelegateList<Delegate<>> OnCommsShutdown;

private:
    friend class Connection;
    friend class PacketSender;

    class GlobalHandlerTable final : public PacketHandlerTable {
    public:
        explicit GlobalHandlerTable(const LinkHub& hub) : PacketHandlerTable(Level::Global, hub.Log), hub(hub) {}

    private:
        const SendReceiveOptions& defaultHandlerOptions() const override { return hub.DefaultSendReceiveOptions; }
        std::string ownerText() const override { return {}; }
        const LinkHub& hub;
    };

    LinkHub(std::shared_ptr<const HostServices> host, LinkSettings settings);

    std::atomic<bool> commsShutdown = false;
    std::atomic<std::int64_t> totalPacketSendCount = 0;
    GlobalHandlerTable globalHandlers{*this};
    DelegateList<ConnectionShutdownDelegate> closeHandlers;
    DelegateList<ConnectionEstablishDelegate> asyncEstablishHandlers;
    DelegateList<ConnectionEstablishDelegate> syncEstablishHandlers;
    std::atomic<int> closeHandlerCount = 0;
    std::atomic<int> establishHandlerCount = 0;
};

} // namespace PcLink
