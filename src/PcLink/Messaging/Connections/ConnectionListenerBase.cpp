/*
 * Holds what listeners of different transports share: checked settings, the handlers copied to
 * connections, and the open socket's end point with the function that closes it. A derived class
 * supplies `open`, and a stored close function is what counts as listening. The mutex guards that
 * state only, and is not held while a socket is opened or closed.
 */
#include "PcLink/Messaging/Connections/ConnectionListenerBase.h"

#include "PcLink/Messaging/LinkHub.h"

#include <utility>

namespace PcLink {

ConnectionListenerBase::ConnectionListenerBase(LinkHub& hub, PcLink::ConnectionType connectionType,
                                               const OptionsOrDefault& sendReceiveOptions,
                                               ApplicationLayerProtocolStatus applicationLayerProtocol,
                                               bool allowDiscoverable)
    : PacketHandlerTable(Level::Listener, hub.Log), ConnectionType(connectionType),
      ListenerDefaultSendReceiveOptions(sendReceiveOptions.value_or(hub.DefaultSendReceiveOptions)),
      ApplicationLayerProtocol(applicationLayerProtocol), IsDiscoverable(allowDiscoverable), hub(hub.shared_from_this())
{
    if (applicationLayerProtocol == ApplicationLayerProtocolStatus::Undefined)
        throw ArgumentException("ApplicationLayerProtocolStatus.Undefined is not valid when calling this method.",
                                "applicationLayerProtocol");
    // Checked after the options have fallen back to the hub's defaults, so unsuitable defaults are
    // refused too.
    if (applicationLayerProtocol == ApplicationLayerProtocolStatus::Disabled)
        requireUnmanagedOptions(ListenerDefaultSendReceiveOptions, "sendReceiveOptions");
    hub.Log.info("Created new connection listener ({}).", Kind());
}

bool ConnectionListenerBase::IsListening() const
{
    const std::lock_guard lock(stateMutex);
    return state.close != nullptr;
}

IPEndPoint ConnectionListenerBase::LocalListenEndPoint() const
{
    const std::lock_guard lock(stateMutex);
    // Stopping clears only the close function, so this still gives the last bound end point
    // afterwards.
    return state.endPoint;
}

std::string ConnectionListenerBase::Kind() const
{
    return fmt::format("{}-{}", ConnectionType,
                       ApplicationLayerProtocol == ApplicationLayerProtocolStatus::Enabled ? 'E' : 'D');
}

std::string ConnectionListenerBase::ToString() const
{
    return IsListening() ? fmt::format("[{}] Listening - {}", Kind(), LocalListenEndPoint())
                         : fmt::format("[{}] Not Listening", Kind());
}

void ConnectionListenerBase::AddListenerPacketHandlersToConnection(Connection& connection) const
{
    copyHandlersTo(connection);
    hub->Log.info("Appended connection specific packet handlers from listener '{}' to connection '{}'.", *this,
                  connection);
}

void ConnectionListenerBase::StartListening(const IPEndPoint& desiredLocalListenEndPoint, bool useRandomPortFailOver)
{
    if (IsListening())
        throw InvalidOperationException("Attempted to call StartListening when already listening.");
    // Opened without the lock, so `IsListening` does not block meanwhile. If `open` throws, the
    // state stays as it was.
    Opened opened = open(desiredLocalListenEndPoint, useRandomPortFailOver);
    const std::lock_guard lock(stateMutex);
    state = std::move(opened);
}

void ConnectionListenerBase::StopListening()
{
    std::unique_lock lock(stateMutex);
    // Taking the function out under the lock lets only one of several simultaneous callers close
    // the socket; the others find null. It runs unlocked, so whatever it triggers may still ask
    // for the listener's state.
    const auto close = std::exchange(state.close, nullptr);
    lock.unlock();
    if (close)
        close();
}

void ConnectionListenerBase::failToOpen(std::string_view port, const IPAddress& address) const
{
    const std::string text = fmt::format(
        "It was not possible to open {} on {}. This endPoint may not support listening or possibly try again using a different port.",
        port, address);
    hub->Log.error(text);
    // `std::current_exception` is null outside a handler, and the cause would then be lost.
    throw CommsSetupShutdownException(text, std::current_exception());
}

} // namespace PcLink
