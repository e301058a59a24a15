#pragma once

#include "PcLink/Messaging/Connections/UDP/UDPConnection.h"

namespace PcLink {

/// Sends single datagrams: through a listener's socket where there is one, so that an answer is heard, and otherwise
/// through a socket that is kept for the purpose.
class ConnectionlessSender {
public:
    using Protocol = ApplicationLayerProtocolStatus;

    explicit ConnectionlessSender(LinkHub& hub) : hub(hub) {}

    /// To 255.255.255.255 it goes out once from each usable local address.
    void SendObject(const std::string& packetType, const Payload& payload, const IPEndPoint& ipEndPoint,
                    const OptionsOrDefault& sendReceiveOptions = {}, Protocol protocol = Protocol::Enabled);
    void SendObject(const std::string& packetType, const Packet& packet, const IPEndPoint& ipEndPoint,
                    const OptionsOrDefault& sendReceiveOptions = {}, Protocol protocol = Protocol::Enabled);
    void SendObject(const std::string& packetType, const Payload& payload, std::string_view ipAddress, int port);

    void CloseSenders();

private:
    [[nodiscard]] std::vector<IPAddress> sourcesFor(const IPEndPoint& destination) const;
    [[nodiscard]] std::shared_ptr<UDPConnection> senderOn(const IPAddress& source, const SendReceiveOptions& options,
                                                          Protocol protocol);

    LinkHub& hub;
    std::mutex mutex;
    std::map<std::pair<Protocol, IPAddress>, std::shared_ptr<UDPConnection>> udpRogueSenders;
};

} // namespace PcLink
