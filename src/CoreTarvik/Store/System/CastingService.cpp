#include "CoreTarvik/Store/System/CastingService.h"

#include "Base/Log.h"
#include "CoreTarvik/Store/System/RadioService.h"
#include "Utilities/Text/Aapp.h"
#include "Utilities/Text/EnumNames.h"

#include <QPointer>

namespace {

using Platform::CastingConnection;
using Platform::DeviceWatcher;
using State = CastingConnection::State;

constexpr Base::Logger Log{"CastingService"};

void logEntry(const char* event, const CastingDisplay& entry)
{
    const QString connected = entry.IsConnected ? Utilities::formatValue(*entry.IsConnected) : QString();
    Log.debug(Utilities::format("{0} {1} {2} {3}", event, entry.Name(), connected, entry.IsNotConnected()));
}

bool isCasting(State state)
{
    return state == State::Connected || state == State::Rendering;
}

} // namespace

CastingService::CastingService(Platform::Casting& casting, const RadioService& wifi, DisplayRequests& display)
    : casting(casting), wifi(wifi), display(display)
{
}

QString CastingService::MiraStatus() const
{
    return status.value_or(Aapp::Translate("Not connected"));
}

void CastingService::StartRemoteDisplayWatcher()
{
    if (!wifi.isEnabled())
        return;
    if (watcher)
        return Log.debug("mira watcher already running");
    Log.debug("Starting mira watcher, {0}", connection ? Utilities::enumName(connection->state()) : QString());
    setMiraInfo(Aapp::Translate("Preparing to scan for Remote Display devices"));
    clearReceivers();

    watcher = casting.watch().release();
    watcher->setParent(this);
    connect(watcher, &DeviceWatcher::added, this, &CastingService::receiverAdded);
    connect(watcher, &DeviceWatcher::updated, this, &CastingService::receiverUpdated);
    connect(watcher, &DeviceWatcher::removed, this, &CastingService::receiverRemoved);
    connect(watcher, &DeviceWatcher::enumerationCompleted, this, [this] {
        if (wifi.isEnabled())
            setMiraInfo(
                Aapp::Translate("{0} devices found. Search completed. Watching for updates...", receivers.size()));
    });
    // In the watcher's own name, so that it outlasts the disconnection of the others.
    connect(watcher, &DeviceWatcher::stopped, watcher, [this](bool aborted) { watcherStopped(aborted); });
    setMiraInfo(Aapp::Translate("Scanning for Remote Display devices"));
}

void CastingService::StopRemoteDisplayWatcher()
{
    if (!watcher)
        return Log.debug("Don't need to stop watcher, its null");
    Log.debug("Shutting down mira watcher");
    watcher->disconnect(this);
    watcher->stop();
}

void CastingService::watcherStopped(bool aborted)
{
    if (aborted)
        setMiraInfo(Aapp::Translate("{0} devices found. Watcher aborted.", receivers.size()));
    std::exchange(watcher, nullptr)->deleteLater();
    std::erase_if(receivers, [this](const auto& entry) { return !wifi.isEnabled() || !isConnectionTo(entry->Device); });
    emit listChanged();
    if (receivers.empty())
        display.set(DisplayRequests::Reason::Casting, false);
}

void CastingService::receiverAdded(const Platform::Device& device)
{
    const auto entry = std::make_shared<CastingDisplay>(CastingDisplay{device});
    if (isConnectionTo(device))
        entry->IsConnected = isCasting(connection->state()) ? std::optional(true) : std::nullopt;
    receivers.push_back(entry);
    logEntry("loaded", *entry);
    emit listChanged();
}

void CastingService::receiverUpdated(const Platform::Device& device)
{
    const CastingDisplay::Ptr entry = find(device.id);
    if (!entry)
        return;
    update(entry->Device, device);
    mark(entry, isConnectionTo(device));
    setMiraInfo(Aapp::Translate("Device details updated."));
    logEntry("updated", *entry);
}

void CastingService::receiverRemoved(const QString& id)
{
    if (const CastingDisplay::Ptr entry = find(id)) {
        std::erase(receivers, entry);
        logEntry("removed", *entry);
        emit listChanged();
    }
    setMiraInfo(Aapp::Translate("Device removed, {0} devices found.", receivers.size()));
}

QCoro::Task<> CastingService::StartCasting(CastingDisplay::Ptr castee)
{
    setMiraInfo(Aapp::Translate("Connecting"));
    if (watcher)
        watcher->stop();
    const Connection made = casting.createConnection(castee->Device);
    adopt(made);

    starting = true;
    const QPointer alive(this);
    const CastingConnection::Result result = co_await made->start();
    Log.info("Connection to {0} resulted in {1}", castee->Name(), Utilities::enumName(result));
    if (!alive || connection != made)
        co_return;
    starting = false;
    display.set(DisplayRequests::Reason::Casting, true);
}

QCoro::Task<> CastingService::StopCasting(CastingDisplay::Ptr castee)
{
    const QPointer alive(this);
    const Connection ending = connection;
    if (ending)
        co_await ending->stop();
    if (alive)
        mark(castee, false);
}

void CastingService::adopt(Connection made)
{
    if (connection)
        connection->disconnect(this);
    connection = std::move(made);
    starting = false;
    if (!connection)
        return;
    // Queued, because a report can end the connection that makes it. One that arrives after that end is dropped.
    const std::weak_ptr reporter = connection;
    const auto isCurrent = [this, reporter] { return connection && reporter.lock() == connection; };
    connect(
        connection.get(), &CastingConnection::stateChanged, this,
        [this, isCurrent] {
            if (isCurrent())
                Connection_StateChanged();
        },
        Qt::QueuedConnection);
    connect(
        connection.get(), &CastingConnection::errorOccurred, this,
        [this, isCurrent](const QString& message) {
            if (isCurrent())
                Connection_ErrorOccurred(message);
        },
        Qt::QueuedConnection);
}

void CastingService::Connection_StateChanged()
{
    const Platform::Device receiver = connection->receiver();
    Log.debug("{0} state changed to {1}", receiver.name, Utilities::enumName(connection->state()));
    switch (connection->state()) {
    case State::Connected:
    case State::Rendering:
        update(status, Aapp::Translate("Connected to {0}", receiver.name));
        setMiraInfo({});
        return mark(find(receiver.id), true);
    case State::Connecting: setMiraInfo(Aapp::Translate("Connecting")); return mark(find(receiver.id), std::nullopt);
    case State::Disconnecting:
        setMiraInfo(Aapp::Translate("Disconnecting from {0}. Please wait up to two minutes if connection was lost.",
                                    receiver.name));
        for (const CastingDisplay::Ptr& entry : std::vector(receivers))
            mark(entry, std::nullopt);
        return;
    case State::Disconnected:
        if (starting)
            return Log.debug("Ignoring disconnected state because I believe it is bunk");
        update(status, Aapp::Translate("No Remote Display"));
        setMiraInfo(Aapp::Translate("Disconnected from {0}", receiver.name));
        mark(find(receiver.id), false);
        return MiraCleanup();
    }
}

void CastingService::Connection_ErrorOccurred(const QString& message)
{
    Log.warn("Connection error {0} {1}", connection->receiver().name, message);
    Log.warn("Casting Error: {0}", message);
    setMiraInfo(Aapp::Translate("Casting Error: {0}", message));
}

void CastingService::MiraCleanup()
{
    Log.debug("Cleaning up");
    display.set(DisplayRequests::Reason::Casting, false);
    adopt(nullptr);
    StopRemoteDisplayWatcher();
    StartRemoteDisplayWatcher();
}

QCoro::Task<> CastingService::takeDown()
{
    const QPointer alive(this);
    if (connection && isCasting(connection->state())) {
        const CastingDisplay::Ptr castee = find(connection->receiver().id);
        co_await StopCasting(castee);
    }
    if (!alive)
        co_return;
    update(status, QString());
    setMiraInfo(Aapp::Translate("No Miracast without Wifi"));
    MiraCleanup();
    clearReceivers();
}

CastingDisplay::Ptr CastingService::find(const QString& id) const
{
    const auto entry = std::ranges::find_if(receivers, [&](const auto& each) { return each->Device.id == id; });
    return entry == receivers.end() ? nullptr : *entry;
}

bool CastingService::isConnectionTo(const Platform::Device& device) const
{
    return connection && connection->receiver().id == device.id;
}

void CastingService::mark(const CastingDisplay::Ptr& receiver, std::optional<bool> connected)
{
    if (receiver)
        update(receiver->IsConnected, connected);
}

void CastingService::clearReceivers()
{
    receivers.clear();
    emit listChanged();
}
