#include "PcLink/Messaging/PeerDiscovery.h"

#include "PcLink/Messaging/Connections/UDP/UDPConnectionListener.h"
#include "PcLink/Messaging/LinkHub.h"

#include <thread>
#include <utility>

namespace PcLink {
namespace {

void requireIpType(ConnectionType type)
{
    if (type != ConnectionType::TCP && type != ConnectionType::UDP)
        throw Base::CorruptData("A discovery entry is neither TCP nor UDP.");
}

std::string noFreePortOn(const IPAddress& address)
{
    return fmt::format(
        "Failed to find local available listen port on address {} while trying to make this peer discoverable. Consider increasing the available port range via MinTargetLocalIPPort and MaxTargetLocalIPPort.",
        address);
}

bool isForeignAddress(const CommsException& failure)
{
    try {
        if (failure.InnerException)
            std::rethrow_exception(failure.InnerException);
    } catch (const std::system_error& inner) {
        return inner.code().value() == EADDRNOTAVAIL;
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

Bytes PeerListenerEndPoint::Serialize() const
{
    requireIpType(ConnectionType);
    Base::ByteWriter entry;
    entry.write(ConnectionType);
    entry.writeBlock(EndPoint.Address.GetAddressBytes());
    entry.write<std::int32_t>(EndPoint.Port);
    return entry.release();
}

PeerListenerEndPoint PeerListenerEndPoint::Deserialize(ByteView entry)
{
    Base::ByteReader input(entry);
    const auto type = input.read<PcLink::ConnectionType>();
    requireIpType(type);
    const IPAddress address(input.readBlock());
    return {type, IPEndPoint::Checked(address, input.read<std::int32_t>())};
}

PeerDiscovery::PeerDiscovery(LinkHub& hub) : hub(hub) {}

void PeerDiscovery::EnableDiscoverable()
{
    const std::lock_guard lock(listenersMutex);
    if (listeners)
        return;
    std::vector<IPAddress> addresses;
    if (ListenMode != LocalListenMode::OnlyZeroAdaptor)
        addresses = hub.Host.FilteredLocalAddresses();
    if (ListenMode != LocalListenMode::EachAdaptorIndependently)
        addresses.emplace_back();

    listeners.emplace();
    for (const IPAddress& address : addresses) {
        if (auto listener = listenOnFreePort(address))
            listeners->push_back(std::move(listener));
    }
}

void PeerDiscovery::EnableDiscoverable(const IPEndPoint& localDiscoveryEndPoint)
{
    const std::lock_guard lock(listenersMutex);
    if (listeners)
        return;
    const auto& [address, port] = localDiscoveryEndPoint;
    if (std::ranges::count(hub.Host.FilteredLocalAddresses(), address) == 0)
        throw ArgumentException("Provided endpoint must use a valid local address", "localDiscoveryEndPoint");
    const auto listener = port == 0 ? listenOnFreePort(address) : listenOn(localDiscoveryEndPoint);
    if (!listener)
        throw CommsSetupShutdownException(noFreePortOn(address));
    listeners = ListenerList{listener};
}

std::shared_ptr<ConnectionListenerBase> PeerDiscovery::listenOn(const IPEndPoint& endPoint)
{
    const auto listener = std::make_shared<UDPConnectionListener>(
        hub, std::nullopt, ApplicationLayerProtocolStatus::Enabled, UDPOptions::None, true);
    // Before it listens: a peer's connection takes its handlers once, with that peer's first datagram.
    listener->AppendIncomingPacketHandler<Bytes>(discoveryPacketType,
                                                 [this](const PacketHeader&, Connection& connection,
                                                        const Bytes& data) { PeerDiscoveryHandler(connection, data); });
    hub.Listeners.StartListening(listener, endPoint);
    return listener;
}

std::shared_ptr<ConnectionListenerBase> PeerDiscovery::listenOnFreePort(const IPAddress& address)
{
    for (int port = MinTargetLocalIPPort; port <= MaxTargetLocalIPPort; ++port) {
        try {
            return listenOn(IPEndPoint::Checked(address, port));
        } catch (const CommsSetupShutdownException& failure) {
            hub.Log.trace("Error with port {0} {1}", port, failure);
            if (isForeignAddress(failure))
                return nullptr;
        }
    }
    hub.Log.trace(noFreePortOn(address));
    return nullptr;
}

void PeerDiscovery::DisableDiscoverable()
{
    const std::lock_guard lock(listenersMutex);
    if (const auto stopping = std::exchange(listeners, std::nullopt))
        hub.Listeners.StopListening(*stopping);
}

std::vector<IPEndPoint> PeerDiscovery::LocalDiscoveryEndPoints() const
{
    const std::lock_guard lock(listenersMutex);
    std::vector<IPEndPoint> endPoints;
    for (const auto& listener : listeners.value_or(ListenerList()))
        endPoints.push_back(listener->LocalListenEndPoint());
    return endPoints;
}

void PeerDiscovery::requireDiscoverable() const
{
    if (!IsDiscoverable())
        throw InvalidOperationException(
            "Please ensure this peer is discoverable before attempting to discover other peers.");
}

std::map<ShortGuid, PeerDiscovery::PeerEndPoints>
PeerDiscovery::DiscoverPeers(std::optional<Milliseconds> discoverTimeMS)
{
    requireDiscoverable();
    const std::lock_guard turn(discoveringMutex);
    std::unique_lock lock(sightingsMutex);
    sightings.clear();
    lock.unlock();

    const SendReceiveOptions raw;
    const Packet request(hub, discoveryPacketType, Bytes(), raw);
    for (int port = MinTargetLocalIPPort; port <= MaxTargetLocalIPPort; ++port)
        hub.Datagrams.SendObject(discoveryPacketType, request, IPEndPoint::Checked(IPAddress::Broadcast(), port), raw);
    std::this_thread::sleep_for(discoverTimeMS.value_or(DefaultDiscoverTimeMS));

    lock.lock();
    std::map<ShortGuid, PeerEndPoints> peers;
    for (const auto& [identifier, listener] : sightings)
        peers[identifier][listener.ConnectionType].push_back(listener.EndPoint);
    return peers;
}

void PeerDiscovery::DiscoverPeersAsync()
{
    requireDiscoverable();
    hub.CommsThreadPool.EnqueueItem(QueueItemPriority::Normal, [owner = hub.shared_from_this()] {
        owner->Log.guard([&] { owner->Discovery.DiscoverPeers(0ms); });
    });
}

void PeerDiscovery::PeerDiscoveryHandler(Connection& connection, const Bytes& data)
{
    const ConnectionInfo from = connection.Info();
    const bool ownBroadcast =
        std::ranges::count(hub.Listeners.ExistingLocalListenEndPoints(from.ConnectionType), from.RemoteEndPoint) > 0;
    if (ownBroadcast)
        return;
    if (!data.empty())
        noteAnswer(from, data);
    else if (IsDiscoverable())
        connection.SendObject(discoveryPacketType, SerializeLocalListenerList());
}

Bytes PeerDiscovery::SerializeLocalListenerList() const
{
    ListenerList advertised = hub.Listeners.AllExistingLocalListeners();
    std::erase_if(advertised, [](const auto& listener) { return !listener->IsDiscoverable; });

    Base::ByteWriter answer;
    answer.write(hub.NetworkIdentifier.Guid);
    answer.write(static_cast<std::int32_t>(advertised.size()));
    for (const auto& listener : advertised)
        answer.writeBlock(PeerListenerEndPoint{listener->ConnectionType, listener->LocalListenEndPoint()}.Serialize());
    return answer.release();
}

void PeerDiscovery::noteAnswer(const ConnectionInfo& from, ByteView data)
{
    Base::ByteReader answer(data);
    const auto identifier = answer.read<ShortGuid>();
    std::vector<PeerListenerEndPoint> entries;
    PeerEndPoints reported;
    for (auto count = answer.read<std::int32_t>(); count > 0; --count) {
        const auto& entry = entries.emplace_back(PeerListenerEndPoint::Deserialize(answer.readBlock()));
        reported[entry.ConnectionType].push_back(entry.EndPoint);
    }
    if (entries.empty())
        entries.push_back({from.ConnectionType, from.RemoteEndPoint});

    bool news = false;
    for (const PeerListenerEndPoint& entry : entries)
        news |= remember({identifier, entry});
    if (news)
        OnPeerDiscovered(identifier, reported);
}

bool PeerDiscovery::remember(const Sighting& sighting)
{
    const std::lock_guard lock(sightingsMutex);
    const bool isNew = sightings.remove(sighting) == 0;
    sightings.push_back(sighting);
    if (sightings.size() > hub.Settings.DiscoveredEndPointLimit)
        sightings.pop_front();
    return isNew;
}

} // namespace PcLink
