#pragma once

#include "PcLink/Messaging/Connections/Connection.h"

#include <deque>

namespace PcLink {

using ConnectionList = std::vector<std::shared_ptr<Connection>>;

/// The connections that exist: by end points from their making, and by the peer's identifier once they are established.
/// It holds at most one for each type and pair of end points, and it keeps them alive until they close.
class ConnectionRegistry {
public:
    using Protocol = ApplicationLayerProtocolStatus;

    explicit ConnectionRegistry(LinkHub& hub) : hub(hub) {}

    /// In any state, oldest first. With the defaults, all of them.
    [[nodiscard]] ConnectionList GetExistingConnection(const IPEndPoint& remoteEndPoint = {},
                                                       const IPEndPoint& localEndPoint = {}, ConnectionType type = {},
                                                       Protocol protocol = {}) const;
    [[nodiscard]] ConnectionList GetExistingConnection(const ShortGuid& networkIdentifier, ConnectionType type = {},
                                                       Protocol protocol = {}) const;
    /// The one with the record's end points and identifier, or null.
    [[nodiscard]] std::shared_ptr<Connection> GetExistingConnection(const ConnectionInfo& connectionInfo) const;

    [[nodiscard]] bool ConnectionExists(const IPEndPoint& remoteEndPoint, const IPEndPoint& localEndPoint,
                                        ConnectionType type, Protocol protocol) const;
    [[nodiscard]] bool ConnectionExists(const ShortGuid& networkIdentifier, ConnectionType type = {},
                                        Protocol protocol = {}) const;
    [[nodiscard]] bool ConnectionExists(const ConnectionInfo& connectionInfo) const;
    [[nodiscard]] int TotalNumConnections(const IPAddress& matchRemoteEndPointIP = {}) const;
    /// The number of different network identifiers with an established connection.
    [[nodiscard]] int PeerCount() const;
    [[nodiscard]] std::vector<ConnectionInfo>
    AllConnectionInfo(bool includeClosedConnections = false,
                      const std::optional<ShortGuid>& networkIdentifier = {}) const;

    void CloseAllConnections(ConnectionType connectionTypeToClose = {},
                             std::span<const IPEndPoint> closeAllExceptTheseRemoteEndPoints = {});

    // For the connections themselves. A refusal leaves the registry as it was.

    /// The connection with the record's end points, type and protocol, and whether `make` had to be called for it. Two
    /// threads that ask for the same one get the same one.
    std::pair<std::shared_ptr<Connection>, bool> FindOrMake(const ConnectionInfo& wanted,
                                                            const std::function<std::shared_ptr<Connection>()>& make);
    /// One whose remote address is the any-address is checked but not recorded.
    void AddNewConnection(Connection& connection);
    /// A connection that holds those end points is tested first, and keeps them if it is alive.
    void UpdateConnectionReferenceByEndPoint(Connection& connection, const IPEndPoint& newRemoteEndPoint,
                                             const IPEndPoint& newLocalEndPoint);
    void AddConnectionReferenceByIdentifier(Connection& connection);
    /// Follows an established connection whose peer has named itself anew.
    void UpdateConnectionReferenceByIdentifier(Connection& connection);
    /// True for the one call that found it recorded.
    bool RemoveConnectionReference(Connection& connection);

private:
    struct Entry {
        std::shared_ptr<Connection> connection;
        ConnectionType type;
        Protocol protocol;
        IPEndPoint remote;
        IPEndPoint local;
        ShortGuid identifier;
    };

    [[nodiscard]] ConnectionList select(ConnectionType type, Protocol protocol,
                                        const std::function<bool(const Entry&)>& wanted) const;
    [[nodiscard]] Entry* entryOf(const Connection& connection);
    void AddConnectionReferenceByRemoteEndPoint(Connection& connection, const IPEndPoint& remote,
                                                const IPEndPoint& local);
    void admit(const ConnectionInfo& info, const IPEndPoint& remote, bool isNew) const;
    void testRival(const Connection& newcomer, const IPEndPoint& remote) const;

    LinkHub& hub;
    std::mutex makingMutex;
    mutable std::recursive_mutex mutex; ///< Never held while another connection is tested or closed.
    std::vector<Entry> entries;
    std::deque<ConnectionInfo> history;
};

} // namespace PcLink
