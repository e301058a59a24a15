#include "PcLink/Messaging/Connections/UDP/ConnectionlessSender.h"

#include "PcLink/Messaging/Connections/UDP/UDPConnectionListener.h"
#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {

void ConnectionlessSender::SendObject(const std::string& packetType, const Payload& payload, std::string_view ipAddress,
                                      int port)
{
    const auto address = IPAddress::TryParse(ipAddress);
    if (!address)
        throw ArgumentException("Provided ipAddress string was not successfully parsed.", "ipAddress");
    SendObject(packetType, payload, IPEndPoint::Checked(*address, port));
}

void ConnectionlessSender::SendObject(const std::string& packetType, const Payload& payload,
                                      const IPEndPoint& ipEndPoint, const OptionsOrDefault& sendReceiveOptions,
                                      Protocol protocol)
{
    const Packet packet(hub, packetType, payload, sendReceiveOptions.value_or(hub.DefaultSendReceiveOptions));
    SendObject(packetType, packet, ipEndPoint, sendReceiveOptions, protocol);
}

void ConnectionlessSender::SendObject(const std::string& packetType, const Packet& packet, const IPEndPoint& ipEndPoint,
                                      const OptionsOrDefault& sendReceiveOptions, Protocol protocol)
{
    const SendReceiveOptions options = sendReceiveOptions.value_or(hub.DefaultSendReceiveOptions);
    packet.RequireType(packetType);
    if (protocol == Protocol::Undefined)
        throw ArgumentException(
            "A value of ApplicationLayerProtocolStatus.Undefined is invalid when using this method.",
            "applicationLayerProtocol");
    if (options.ReceiveConfirmationRequired())
        throw ArgumentException(
            "Attempted to use a rouge UDP sender when the provided send receive options specified the ReceiveConfirmationRequired option, which is unsupported. Please create a specific connectioninstance to use this feature.",
            "sendReceiveOptions");
    if (protocol == Protocol::Disabled)
        requireUnmanagedOptions(options, "sendReceiveOptions", "Attempted to use a rouge UDP sender");

    for (const IPAddress& source : sourcesFor(ipEndPoint))
        senderOn(source, options, protocol)->SendPacketSpecific(packet, ipEndPoint);
}

std::vector<IPAddress> ConnectionlessSender::sourcesFor(const IPEndPoint& destination) const
{
    if (destination.Address == IPAddress::Broadcast()) {
        hub.Log.trace("Getting senders for UDP broadcasting.");
        std::vector<IPAddress> addresses = hub.Host.FilteredLocalAddresses();
        std::erase_if(addresses, std::mem_fn(&IPAddress::IsV6)); // IPv6 has no broadcast.
        return addresses;
    }
    try {
        return {IPTools::BestLocalEndPoint(destination).Address};
    } catch (const std::system_error&) {
        throw ConnectionSetupException(
            fmt::format(
                "Attempting to determine the best local endPoint to connect to {} resulted in a socket exception.",
                destination),
            std::current_exception());
    } catch (const std::exception& failure) {
        hub.Log.LogException(
            failure,
            fmt::format("Error while attempting to determine the best local end point to contact {}", destination));
        return {destination.Address.AnyOfFamily()};
    }
}

std::shared_ptr<UDPConnection> ConnectionlessSender::senderOn(const IPAddress& source,
                                                              const SendReceiveOptions& options, Protocol protocol)
{
    if (auto listening = UDPConnectionListener::ListeningOn(hub, {source, 0}, protocol))
        return listening;

    const std::lock_guard lock(mutex);
    if (hub.IsShuttingDown())
        throw CommunicationException("Attempting to send UDP packet but the link is in the process of shutting down.");
    std::shared_ptr<UDPConnection>& sender = udpRogueSenders[{protocol, source}];
    if (!sender || sender->State() == ConnectionState::Shutdown) {
        hub.Log.trace("Creating UDPRougeSender.");
        const ConnectionInfo info(ConnectionType::UDP, IPEndPoint{source.AnyOfFamily(), 0}, IPEndPoint{source, 0},
                                  protocol);
        sender = UDPConnection::Open(hub, info, UDPOptions::None, options, false);
    }
    return sender;
}

void ConnectionlessSender::CloseSenders()
{
    const std::lock_guard lock(mutex);
    udpRogueSenders.clear();
}

} // namespace PcLink
