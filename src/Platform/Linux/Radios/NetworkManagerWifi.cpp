#include "Platform/Linux/Radios/NetworkManagerWifi.h"

#include "Platform/Linux/Radios/WifiSettings.h"

#include <QPointer>

namespace Platform {

namespace {

using Status = WifiJoinResult::Status;

constexpr uint DeviceDisconnected = 30;
constexpr uint DeviceFailed = 120;

Status statusOfFailure(uint reason)
{
    enum { NoSecrets = 7, SupplicantDisconnect = 8, SupplicantConfig = 9, SupplicantTimeout = 11, SsidNotFound = 53 };
    switch (reason) {
    case NoSecrets:
    case SupplicantDisconnect: return Status::InvalidCredential;
    case SupplicantConfig: return Status::UnsupportedAuthenticationProtocol;
    case SupplicantTimeout: return Status::Timeout;
    case SsidNotFound: return Status::NetworkNotAvailable;
    default: return Status::UnspecifiedFailure;
    }
}

ServiceError errorOf(const BusReply& reply)
{
    return {EIO, reply.message.isEmpty() ? reply.error : reply.message};
}

WifiJoinResult refusalOf(const BusReply& reply)
{
    if (reply.reason() == "PermissionDenied")
        return {Status::AccessRevoked};
    // A key of an impossible length never reaches the air.
    if (reply.reason() == "InvalidProperty")
        return {Status::InvalidCredential};
    return {Status::UnspecifiedFailure, errorOf(reply)};
}

QString adapterOf(const BusObjects& objects)
{
    return objects.having(Nm::Wireless).value(0);
}

/// The strongest access point of each network that gives its name, strongest first.
std::vector<std::pair<QString, WifiNetwork>> networksOf(const BusObjects& objects)
{
    std::vector<std::pair<QString, WifiNetwork>> found;
    for (const QString& path : pathsOf(objects.properties(adapterOf(objects), Nm::Wireless).value("AccessPoints")))
        found.emplace_back(path, networkOf(objects.properties(path, Nm::AccessPoint)));
    std::ranges::stable_sort(found, std::greater(), [](const auto& point) { return point.second.rssi; });
    QStringList seen{""};
    std::erase_if(found, [&](const auto& point) { return (seen << point.second.ssid).count(point.second.ssid) > 1; });
    return found;
}

QString accessPointOf(const BusObjects& objects, const QString& ssid)
{
    for (const auto& [path, network] : networksOf(objects)) {
        if (network.ssid == ssid)
            return path;
    }
    return {};
}

struct StoredProfiles {
    BusReply reply; ///< Of the first that went unanswered.
    QMap<QString, Sections> byPath;
};

QCoro::Task<StoredProfiles> storedProfiles(BusService service, QStringList candidates, QString ssid)
{
    StoredProfiles stored;
    for (const QString& path : candidates) {
        const Nm::ProfileSettings settings = co_await Nm::settingsOf(service, path);
        // One that is not readable is not of concern, but one that went unanswered may be the network's.
        if (!settings.reply.answered())
            co_return StoredProfiles{settings.reply};
        if (settings.sections[Nm::WirelessType]["ssid"].toString() == ssid)
            stored.byPath.insert(path, settings.sections);
    }
    co_return stored;
}

void forget(const BusService& service, const QStringList& profiles)
{
    for (const QString& profile : profiles)
        service.call({profile, Nm::Profile, "Delete"});
}

} // namespace

NetworkManagerWifi::NetworkManagerWifi(NetworkManager& network, Clock& clock)
    : network(network), clock(clock), manager(network.service())
{
    manager.listen(Nm::Device, "StateChanged", this, SLOT(deviceStateChanged(uint, uint, uint, QDBusMessage)));
}

QCoro::Task<RadioState> NetworkManagerWifi::radioState()
{
    const BusObjects objects = co_await network.refresh();
    if (!objects.reply.ok())
        co_return RadioState::Error;
    if (adapterOf(objects).isEmpty())
        co_return RadioState::NotFound;
    const QVariantMap switches = objects.properties(Nm::ManagerPath, Nm::Manager);
    if (!switches["WirelessHardwareEnabled"].toBool())
        co_return RadioState::Disabled;
    co_return switches["WirelessEnabled"].toBool() ? RadioState::On : RadioState::Off;
}

QCoro::Task<RadioSwitch> NetworkManagerWifi::switchRadio(bool on)
{
    const QPointer self(this);
    auto switching = manager.set(Nm::ManagerPath, Nm::Manager, "WirelessEnabled", on);
    const BusReply reply = co_await switching;
    if (self && on && reply.ok()) {
        // A scan follows at once, and the adapter refuses it until it has come up.
        const std::function isUp = [](const BusObjects& now) {
            return now.properties(adapterOf(now), Nm::Device).value("State").toUInt() >= DeviceDisconnected;
        };
        co_await waitFor(isUp, 5s);
    }
    co_return switchOf(reply);
}

QCoro::Task<WifiScan> NetworkManagerWifi::scan()
{
    const QPointer self(this);
    WifiScan result;
    BusObjects objects = co_await network.refresh();
    const QString adapter = adapterOf(objects);
    BusReply reply = objects.reply;
    if (self && !adapter.isEmpty()) {
        const BusService::Call request{adapter, Nm::Wireless, "RequestScan", {QVariantMap()}};
        reply = co_await manager.call(request);
    }
    // An adapter that is busy declines, and what it saw last still stands.
    if (!reply.ok() && reply.reason() != "NotAllowed")
        result.error = errorOf(reply);
    else if (adapter.isEmpty())
        result.adapterFound = false;
    else if (self && reply.ok()) {
        const QVariant before = objects.properties(adapter, Nm::Wireless).value("LastScan");
        const std::function hasScanned = [=](const BusObjects& now) {
            return now.properties(adapter, Nm::Wireless).value("LastScan") != before;
        };
        const Reading after = co_await waitFor(hasScanned, 15s);
        if (after.done)
            objects = after.objects;
    }
    for (const auto& point : networksOf(objects))
        result.networks.push_back(point.second);
    co_return result;
}

QCoro::Task<WifiJoinResult> NetworkManagerWifi::join(WifiJoinRequest request)
{
    const QPointer self(this);
    const BusService service = manager;
    const BusObjects objects = co_await network.refresh();
    if (!objects.reply.ok())
        co_return refusalOf(objects.reply);
    const QString adapter = adapterOf(objects);
    const QString point = accessPointOf(objects, request.network.ssid);
    if (point.isEmpty())
        co_return WifiJoinResult{Status::NetworkNotAvailable};

    const QStringList candidates = objects.having(Nm::Profile);
    const StoredProfiles found = co_await storedProfiles(service, candidates, request.network.ssid);
    if (!found.reply.ok())
        co_return refusalOf(found.reply);
    const QMap<QString, Sections>& stored = found.byPath;
    const bool bringsKey = request.credential || request.pushButton;
    const QString reused = bringsKey ? QString() : stored.keys().value(0);
    if (!bringsKey && reused.isEmpty() && !request.network.isOpen())
        co_return WifiJoinResult{Status::InvalidCredential};
    Sections settings = stored.value(reused, profileFor(request, objects.properties(point, Nm::AccessPoint)));
    settings["connection"]["autoconnect"] = request.reconnectAutomatically;

    if (self)
        failures.clear();
    const BusReply started = co_await Nm::activate(service, reused, settings, adapter, point);
    // Unanswered, it may well be joining: that is no more decided than an outcome that nobody told.
    if (!started.answered())
        co_return WifiJoinResult{Status::Timeout};
    if (!self || !started.ok())
        co_return refusalOf(started);
    const QString active = pathOf(started.values.value(1));
    const std::optional<Status> status = co_await outcomeOf(active, adapter, request.pushButton ? 120s : 60s);
    // Without an answer the new profile may be the one that works, and the old ones may still be needed.
    if (!status)
        co_return WifiJoinResult{Status::Timeout};
    if (reused.isEmpty())
        forget(service, status == Status::Success ? stored.keys() : QStringList(pathOf(started.values.value(0))));
    co_return WifiJoinResult{*status};
}

void NetworkManagerWifi::deviceStateChanged(uint state, uint, uint reason, const QDBusMessage& message)
{
    if (state == DeviceFailed)
        failures[message.path()] = reason;
}

QCoro::Task<NetworkManagerWifi::Reading> NetworkManagerWifi::waitFor(std::function<bool(const BusObjects&)> done,
                                                                     std::chrono::seconds limit)
{
    const QPointer self(this);
    const Uptime deadline = clock.now() + limit;
    Reading reading;
    bool waiting = true;
    while (waiting) {
        reading.objects = co_await network.refresh();
        reading.done = reading.objects.reply.ok() && done(reading.objects);
        waiting = !reading.done && self && clock.now() < deadline;
        if (waiting)
            waiting = co_await clock.delay(250ms, this);
    }
    co_return reading;
}

QCoro::Task<std::optional<Status>> NetworkManagerWifi::outcomeOf(QString activeConnection, QString adapter,
                                                                 std::chrono::seconds limit)
{
    const QPointer self(this);
    const auto stateIn = [=](const BusObjects& now) {
        return now.properties(activeConnection, Nm::Active).value("State", 0);
    };
    const std::function hasSettled = [=](const BusObjects& now) {
        return !now.byPath.contains(activeConnection) || stateIn(now).toUInt() > Nm::Activating;
    };
    const Reading settled = co_await waitFor(hasSettled, limit);
    if (!settled.objects.reply.ok())
        co_return std::nullopt;
    if (!self || !settled.done)
        co_return Status::Timeout;
    co_return stateIn(settled.objects).toUInt() == Nm::Activated ? Status::Success
                                                                 : statusOfFailure(failures.value(adapter));
}

QCoro::Task<> NetworkManagerWifi::disconnectAdapter()
{
    const BusService service = manager;
    // Asked for while the service restarts, it is done once the service answers.
    const std::function anyAnswer = [](const BusObjects&) { return true; };
    const Reading found = co_await waitFor(anyAnswer, 10s);
    if (const QString adapter = adapterOf(found.objects); found.done && !adapter.isEmpty())
        service.call({adapter, Nm::Device, "Disconnect"});
}

} // namespace Platform
