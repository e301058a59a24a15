#pragma once

#include "PcLink/Messaging/Connections/Connection.h"

namespace PcLink {

/// Accepts connections of one kind on one local end point, and gives each a copy of its packet handlers. It is held by
/// a `shared_ptr`, and started and stopped through the hub's `Listeners`.
class ConnectionListenerBase : public PacketHandlerTable, public std::enable_shared_from_this<ConnectionListenerBase> {
public:
    [[nodiscard]] bool IsListening() const;
    /// The end point that was really bound.
    [[nodiscard]] IPEndPoint LocalListenEndPoint() const;
    /// "TCP-E": the type, and whether the protocol is enabled.
    [[nodiscard]] std::string Kind() const;
    [[nodiscard]] std::string ToString() const;

    void AddListenerPacketHandlersToConnection(Connection& connection) const;

    /// Throws `CommsSetupShutdownException` when the end point cannot be opened.
    void StartListening(const IPEndPoint& desiredLocalListenEndPoint, bool useRandomPortFailOver);
    void StopListening();

    const PcLink::ConnectionType ConnectionType;
    const SendReceiveOptions ListenerDefaultSendReceiveOptions;
    const ApplicationLayerProtocolStatus ApplicationLayerProtocol;
    const bool IsDiscoverable;

protected:
    ConnectionListenerBase(LinkHub& hub, PcLink::ConnectionType connectionType,
                           const OptionsOrDefault& sendReceiveOptions,
                           ApplicationLayerProtocolStatus applicationLayerProtocol, bool allowDiscoverable);

    /// An open socket, and what closes it.
    struct Opened {
        IPEndPoint endPoint;
        std::function<void()> close;
    };
    virtual Opened open(const IPEndPoint& desired, bool useRandomPortFailOver) = 0;
    /// From within a handler of the socket's failure, which becomes the inner one.
    [[noreturn]] void failToOpen(std::string_view port, const IPAddress& address) const;

    const std::shared_ptr<LinkHub> hub;

private:
    const SendReceiveOptions& defaultHandlerOptions() const override { return ListenerDefaultSendReceiveOptions; }
    std::string ownerText() const override { return ToString(); }

    mutable std::mutex stateMutex;
    Opened state;
};

} // namespace PcLink
