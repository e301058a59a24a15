/*
 * Ties a link host's lifetime to the pointer that `Create` returns, and runs the work that
 * concerns all its connections. Letting the last outer copy go leads to `Shutdown`, which takes
 * the parts down in a fixed order. Global packet handlers are looked up by packet type, while the
 * close and establish handlers are kept in lists of their own.
 */
#include "PcLink/Messaging/LinkHub.h"

#include "PcLink/Messaging/Connections/PacketReceiver.h"
#include "PcLink/Messaging/Connections/TCP/TCPConnection.h"

namespace PcLink {

// `Settings` and `Host` are declared ahead of the members whose initialisers read them, such as
// `Serializers` and `DOSProtection`. Moving them down in the class would let those read
// unconstructed objects.
LinkHub::LinkHub(std::shared_ptr<const HostServices> host, LinkSettings settings)
    : Settings(std::move(settings)), Host(std::move(host))
{
}

std::shared_ptr<LinkHub> LinkHub::Create(std::shared_ptr<const HostServices> host, LinkSettings settings)
{
    // Connections and listeners share the inner pointer, and the hub holds them in turn until it shuts down.
    std::shared_ptr<LinkHub> inner(new LinkHub(std::move(host), std::move(settings)));
    // This makes a second, separate count of owners. `shared_from_this` still follows `inner`,
    // which was made first, so such copies keep the memory but do not delay the shutdown. The
    // deleter must call `Shutdown` before it drops `inner`, since that may be the last reference.
    return {inner.get(), [inner](LinkHub*) mutable {
                inner->Shutdown();
                inner.reset();
            }};
}

void LinkHub::Shutdown(Milliseconds threadShutdownTimeoutMS)
{
    Log.trace("Link shutdown initiated.");
    commsShutdown = true;
    CommsThreadPool.BeginShutdown();
    Log.guard([&] { Discovery.DisableDiscoverable(); });
    // Listeners stop before the connections are closed; in the opposite order a peer could still
    // be accepted after the closing pass.
    Log.guard([&] { Listeners.StopListening(); });
    Log.guard([&] { KeepAlive.Stop(threadShutdownTimeoutMS); });
    Log.guard([&] { Connections.CloseAllConnections(); });
    Log.guard([&] { Datagrams.CloseSenders(); });
    Log.guard(OnCommsShutdown);
    // The timeout is handed to three waits in turn and is not a total: with the default of 1 s
    // they can take about 3 s together.
    SocketThreads.WaitForAll(threadShutdownTimeoutMS);
    CommsThreadPool.EndShutdown(threadShutdownTimeoutMS);
    // Lowered last, so `IsShuttingDown` stays true during all the waits and the hub can then be
    // used again.
    commsShutdown = false;
    Log.info("Link has shutdown");
}

void LinkHub::SendObject(const std::string& packetType, std::string_view destinationIPAddress, int destinationPort,
                         const Payload& payload)
{
    TCPConnection::GetConnection(*this, ConnectionInfo(destinationIPAddress, destinationPort))
        ->SendObject(packetType, payload);
}

void LinkHub::AppendGlobalConnectionCloseHandler(const ConnectionShutdownDelegate& handler)
{
    closeHandlers.Append(handler);
    // `+= 1` on an atomic yields the new value, so simultaneous callers each log a different
    // count.
    Log.info("Added globalConnectionShutdownDelegates. {}", closeHandlerCount += 1);
}

void LinkHub::RemoveGlobalConnectionCloseHandler(const ConnectionShutdownDelegate& handler)
{
    closeHandlers.Remove(handler);
    Log.info("Removed globalConnectionShutdownDelegates. {}", closeHandlerCount -= 1);
}

void LinkHub::AppendGlobalConnectionEstablishHandler(const ConnectionEstablishDelegate& handler, bool runSynchronously)
{
    (runSynchronously ? syncEstablishHandlers : asyncEstablishHandlers).Append(handler);
    Log.info("Added globalConnectionEstablishDelegates. {}", establishHandlerCount += 1);
}

void LinkHub::RemoveGlobalConnectionEstablishHandler(const ConnectionEstablishDelegate& handler)
{
    // The caller does not say how the handler was registered, so both lists are tried.
    syncEstablishHandlers.Remove(handler);
    asyncEstablishHandlers.Remove(handler);
    Log.info("Removed globalConnectionEstablishDelegates. {}", establishHandlerCount -= 1);
}

void LinkHub::TriggerGlobalPacketHandlers(const PacketHeader& header, Connection& connection, const std::any& object,
                                          bool ignoreUnknownPacketTypeOverride)
{
    const std::string& type = header.PacketType();
    const auto handlers = globalHandlers.GetPacketHandlerWrappers(type);
    if (!handlers.empty()) {
        Log.trace(" ... passing completed data packet of type '{}' to {} selected global handlers.", type,
                  handlers.size());
        runHandlers(handlers, header, connection, object);
        Log.trace(" ... all handlers for packet of type '{}' completed.", type);
    } else if (!Settings.IgnoreUnknownPacketTypes && !ignoreUnknownPacketTypeOverride && !isReservedPacketType(type)) {
        const std::string text = fmt::format(
            "The received packet type '{}' has no configured handler and the link is not set to ignore unknown packet types. Set LinkHub.IgnoreUnknownPacketTypes=true to prevent this error.",
            type);
        Log.warn(text);
        // The exception is built for the log and not thrown, so the caller carries on after an
        // unknown packet type. Reserved types get here without any report.
        Log.LogException(UnexpectedPacketTypeException(text));
    }
}

} // namespace PcLink
