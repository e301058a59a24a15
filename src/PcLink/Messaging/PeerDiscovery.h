#pragma once

#include "PcLink/Messaging/Connections/ListenerRegistry.h"

#include <list>

namespace PcLink {

/// One listener that a host advertises.
struct PeerListenerEndPoint {
    PcLink::ConnectionType ConnectionType;
    IPEndPoint EndPoint;

    [[nodiscard]] Bytes Serialize() const;
    [[nodiscard]] static PeerListenerEndPoint Deserialize(ByteView entry);
    bool operator==(const PeerListenerEndPoint&) const = default;
};

/// Lets hosts find each other by UDP broadcast: a request is an empty "PeerDiscovery" packet to every port of a range,
/// and the answer is the host's identifier with its discoverable listeners.
class PeerDiscovery {
public:
    enum class LocalListenMode { EachAdaptorIndependently, OnlyZeroAdaptor, Both };
    using PeerEndPoints = std::map<ConnectionType, std::vector<IPEndPoint>>;
    using PeerDiscoveredHandler = Delegate<const ShortGuid&, const PeerEndPoints&>;

    static constexpr auto discoveryPacketType = "PeerDiscovery";

    explicit PeerDiscovery(LinkHub& hub);

    /// Listens on the first free port of the range on each address, passing over an address that has none. While this
    /// host is discoverable, both forms do nothing.
    void EnableDiscoverable();
    /// With port 0, the first free port of the range. Throws when there is none.
    void EnableDiscoverable(const IPEndPoint& localDiscoveryEndPoint);
    void DisableDiscoverable();
    [[nodiscard]] bool IsDiscoverable() const { return !LocalDiscoveryEndPoints().empty(); }
    [[nodiscard]] std::vector<IPEndPoint> LocalDiscoveryEndPoints() const;

    /// Broadcasts a request and gathers answers for the whole time. This host must be discoverable itself.
    std::map<ShortGuid, PeerEndPoints> DiscoverPeers(std::optional<Milliseconds> discoverTimeMS = {});
    /// Returns at once; the answers come through `OnPeerDiscovered`.
    void DiscoverPeersAsync();

    /// Called on the pool for an answer that tells something new.
    DelegateList<PeerDiscoveredHandler> OnPeerDiscovered;

    Milliseconds DefaultDiscoverTimeMS = 2s;
    std::uint16_t MinTargetLocalIPPort = 10000;
    std::uint16_t MaxTargetLocalIPPort = 10020;
    LocalListenMode ListenMode = LocalListenMode::EachAdaptorIndependently;

private:
    using Sighting = std::pair<ShortGuid, PeerListenerEndPoint>;

    [[nodiscard]] std::shared_ptr<ConnectionListenerBase> listenOn(const IPEndPoint& endPoint);
    /// Null when the address has no free port, or is not this host's.
    [[nodiscard]] std::shared_ptr<ConnectionListenerBase> listenOnFreePort(const IPAddress& address);
    void requireDiscoverable() const;

    void PeerDiscoveryHandler(Connection& connection, const Bytes& data);
    [[nodiscard]] Bytes SerializeLocalListenerList() const;
    void noteAnswer(const ConnectionInfo& from, ByteView data);
    /// True when it is new.
    bool remember(const Sighting& sighting);

    LinkHub& hub;
    std::mutex discoveringMutex; ///< One discovery at a time. Taken before either of the others.
    mutable std::recursive_mutex listenersMutex;
    std::optional<ListenerList> listeners;
    std::mutex sightingsMutex;
    std::list<Sighting> sightings; ///< The one reported longest ago comes first.
};

} // namespace PcLink
