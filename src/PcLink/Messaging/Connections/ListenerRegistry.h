#pragma once

#include "PcLink/Messaging/Connections/ConnectionListenerBase.h"

namespace PcLink {

using ListenerList = std::vector<std::shared_ptr<ConnectionListenerBase>>;

/// The listeners that have been started, at most one of a type on each end point.
class ListenerRegistry {
public:
    explicit ListenerRegistry(LinkHub& hub) : hub(hub) {}

    /// Listens with the default options; given the IPv4 any-address, on each usable local address. An end point that
    /// cannot be opened is logged and left out of the result.
    ListenerList StartListening(ConnectionType connectionType, const IPEndPoint& desiredLocalEndPoint,
                                bool allowDiscoverable = false);
    /// Throws `CommsSetupShutdownException`.
    void StartListening(const std::shared_ptr<ConnectionListenerBase>& listener, const IPEndPoint& desiredLocalEndPoint,
                        bool useRandomPortFailOver = false);
    /// In pairs, and all or none.
    void StartListening(const ListenerList& listeners, std::span<const IPEndPoint> desiredLocalEndPoints,
                        bool useRandomPortFailOver = false);

    /// For the older forms that each transport offers, with a listener from `make` for each end point, which may refuse
    /// it. When one fails, every listener of the hub stops, and the failure passes on.
    using ListenerMaker = std::function<std::shared_ptr<ConnectionListenerBase>(const IPEndPoint&)>;
    void StartEachOrStopAll(const ListenerMaker& make, std::span<const IPEndPoint> endPoints,
                            bool useRandomPortFailOver);
    /// On port 0 of each usable address, passing over one that cannot be opened. Any other failure stops them all.
    void StartOnEveryAddress(const ListenerMaker& make, bool useRandomPortFailOver);

    /// TCP connections that were accepted stay open. Without a type, every listener stops.
    void StopListening(ConnectionType connectionType = {});
    void StopListening(ConnectionType connectionType, const IPEndPoint& localEndPointToClose);
    void StopListening(const ListenerList& listeners);

    [[nodiscard]] bool Listening(ConnectionType connectionType) const
    {
        return !ExistingLocalListeners(connectionType).empty();
    }
    /// Those that are listening on an end point that the pattern matches.
    [[nodiscard]] ListenerList ExistingLocalListeners(ConnectionType connectionType,
                                                      const IPEndPoint& endPointToMatch = {}) const;
    /// Every end point that a listener of the type, TCP or UDP, listens on.
    [[nodiscard]] std::vector<IPEndPoint> ExistingLocalListenEndPoints(ConnectionType connectionType) const;
    [[nodiscard]] std::vector<IPEndPoint> ExistingLocalListenEndPoints(ConnectionType connectionType,
                                                                       const IPEndPoint& localEndPointToMatch) const;
    /// Listening or not.
    [[nodiscard]] ListenerList AllExistingLocalListeners() const;
    [[nodiscard]] std::map<ConnectionType, std::vector<IPEndPoint>> AllExistingLocalListenEndPoints() const;

private:
    void stopAllAndRethrow();
    void stopWhere(const std::function<bool(const ConnectionListenerBase&)>& chosen);

    LinkHub& hub;
    mutable std::mutex mutex;
    ListenerList started;
};

} // namespace PcLink
