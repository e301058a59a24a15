#include "PcLink/Messaging/Connections/ListenerRegistry.h"

#include "PcLink/Messaging/Connections/TCP/TCPConnectionListener.h"
#include "PcLink/Messaging/Connections/UDP/UDPConnectionListener.h"
#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {

ListenerList ListenerRegistry::StartListening(ConnectionType connectionType, const IPEndPoint& desiredLocalEndPoint,
                                              bool allowDiscoverable)
{
    if (connectionType == ConnectionType::Undefined)
        throw ArgumentException("ConnectionType.Undefined is not a valid parameter value.", "connectionType");
    if (connectionType != ConnectionType::TCP && connectionType != ConnectionType::UDP)
        throw NotImplementedException(fmt::format(
            "This method has not been implemented for the provided connections of type {}", connectionType));

    constexpr auto enabled = ApplicationLayerProtocolStatus::Enabled;
    const bool everyAddress = desiredLocalEndPoint.Address == IPAddress();
    ListenerList listeners;
    for (const IPAddress& address :
         everyAddress ? hub.Host.FilteredLocalAddresses() : std::vector{desiredLocalEndPoint.Address}) {
        std::shared_ptr<ConnectionListenerBase> listener;
        if (connectionType == ConnectionType::TCP)
            listener = std::make_shared<TCPConnectionListener>(hub, std::nullopt, enabled, allowDiscoverable);
        else
            listener = std::make_shared<UDPConnectionListener>(hub, std::nullopt, enabled,
                                                               hub.Settings.DefaultUDPOptions, allowDiscoverable);

        const IPEndPoint endPoint{address, desiredLocalEndPoint.Port};
        try {
            StartListening(listener, endPoint);
            listeners.push_back(listener);
        } catch (const std::exception& failure) {
            hub.Log.LogException(failure, fmt::format("Listener failed to start for {}", endPoint),
                                 Base::LogLevel::Info);
        }
    }
    return listeners;
}

void ListenerRegistry::StartListening(const std::shared_ptr<ConnectionListenerBase>& listener,
                                      const IPEndPoint& desiredLocalEndPoint, bool useRandomPortFailOver)
{
    const std::lock_guard lock(mutex);
    for (const auto& other : started) {
        if (other->ConnectionType == listener->ConnectionType && other->LocalListenEndPoint() == desiredLocalEndPoint)
            throw CommsSetupShutdownException(fmt::format(
                "A listener already exists for {} connections with a local IPEndPoint {}. Please try a different local IPEndPoint or all random port fail over.",
                listener->ConnectionType, desiredLocalEndPoint));
    }
    listener->StartListening(desiredLocalEndPoint, useRandomPortFailOver);
    const IPEndPoint bound = listener->LocalListenEndPoint();
    hub.Log.info("Listener started ({} - {}).", listener->Kind(), bound);
    std::erase(started, listener);
    // A fail-over port may have landed where another listener is recorded.
    for (const auto& other : started) {
        if (other->ConnectionType == listener->ConnectionType && other->LocalListenEndPoint() == bound) {
            listener->StopListening();
            throw InvalidOperationException(fmt::format(
                "According to the listener dictionary there is already a listener for {} connections with a local IPEndPoint {}. This should not be possible.",
                listener->ConnectionType, bound));
        }
    }
    if (!listener->IsListening())
        throw CommsSetupShutdownException("Listener is not listening after calling StartListening.");
    started.push_back(listener);
}

void ListenerRegistry::StartListening(const ListenerList& listeners, std::span<const IPEndPoint> desiredLocalEndPoints,
                                      bool useRandomPortFailOver)
{
    if (listeners.size() != desiredLocalEndPoints.size())
        throw ArgumentException("The number of elements in listeners and desiredLocalIPEndPoints must be equal.");
    try {
        for (std::size_t i = 0; i < listeners.size(); ++i)
            StartListening(listeners[i], desiredLocalEndPoints[i], useRandomPortFailOver);
    } catch (...) {
        StopListening(listeners);
        throw;
    }
}

void ListenerRegistry::StartEachOrStopAll(const ListenerMaker& make, std::span<const IPEndPoint> endPoints,
                                          bool useRandomPortFailOver)
{
    try {
        for (const IPEndPoint& endPoint : endPoints)
            StartListening(make(endPoint), endPoint, useRandomPortFailOver);
    } catch (...) {
        stopAllAndRethrow();
    }
}

void ListenerRegistry::StartOnEveryAddress(const ListenerMaker& make, bool useRandomPortFailOver)
{
    try {
        for (const IPAddress& address : hub.Host.FilteredLocalAddresses()) {
            try {
                const IPEndPoint endPoint{address, 0};
                StartListening(make(endPoint), endPoint, useRandomPortFailOver);
            } catch (const CommsSetupShutdownException&) {
                // This address cannot be opened; the next may.
            }
        }
    } catch (...) {
        stopAllAndRethrow();
    }
}

void ListenerRegistry::stopAllAndRethrow()
{
    const std::exception_ptr failure = std::current_exception();
    StopListening();
    hub.Log.guard([&] { hub.KeepAlive.Stop(1s); });
    std::rethrow_exception(failure);
}

void ListenerRegistry::StopListening(ConnectionType connectionType)
{
    stopWhere([&](const ConnectionListenerBase& listener) {
        return connectionType == ConnectionType::Undefined || listener.ConnectionType == connectionType;
    });
}

void ListenerRegistry::StopListening(ConnectionType connectionType, const IPEndPoint& localEndPointToClose)
{
    if (connectionType == ConnectionType::Undefined)
        throw ArgumentException("ConnectionType.Undefined is not valid when calling this method.", "connectionType");
    if (localEndPointToClose.Address.IsAny())
        throw ArgumentException("localEndPointToClose must specify a valid local IPAddress.", "localEndPointToClose");
    if (localEndPointToClose.Port == 0)
        throw ArgumentException("The provided localIPEndPointToClose.Port may not be 0", "localEndPointToClose");
    stopWhere([&](const ConnectionListenerBase& listener) {
        return listener.ConnectionType == connectionType && listener.LocalListenEndPoint() == localEndPointToClose;
    });
}

void ListenerRegistry::StopListening(const ListenerList& listeners)
{
    stopWhere([&](const ConnectionListenerBase& listener) {
        return std::ranges::count(listeners, listener.shared_from_this()) > 0;
    });
}

void ListenerRegistry::stopWhere(const std::function<bool(const ConnectionListenerBase&)>& chosen)
{
    std::unique_lock lock(mutex);
    const auto tail =
        std::stable_partition(started.begin(), started.end(), [&](const auto& listener) { return !chosen(*listener); });
    const ListenerList stopping(tail, started.end());
    started.erase(tail, started.end());
    lock.unlock();

    for (const auto& listener : stopping) {
        hub.Log.info("Listener stopping ({} - {}).", listener->Kind(),
                     listener->IsListening() ? listener->LocalListenEndPoint().ToString()
                                             : "Not listening when stopped");
        listener->StopListening();
    }
}

ListenerList ListenerRegistry::ExistingLocalListeners(ConnectionType connectionType,
                                                      const IPEndPoint& endPointToMatch) const
{
    if (connectionType == ConnectionType::Undefined)
        throw ArgumentException("ConnectionType.Undefined may not be used with this override. Please see others.",
                                "connectionType");
    ListenerList found = AllExistingLocalListeners();
    std::erase_if(found, [&](const auto& listener) {
        return listener->ConnectionType != connectionType || !listener->IsListening() ||
               !endPointToMatch.Matches(listener->LocalListenEndPoint());
    });
    return found;
}

std::vector<IPEndPoint> ListenerRegistry::ExistingLocalListenEndPoints(ConnectionType connectionType) const
{
    if (connectionType != ConnectionType::TCP && connectionType != ConnectionType::UDP)
        throw ArgumentException(
            fmt::format("Method ExistingLocalListenEndPoints is not defined for the connection type: {}",
                        connectionType),
            "connectionType");
    return ExistingLocalListenEndPoints(connectionType, IPEndPoint());
}

std::vector<IPEndPoint> ListenerRegistry::ExistingLocalListenEndPoints(ConnectionType connectionType,
                                                                       const IPEndPoint& localEndPointToMatch) const
{
    std::vector<IPEndPoint> endPoints;
    for (const auto& listener : ExistingLocalListeners(connectionType, localEndPointToMatch))
        endPoints.push_back(listener->LocalListenEndPoint());
    return endPoints;
}

ListenerList ListenerRegistry::AllExistingLocalListeners() const
{
    const std::lock_guard lock(mutex);
    return started;
}

std::map<ConnectionType, std::vector<IPEndPoint>> ListenerRegistry::AllExistingLocalListenEndPoints() const
{
    std::map<ConnectionType, std::vector<IPEndPoint>> endPoints;
    for (const auto& listener : AllExistingLocalListeners())
        endPoints[listener->ConnectionType] = ExistingLocalListenEndPoints(listener->ConnectionType);
    return endPoints;
}

} // namespace PcLink
