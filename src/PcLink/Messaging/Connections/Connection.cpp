/*
 * Carries a connection through its life: construction, registration, establishing, sends and
 * requests, and the close. Its state lies in `info`, which is read as a copy under infoMutex and,
 * after construction, changed through editInfo. One caller does the establishing while others wait
 * on the handshake object. Failures while establishing or testing the link end in CloseConnection,
 * which wakes those waiters and then runs the shutdown handlers.
 */
#include "PcLink/Messaging/Connections/Connection.h"

#include "PcLink/Messaging/Connections/Handshake.h"
#include "PcLink/Messaging/Connections/PacketReceiver.h"
#include "PcLink/Messaging/Connections/PacketSender.h"
#include "PcLink/Messaging/LinkHub.h"

namespace PcLink {
namespace {

void requireDifferentTypes(const std::string& type, const std::string& returnType)
{
    if (type == returnType)
        throw ArgumentException(
            "The provided sendingPacketTypeStr and expectedReturnPacketTypeStr parameters must be different.");
}

} // namespace

// Admits only options that leave the bytes as they are. The first that does not fit is reported:
// `attempt` opens the message and `parameter` names the argument at fault.
void requireUnmanagedOptions(const SendReceiveOptions& options, const char* parameter, std::string_view attempt)
{
    const auto refuse = [&](std::string_view fault) {
        throw ArgumentException(
            fmt::format(
                "{} when the provided send receive options {} Please provide compatible send receive options in order to successfully instantiate this unmanaged connection.",
                attempt, fault),
            parameter);
    };
    if (options.ReceiveConfirmationRequired())
        refuse("specified the ReceiveConfirmationRequired option.");
    if (!options.HasNullSerializer())
        refuse("serialiser was not NullSerializer.");
    if (!options.DataProcessors().empty())
        refuse("contains data processors. Data processors may not be used with unmanaged connections.");
}

// The hub must already be owned by a shared_ptr, as the connection takes a share in it. The
// sender, receiver and handshake get a reference to a connection that is still being built.
// Members are initialised in the order of their declaration in the class, not of this list.
Connection::Connection(LinkHub& hub, ConnectionInfo connectionInfo, const OptionsOrDefault& defaultSendReceiveOptions)
    : PacketHandlerTable(Level::Connection, hub.Log),
      ConnectionDefaultSendReceiveOptions(defaultSendReceiveOptions.value_or(hub.DefaultSendReceiveOptions)),
      hub(hub.shared_from_this()), sender(std::make_unique<PacketSender>(*this)),
      receiver(std::make_unique<PacketReceiver>(*this)), info(std::move(connectionInfo)), created(hub.Host.uptime()),
      handshake(std::make_unique<Handshake>(*this))
{
    // A refusal leaves through the constructor, before Register can list the connection.
    if (!info.ProtocolEnabled())
        requireUnmanagedOptions(ConnectionDefaultSendReceiveOptions, "defaultSendReceiveOptions");
    info.ResetConnectionInfo();
    info.ConnectionCreationTime = hub.Host.localTime();
    // Uptime, like `created`, so that the two can be compared with later uptimes;
    // ConnectionCreationTime is local time and does not mix with them.
    info.LastTrafficTime = created;
}

// Defined here, where PacketSender, PacketReceiver and Handshake are complete types, as the
// unique_ptrs to them need.
Connection::~Connection() = default;

// A step of its own after construction, because shared_from_this works only once a shared_ptr owns
// the object. The listener's handlers go on first, so that they are in place when others can find
// the connection in the registry. A listener that is already gone is skipped.
void Connection::Register()
{
    if (const auto listener = Info().ConnectionListener.lock())
        listener->AddListenerPacketHandlersToConnection(*this);
    hub->Connections.AddNewConnection(*this);
}

// The copy is consistent in itself but ages at once; code that acts after a slow step has to ask
// again, as SendNullPacket does with State.
ConnectionInfo Connection::Info() const
{
    const std::lock_guard lock(infoMutex);
    return info;
}

ConnectionState Connection::State() const
{
    const std::lock_guard lock(infoMutex);
    return info.ConnectionState;
}

void Connection::UpdateLastTrafficTime()
{
    editInfo([now = hub->Host.uptime()](ConnectionInfo& info) { info.LastTrafficTime = now; });
}

void Connection::MoveToLocalEndPoint(const IPEndPoint& local)
{
    // The registry is told while `info` still holds the old local end point; after the edit that
    // address could no longer be read from the connection.
    hub->Connections.UpdateConnectionReferenceByEndPoint(*this, Info().RemoteEndPoint, local);
    editInfo([&](ConnectionInfo& info) { info.LocalEndPoint = local; });
}

StreamTools::WriteAllowance Connection::AllowanceFor(double maxSendTimePerKB) const
{
    return {hub->Settings.SendBufferSizeBytes, maxSendTimePerKB, hub->Settings.MinSendTimeoutMS};
}

// Closes before it reports, whatever went wrong. A system_error becomes a ConnectionSetupException
// that carries the original; anything else goes on unchanged. This also covers a caller that
// merely waited for another thread: if its wait times out, it closes the connection for both.
void Connection::EstablishConnection()
{
    try {
        establish();
    } catch (const std::system_error& failure) {
        CloseConnection(true, CloseLocation::SocketWhileEstablishing);
        throw ConnectionSetupException(failure.what(), std::current_exception());
    } catch (...) {
        CloseConnection(true, CloseLocation::EstablishFailed);
        throw;
    }
}

void Connection::establish()
{
    // The state is read and moved on within one edit, so that of several callers one finds
    // Undefined and does the work. The others act on the state they found: return, throw or wait.
    const ConnectionState before = editInfo([](ConnectionInfo& info) {
        const ConnectionState state = info.ConnectionState;
        if (state == ConnectionState::Undefined)
            info.NoteStartConnectionEstablish();
        return state;
    });
    if (before == ConnectionState::Established)
        return;
    if (before == ConnectionState::Shutdown)
        throw ConnectionSetupException(
            "Attempting to re-establish a closed connection. Please create a new connection instead.");
    if (before == ConnectionState::Establishing) {
        hub->Log.trace("Waiting for connection with {} to be established.", *this);
        if (!WaitForConnectionEstablish(hub->Settings.ConnectionEstablishTimeoutMS))
            throw ConnectionSetupException("Timeout waiting for connection to be successfully established.");
        return;
    }

    hub->Log.trace("Establishing new connection with {}", *this);
    EstablishConnectionSpecific();
    // The connection may have been closed while the handshake ran. Without the check inside this
    // edit, completing would turn a connection that is shut down back into an established one.
    editInfo([now = hub->Host.localTime()](ConnectionInfo& info) {
        if (info.ConnectionState == ConnectionState::Shutdown)
            throw ConnectionSetupException(
                "Connection was closed immediately after handshake. This can occur if a different thread used and subsequently closed this connection.");
        info.NoteCompleteConnectionEstablish(now);
    });
    // Connections without an identifier all carry Empty, and would meet under that one key.
    if (Info().NetworkIdentifier != ShortGuid::Empty)
        hub->Connections.AddConnectionReferenceByIdentifier(*this);
    hub->Log.trace(" ... connection successfully established with {}", *this);
}

// False means that the time ran out. A connection already shut down throws instead, since waiting
// could bring nothing. One that closes during the wait does not hold the caller for the full time,
// because CloseConnection settles the same handshake.
bool Connection::WaitForConnectionEstablish(Milliseconds waitTimeoutMS)
{
    if (State() == ConnectionState::Established)
        return true;
    hub->Log.trace("Waiting for new connection to be successfully established before continuing with {}", *this);
    if (State() == ConnectionState::Shutdown)
        throw ConnectionShutdownException(
            "Attempted to wait for connection establish on a connection that is already shutdown.");
    return handshake->WaitUntilSettled(waitTimeoutMS);
}

void Connection::ConnectionHandshake()
{
    handshake->Run();
    TriggerConnectionEstablishDelegates();
}

void Connection::EstablishWithoutHandshake()
{
    // The synchronous handlers finish before the waiting threads are let go. Without the Settle,
    // those threads would stay in WaitForConnectionEstablish until their timeout or a close.
    TriggerConnectionEstablishDelegates();
    handshake->Settle();
}

// Asynchronous handlers are queued first, then the synchronous ones run on this thread. The queued
// item holds a shared_ptr, so the connection outlives the wait in the pool, and its exceptions go
// to the log. The synchronous call has no such guard here, so what it throws reaches the code that
// is establishing.
void Connection::TriggerConnectionEstablishDelegates()
{
    if (!hub->asyncEstablishHandlers.empty()) {
        hub->CommsThreadPool.EnqueueItem(QueueItemPriority::Normal, [self = shared_from_this()] {
            self->hub->Log.guard([&] { self->hub->asyncEstablishHandlers(*self); });
        });
    }
    hub->syncEstablishHandlers(*this);
}

// Options that are given replace the connection's defaults as a whole; the two are not merged.
std::int64_t Connection::SendObject(const std::string& sendingPacketType, const Payload& payload,
                                    const OptionsOrDefault& options)
{
    return sender->SendPacket(
        Packet(*hub, sendingPacketType, payload, options ? *options : ConnectionDefaultSendReceiveOptions));
}

std::int64_t Connection::SendObject(const std::string& sendingPacketType, const Packet& packet)
{
    packet.RequireType(sendingPacketType);
    return sender->SendPacket(packet);
}

// The bytes take the ordinary path under a reserved type, with the connection's default options.
// The constructor has made sure that on such a connection these neither serialise nor process
// anything.
void Connection::SendUnmanagedBytes(const Bytes& bytes)
{
    if (Info().ProtocolEnabled())
        throw CommunicationException(
            "Attempted to send unmanaged bytes on a managed connection. This method should only be used on connections which have the ApplicationLayerProtocol disabled.");
    SendObject(ReservedPacketType::Unmanaged, bytes);
}

Packet Connection::requestFor(const std::string& type, const std::string& returnType, const Payload& payload,
                              const OptionsOrDefault& options) const
{
    requireDifferentTypes(type, returnType);
    return {*hub, type, payload, options ? *options : ConnectionDefaultSendReceiveOptions, returnType};
}

// The packet is ready made, so the options have no part in it; only its type is checked against
// the one the caller names.
Packet Connection::requestFor(const std::string& type, const std::string& returnType, const Packet& packet,
                              const OptionsOrDefault&)
{
    requireDifferentTypes(type, returnType);
    packet.RequireType(type);
    return packet;
}

// Sends a request and blocks until one of three things happens: the handler fills `reply`, the
// connection closes, or the time runs out. The callback holds its own share of `reply`, so the
// outcome stays valid for as long as the callback exists.
std::any Connection::awaitReply(const Packet& request, const std::string& returnType, const PacketHandler& handler,
                                const std::shared_ptr<Outcome<std::any>>& reply, Milliseconds timeout,
                                const Exchange& exchange)
{
    // The watch must stand before the request goes out, since a fast peer can answer before
    // SendPacket returns.
    const ReplyWatch watch(*this, returnType, handler, exchange.receiveOptions,
                           [reply](Connection&, int) { reply->Set({}); });
    const std::int64_t sequenceNumber = sender->SendPacket(request);
    // Handed over before the wait, so the caller has the number even when the wait ends in an
    // exception.
    if (exchange.sentPacketSequenceNumber)
        *exchange.sentPacketSequenceNumber = sequenceNumber;

    // Two levels of emptiness: no value at all is a timeout, while an empty std::any is what the
    // watch sets when the connection closes. The time starts after the send, so a slow send does
    // not use it up.
    std::optional<std::any> returned = reply->Wait(timeout);
    if (!returned)
        throw ExpectedReturnTimeoutException(fmt::format(
            "Timeout occurred after {}ms waiting for response packet of type '{}'.", timeout.count(), returnType));
    if (!returned->has_value())
        throw ConnectionShutdownException("Remote end closed connection before data was successfully returned.");
    return std::move(*returned);
}

bool Connection::ConnectionAlive(std::optional<Milliseconds> aliveRespondTimeoutMS, Milliseconds* responseTime)
{
    // Set first, so that each path without a measured answer leaves the maximum behind.
    if (responseTime)
        *responseTime = Milliseconds::max();
    const ConnectionInfo now = Info();
    if (!now.ProtocolEnabled())
        return false;
    // A TCP connection that is not Established is judged by its age, not by a test. With a limit
    // of 10000 ms, one made 4000 ms ago counts as alive, and one made 12000 ms ago is closed and
    // gives false.
    if (now.ConnectionType == ConnectionType::TCP && now.ConnectionState != ConnectionState::Established) {
        const bool overdue = hub->Host.uptime() - created > hub->Settings.ConnectionEstablishTimeoutMS;
        if (overdue)
            CloseConnection(false, CloseLocation::NeverEstablished);
        return !overdue;
    }

    try {
        const Stopwatch stopwatch;
        const SendReceiveOptions& internal = hub->InternalFixedSendReceiveOptions;
        // The hub's fixed options are used both ways, so the connection's own defaults have no
        // influence on the test.
        SendReceiveObject<Bytes>(ReservedPacketType::AliveTestRequest, ReservedPacketType::AliveTestReply,
                                 aliveRespondTimeoutMS.value_or(hub->Settings.ConnectionAliveTestTimeoutMS), Bytes(),
                                 {internal, internal});
        const Milliseconds elapsed(static_cast<std::int64_t>(stopwatch.ElapsedMilliseconds()));
        if (responseTime)
            *responseTime = elapsed;
        hub->Log.trace("ConnectionAliveTest success, response in {}ms.", elapsed.count());
        return true;
    } catch (const std::exception&) {
        // Any exception counts as a dead link, a late reply as much as a failed send.
        CloseConnection(true, CloseLocation::AliveTestFailed);
        return false;
    }
}

void Connection::SendNullPacket()
{
    const ConnectionInfo now = Info();
    if (now.ConnectionType == ConnectionType::UDP)
        return;
    if (!now.ProtocolEnabled())
        return hub->Log.trace("Ignoring null packet send to {} as the application layer protocol is disabled.", now);
    try {
        if (now.ConnectionState == ConnectionState::Established)
            sender->SendNullPacket();
        // Asked anew rather than taken from `now`, because the connection can be shut down during
        // the send.
        if (State() == ConnectionState::Shutdown)
            CloseConnection(false, CloseLocation::FoundShutDown);
    } catch (const std::exception&) {
        CloseConnection(true, CloseLocation::NullPacketFailed);
    }
}

// These handlers run from CloseConnection, before the hub's global ones.
void Connection::AppendShutdownHandler(const ConnectionShutdownDelegate& handlerToAppend)
{
    shutdownHandlers.Append(handlerToAppend);
    hub->Log.debug("Added a connection specific shutdown delegate to connection with {}", *this);
}

void Connection::RemoveShutdownHandler(const ConnectionShutdownDelegate& handlerToRemove)
{
    shutdownHandlers.Remove(handlerToRemove);
    hub->Log.debug("Removed ConnectionSpecificShutdownDelegate to connection with {}", *this);
    hub->Log.info("{} remain for ConnectionSpecificShutdownDelegate with {}",
                  shutdownHandlers.empty() ? "No handlers" : "Handlers", *this);
}

// May be called repeatedly, and from handlers of failures: exceptions from the steps inside the
// try are logged and not passed on, so a caller such as EstablishConnection can still throw its
// own. The connection must be owned by a shared_ptr, or shared_from_this throws before anything is
// closed.
void Connection::CloseConnection(bool closeDueToError, CloseLocation logLocation)
{
    const auto keepAlive = shared_from_this(); // The registry's may be the only other reference.
    const int code = static_cast<int>(logLocation);
    const std::string_view cause = closeDueToError ? " due to error" : "";
    try {
        hub->Log.debug("Closing connection with {}{} from [{}].", *this, cause, code);
        // Shutdown is noted before the waiters are woken, so that whoever looks at the state after
        // waking finds it, and a thread still establishing fails at its last check.
        editInfo([](ConnectionInfo& info) { info.NoteConnectionShutdown(); });
        handshake->Settle(closeDueToError ? fmt::format("Connection was closed during setup from [{}].", code) : "");
        receiver->StopWaiting();
        CloseConnectionSpecific();
        // The handlers depend on the registry's answer, not on this call alone, which keeps a
        // repeated close from running them again. They come last, when the connection is closed
        // and off the list.
        if (hub->Connections.RemoveConnectionReference(*this))
            triggerShutdownDelegates();
    } catch (const std::exception& failure) {
        hub->Log.LogException(
            failure, fmt::format("Error closing connection with {}. Close called from {}{}.", *this, code, cause));
    }
}

void Connection::triggerShutdownDelegates()
{
    // Each list has its own guard, so an exception from the connection's handlers does not keep
    // the global ones from running. The peer count is read anew for each list, after this
    // connection has been removed.
    const auto trigger = [this](const DelegateList<ConnectionShutdownDelegate>& handlers, std::string_view kind,
                                std::string_view failedKind) {
        if (handlers.empty())
            return;
        hub->Log.debug("Triggered {} shutdown delegates with {}", kind, *this);
        hub->Log.guard(
            [&] { handlers(*this, hub->Connections.PeerCount()); },
            fmt::format(
                "Error while executing {} shutdown delegates for {}. Ensure any shutdown exceptions are caught in your own code.",
                failedKind, *this));
    };
    trigger(shutdownHandlers, "connection specific", "connection specific");
    trigger(hub->closeHandlers, "global", "global connection");
}

} // namespace PcLink
