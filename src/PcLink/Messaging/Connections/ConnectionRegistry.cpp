/*
 * Tracks a hub's live connections, with one entry each, and a bounded history of closed ones. A
 * newcomer is checked against shutdown, duplicates, allowed addresses and bans before it is
 * entered by end point; its identifier is added once it is established, and closing moves its
 * record to the history. One mutex guards entries and history, and look-ups hand out shared
 * pointers that stay valid after it is released. A second mutex makes callers of `FindOrMake` take
 * turns when they have to create a connection.
 */
#include "PcLink/Messaging/Connections/ConnectionRegistry.h"

#include "PcLink/Messaging/LinkHub.h"

#include <set>

namespace PcLink {
namespace {

std::string_view sideOf(const ConnectionInfo& info)
{
    return info.ServerSide ? "server side" : "client side";
}

DuplicateConnectionException duplicateOf(const ConnectionInfo& existing, const ConnectionInfo& newcomer,
                                         const IPEndPoint& remote)
{
    // A connection that is still being set up has no time of establishment to show, so the message
    // gives its creation time instead.
    const bool young = existing.ConnectionState == ConnectionState::Undefined ||
                       existing.ConnectionState == ConnectionState::Establishing;
    return DuplicateConnectionException(fmt::format(
        "A different connection already exists with the desired endPoint ({}). This can occur if the connections have different ApplicationProtocolLayer statuses or two peers try to connect to each other simultaneously. New connection is {} - {}. Existing connection is {}, ConnState:{} - {}{} - {}",
        remote, sideOf(newcomer), newcomer, sideOf(existing), existing.ConnectionState,
        young ? "CreationTime:" : "EstablishedTime:",
        formatTime(young ? existing.ConnectionCreationTime : existing.ConnectionEstablishedTime, "%d-%m-%Y %H.%M.%S",
                   3),
        existing));
}

void refuseDuringShutdown(const LinkHub& hub)
{
    if (hub.IsShuttingDown())
        throw ConnectionSetupException(
            "Attempting to create new connection after global link shutdown has been initiated.");
}

} // namespace

// Undefined matches everything: UDP with an undefined protocol finds both managed and unmanaged
// UDP connections. `wanted` runs under the mutex and should do no more than compare. A connection
// in the result may have closed by the time the caller uses it.
ConnectionList ConnectionRegistry::select(ConnectionType type, Protocol protocol,
                                          const std::function<bool(const Entry&)>& wanted) const
{
    const std::lock_guard lock(mutex);
    ConnectionList found;
    for (const Entry& entry : entries) {
        if ((type == ConnectionType::Undefined || type == entry.type) &&
            (protocol == Protocol::Undefined || protocol == entry.protocol) && wanted(entry))
            found.push_back(entry.connection);
    }
    return found;
}

// The caller must hold the mutex, and the pointer is good only until `entries` next grows or
// shrinks. The object's address is compared because end points and identifier can change during
// its life.
ConnectionRegistry::Entry* ConnectionRegistry::entryOf(const Connection& connection)
{
    const auto entry =
        std::ranges::find_if(entries, [&](const Entry& each) { return each.connection.get() == &connection; });
    return entry == entries.end() ? nullptr : &*entry;
}

ConnectionList ConnectionRegistry::GetExistingConnection(const IPEndPoint& remoteEndPoint,
                                                         const IPEndPoint& localEndPoint, ConnectionType type,
                                                         Protocol protocol) const
{
    ConnectionList found = select(type, protocol, [&](const Entry& entry) {
        return remoteEndPoint.Matches(entry.remote) && localEndPoint.Matches(entry.local);
    });
    hub.Log.trace(
        "RetrieveConnection by remoteEndPoint='{}', localEndPoint='{}', connectionType='{}' and ApplicationLayerProtocolStatus='{}'. {} matching connections found.",
        remoteEndPoint, localEndPoint, type, protocol, found.empty() ? "No" : std::to_string(found.size()));
    return found;
}

ConnectionList ConnectionRegistry::GetExistingConnection(const ShortGuid& networkIdentifier, ConnectionType type,
                                                         Protocol protocol) const
{
    ConnectionList found = select(type, protocol, [&](const Entry& entry) {
        // Entries not yet established carry the empty identifier. Without the second test, asking
        // for it would return all of them as if they were one peer.
        return entry.identifier == networkIdentifier && networkIdentifier != ShortGuid::Empty;
    });
    hub.Log.trace(
        "RetrieveConnection by networkIdentifier='{}' and connectionType='{}'. Returning list of {} connections.",
        networkIdentifier, type, found.size());
    return found;
}

std::shared_ptr<Connection> ConnectionRegistry::GetExistingConnection(const ConnectionInfo& connectionInfo) const
{
    // Undefined would stand for every type in the search below, and could bring back a connection
    // of another kind.
    if (connectionInfo.ConnectionType == ConnectionType::Undefined)
        throw ArgumentException("Provided ConnectionInfo does not specify a connection type.");
    const ConnectionList found =
        GetExistingConnection(connectionInfo.RemoteEndPoint, connectionInfo.LocalEndPoint,
                              connectionInfo.ConnectionType, connectionInfo.ApplicationLayerProtocol);
    hub.Log.trace("RetrieveConnection by connectionInfo='{}'. {} connection was found.", connectionInfo,
                  found.empty() ? "No matching" : "Matching");
    // The end points alone are not enough. A record whose identifier is still empty does not find
    // a connection that has since learned its peer's identifier.
    return !found.empty() && found.front()->Info().NetworkIdentifier == connectionInfo.NetworkIdentifier ? found.front()
                                                                                                         : nullptr;
}

bool ConnectionRegistry::ConnectionExists(const IPEndPoint& remoteEndPoint, const IPEndPoint& localEndPoint,
                                          ConnectionType type, Protocol protocol) const
{
    hub.Log.trace(
        "Checking for existing connection by remoteEndPoint='{}', localEndPoint='{}', connectionType='{}' and ApplicationLayerProtocolStatus='{}'.",
        remoteEndPoint, localEndPoint, type, protocol);
    return !GetExistingConnection(remoteEndPoint, localEndPoint, type, protocol).empty();
}

bool ConnectionRegistry::ConnectionExists(const ShortGuid& networkIdentifier, ConnectionType type,
                                          Protocol protocol) const
{
    hub.Log.trace(
        "Checking for existing connection by identifier='{}', connectionType='{}' and ApplicationLayerProtocolStatus='{}'.",
        networkIdentifier, type, protocol);
    return !GetExistingConnection(networkIdentifier, type, protocol).empty();
}

bool ConnectionRegistry::ConnectionExists(const ConnectionInfo& connectionInfo) const
{
    hub.Log.trace("Checking for existing connection by connectionInfo='{}'", connectionInfo);
    return GetExistingConnection(connectionInfo) != nullptr;
}

int ConnectionRegistry::TotalNumConnections(const IPAddress& matchRemoteEndPointIP) const
{
    return static_cast<int>(GetExistingConnection(IPEndPoint{matchRemoteEndPointIP, 0}).size());
}

int ConnectionRegistry::PeerCount() const
{
    const std::lock_guard lock(mutex);
    std::set<ShortGuid> peers;
    // Entries without an identifier all fall together in the set as the empty one, which is then
    // erased once. Identifiers A, A and empty give 1.
    for (const Entry& entry : entries)
        peers.insert(entry.identifier);
    peers.erase(ShortGuid::Empty);
    return static_cast<int>(peers.size());
}

std::vector<ConnectionInfo>
ConnectionRegistry::AllConnectionInfo(bool includeClosedConnections,
                                      const std::optional<ShortGuid>& networkIdentifier) const
{
    std::vector<ConnectionInfo> all;
    // Equality ignores the state, so a closed record equal to a live one is left out. Live records
    // are added first and therefore win.
    const auto add = [&](const ConnectionInfo& info) {
        if ((!networkIdentifier || info.NetworkIdentifier == *networkIdentifier) && std::ranges::count(all, info) == 0)
            all.push_back(info);
    };
    const std::lock_guard lock(mutex);
    // `Info()` is asked with the registry's mutex held. A connection must therefore not call the
    // registry while holding its own `infoMutex`, or the two could deadlock.
    for (const Entry& entry : entries)
        add(entry.connection->Info());
    if (includeClosedConnections)
        std::ranges::for_each(history, add);
    return all;
}

void ConnectionRegistry::CloseAllConnections(ConnectionType connectionTypeToClose,
                                             std::span<const IPEndPoint> closeAllExceptTheseRemoteEndPoints)
{
    // The empty protocol means both kinds. The exceptions are compared exactly, port included, so
    // another connection from the same address is still closed.
    const ConnectionList closing = select(connectionTypeToClose, {}, [&](const Entry& entry) {
        return std::ranges::count(closeAllExceptTheseRemoteEndPoints, entry.remote) == 0;
    });
    hub.Log.trace("Closing {} connections.", closing.size());
    // Works on the copied list with the mutex released, because a close can remove its entry while
    // the loop runs. Connections entered after the selection are not closed here.
    for (const auto& connection : closing)
        connection->CloseConnection(false, CloseLocation::CloseAllConnections);
}

std::pair<std::shared_ptr<Connection>, bool>
ConnectionRegistry::FindOrMake(const ConnectionInfo& wanted, const std::function<std::shared_ptr<Connection>()>& make)
{
    const auto find = [&] {
        return GetExistingConnection(wanted.RemoteEndPoint, wanted.LocalEndPoint, wanted.ConnectionType,
                                     wanted.ApplicationLayerProtocol);
    };
    // Making one can mean testing another, whose answer must get through: finding takes no turn.
    std::unique_lock turn(makingMutex, std::defer_lock);
    ConnectionList found = find();
    if (found.empty()) {
        turn.lock();
        // Another thread may have made the connection while this one waited for its turn, so the
        // search is repeated before making a second.
        found = find();
    }
    // The turn is held until `make` has returned, so the next caller in line finds the result. The
    // flag is true when the connection was made here, and an exception from `make` passes to the
    // caller.
    return found.empty() ? std::pair(make(), true) : std::pair(found.front(), false);
}

void ConnectionRegistry::AddNewConnection(Connection& connection)
{
    // An early refusal, before the newcomer is counted or a rival tested. Shutdown may still begin
    // after it, so the question is asked again under the lock.
    refuseDuringShutdown(hub);
    const ConnectionInfo info = connection.Info();
    hub.Log.trace("Adding connection reference by endPoint. Connection='{}'.", info);
    // With no peer address yet there is nothing to enter. Such a connection stays out of look-ups
    // until `UpdateConnectionReferenceByEndPoint` gives it a real remote end point, and the
    // address checks happen then.
    if (info.RemoteEndPoint.Address.IsAny())
        return;
    // Comes before `admit`, so that a plain duplicate does not count towards a ban.
    if (ConnectionExists(info.RemoteEndPoint, info.LocalEndPoint, info.ConnectionType, info.ApplicationLayerProtocol))
        throw ConnectionSetupException(
            fmt::format("A {} connection already exists with info {}", info.ConnectionType, info));
    admit(info, info.RemoteEndPoint, true);
    AddConnectionReferenceByRemoteEndPoint(connection, info.RemoteEndPoint, info.LocalEndPoint);
}

void ConnectionRegistry::UpdateConnectionReferenceByEndPoint(Connection& connection,
                                                             const IPEndPoint& newRemoteEndPoint,
                                                             const IPEndPoint& newLocalEndPoint)
{
    const ConnectionInfo info = connection.Info();
    hub.Log.trace(
        "Updating connection reference by endPoint. Connection='{}'. Provided newRemoteEndPoint of {}. Provided newLocalEndPoint of {}.",
        info, newRemoteEndPoint, newLocalEndPoint);
    // Nothing moves, so even an established connection may pass here. Any real change is refused
    // once it is established.
    if (info.RemoteEndPoint == newRemoteEndPoint && info.LocalEndPoint == newLocalEndPoint)
        return;
    if (info.ConnectionState == ConnectionState::Established)
        throw ConnectionShutdownException("A connection can only be removed once correctly shutdown.");
    hub.Log.trace("Adding connection reference by endPoint. Connection='{}'. Provided override endPoint of {}", info,
                  newRemoteEndPoint);
    // Only a change of address counts as a new connection: moving from port 7734 to 50112 on the
    // same address does not. A wildcard giving way to a real address does, since
    // `AddNewConnection` did not count it.
    admit(info, newRemoteEndPoint, newRemoteEndPoint.Address != info.RemoteEndPoint.Address);
    AddConnectionReferenceByRemoteEndPoint(connection, newRemoteEndPoint, newLocalEndPoint);
}

void ConnectionRegistry::admit(const ConnectionInfo& info, const IPEndPoint& remote, bool isNew) const
{
    // The ranges apply to the server side only, so outgoing connections are not held to them. When
    // no ranges are set, every address passes. The ban check further down applies to both sides.
    const auto& allowed = hub.Settings.AllowedIncomingIPRanges;
    if (allowed && info.ServerSide && !IPRange::Contains(*allowed, remote.Address))
        throw ConnectionSetupException(fmt::format(
            "Connection remoteEndPoint ({}) refused as it is not authorised based upon the AllowedIncomingIPRanges.",
            remote));

    DOSProtection& protection = hub.DOSProtection;
    if (!protection.Enabled)
        return;
    // A standing ban comes first: counting one more harmless connection would lift it.
    if (protection.RemoteIPAddressBanned(remote.Address))
        throw ConnectionSetupException(
            fmt::format("Connection remoteEndPoint ({}) is currently banned by DOS protection.", remote));
    // The order of the operands matters: the call counts an initialisation, and must not run for a
    // connection that merely moves. A true result means that this one brought on the ban.
    if (isNew && protection.LogConnectionInitialise(remote.Address)) {
        // Splits the timeout for the message: 600 seconds print as 00:10:00.
        const std::chrono::hh_mm_ss ban(protection.BanTimeout);
        throw ConnectionSetupException(fmt::format(
            "Connection remoteEndPoint ({}) has been banned for {:02}:{:02}:{:02} due to a high number of connection initialisations.",
            remote, ban.hours().count(), ban.minutes().count(), ban.seconds().count()));
    }
}

// Gives way to the newcomer if the connection in its place is dead. `ConnectionAlive` closes a
// rival that does not answer, and the duplicate check that follows ignores connections that are
// shut down. A rival that answers stays, and the newcomer is refused. This waits on the peer, so
// it must run before the registry's mutex is taken.
void ConnectionRegistry::testRival(const Connection& newcomer, const IPEndPoint& remote) const
{
    const ConnectionInfo info = newcomer.Info();
    const ConnectionList found = GetExistingConnection(remote, info.LocalEndPoint, info.ConnectionType);
    // When a connection moves, the search can find the connection itself, which is no rival.
    if (found.empty() || found.front().get() == &newcomer)
        return;
    Connection& rival = *found.front();
    // An unmanaged UDP rival carries raw bytes and is closed without a test. Other UDP rivals are
    // tested in any state, TCP ones only once established: a TCP rival still establishing is left
    // alone, and the newcomer fails as a duplicate.
    const bool udp = info.ConnectionType == ConnectionType::UDP;
    if (udp && !rival.Info().ProtocolEnabled())
        rival.CloseConnection(false, CloseLocation::UnmanagedUdpReplaced);
    else if (udp || rival.State() == ConnectionState::Established)
        rival.ConnectionAlive();
}

void ConnectionRegistry::AddConnectionReferenceByRemoteEndPoint(Connection& connection, const IPEndPoint& remote,
                                                                const IPEndPoint& local)
{
    testRival(connection, remote);

    // Both are asked under the lock, so that whatever is recorded is found by the close that follows.
    const std::lock_guard lock(mutex);
    refuseDuringShutdown(hub);
    const ConnectionInfo info = connection.Info();
    if (info.ConnectionState == ConnectionState::Shutdown)
        throw ConnectionSetupException(
            "Connection reference by endPoint cannot be added once a connection has been shutdown.");
    if (info.ConnectionState == ConnectionState::Established)
        throw ConnectionSetupException(
            "Connection reference by endPoint should only be added before a connection is established. This is to prevent duplicate connections.");
    // The look-up locks the same mutex again on this thread, so the mutex has to be recursive.
    // Checking and entering under one lock keeps two newcomers from both taking the place.
    for (const auto& existing : GetExistingConnection(remote, local, info.ConnectionType)) {
        if (existing.get() != &connection && existing->State() != ConnectionState::Shutdown)
            throw duplicateOf(existing->Info(), info, remote);
    }

    // `shared_from_this` needs a `shared_ptr` that already owns the connection, so this cannot run
    // from its constructor. The identifier is left empty until the connection is established.
    const Entry placed{connection.shared_from_this(), info.ConnectionType, info.ApplicationLayerProtocol, remote,
                       local};
    // A connection has at most one entry: a move overwrites the old end points, and they no longer
    // find it.
    if (Entry* entry = entryOf(connection))
        *entry = placed;
    else
        entries.push_back(placed);
    hub.Log.trace("Completed adding connection reference by endPoint. Connection='{}'.", info);
}

// Has to follow `NoteCompleteConnectionEstablish` and the arrival of the peer's identifier, and
// the connection must already have been entered by end point. A step missed throws and leaves the
// entry unchanged.
void ConnectionRegistry::AddConnectionReferenceByIdentifier(Connection& connection)
{
    const std::lock_guard lock(mutex);
    const ConnectionInfo info = connection.Info();
    if (info.ConnectionState != ConnectionState::Established)
        throw ConnectionSetupException(
            "Connection reference by identifier should only be added once a connection is established. This is to prevent duplicate connections.");
    if (info.NetworkIdentifier == ShortGuid::Empty)
        throw ConnectionSetupException(
            "Should not be calling AddConnectionByIdentifierReference unless the connection remote identifier has been set.");
    hub.Log.trace("Adding connection reference by identifier. Connection={}.", info);
    Entry* entry = entryOf(connection);
    if (!entry)
        throw ConnectionSetupException(
            "A reference by identifier should only be added if a reference by endPoint already exists.");
    entry->identifier = info.NetworkIdentifier;
}

void ConnectionRegistry::UpdateConnectionReferenceByIdentifier(Connection& connection)
{
    const std::lock_guard lock(mutex);
    const ConnectionInfo info = connection.Info();
    // Unlike the method above, this passes silently over a connection that has no entry or is not
    // established, such as one closed in the meantime.
    if (Entry* entry = entryOf(connection); entry && info.ConnectionState == ConnectionState::Established)
        entry->identifier = info.NetworkIdentifier;
}

bool ConnectionRegistry::RemoveConnectionReference(Connection& connection)
{
    const ConnectionInfo info = connection.Info();
    hub.Log.trace("Entering RemoveConnectionReference for {}", info);
    // The state must have left Established before the call, so mark the shutdown first.
    if (info.ConnectionState == ConnectionState::Established)
        throw ConnectionShutdownException("A connection can only be removed once correctly shutdown.");

    const std::lock_guard lock(mutex);
    // An equal older record is dropped first, so the history holds it once, as its newest. One
    // record is added at a time, so removing one from the front restores the limit; a limit of 0
    // keeps none.
    std::erase(history, info);
    history.push_back(info);
    if (history.size() > hub.Settings.ClosedConnectionHistoryLimit)
        history.pop_front();

    const Entry* entry = entryOf(connection);
    // False means there was no entry: it was removed before, or the remote end point was never
    // known. The history has been updated all the same.
    if (!entry)
        return false;
    if (entry->identifier != ShortGuid::Empty)
        hub.Log.trace("Removed connection reference by ID for {}", info);
    hub.Log.trace("Removed connection reference by endPoint for {}", info);
    // The pointer's distance from the start is the index: the third entry gives 2. Erasing drops
    // the registry's own `shared_ptr`, so a caller that goes on using the connection must hold
    // another.
    entries.erase(entries.begin() + (entry - entries.data()));
    return true;
}

} // namespace PcLink
