#include "Platform/Linux/Radios/NetworkManager.h"

#include "Base/Log.h"

#include <QHostAddress>
#include <QPointer>

namespace Platform {

namespace {

constexpr Base::Logger Log{"NetworkManager"};

QVariantMap firstAddress(const QVariant& addressData)
{
    return qdbus_cast<QList<QVariantMap>>(addressData).value(0);
}

Connectivity connectivityOf(const BusObjects& objects)
{
    enum { Portal = 2, Full = 4 };
    const uint reach = objects.properties(Nm::ManagerPath, Nm::Manager).value("Connectivity").toUInt();
    if (reach == Full)
        return Connectivity::InternetAccess;
    return reach == Portal ? Connectivity::ConstrainedInternetAccess : Connectivity::LocalAccess;
}

bool isLink(const QVariantMap& active)
{
    const QString type = active["Type"].toString();
    return active["State"].toUInt() == Nm::Activated && (type == Nm::WiredType || type == Nm::WirelessType);
}

std::vector<ConnectionProfile> linksOf(const BusObjects& objects)
{
    std::vector<ConnectionProfile> links;
    for (const QString& path : objects.having(Nm::Active)) {
        const QVariantMap active = objects.properties(path, Nm::Active);
        if (!isLink(active))
            continue;
        const bool carriesRoute = active["Default"].toBool();
        const QVariantMap ip = objects.properties(pathOf(active["Ip4Config"]), Nm::Ip4Config);
        ConnectionProfile link{.name = active["Id"].toString(),
                               .address = firstAddress(ip["AddressData"]).value("address").toString(),
                               .connectivity = carriesRoute ? connectivityOf(objects) : Connectivity::LocalAccess};
        if (active["Type"].toString() == Nm::WirelessType) {
            const QVariantMap point = objects.properties(pathOf(active["SpecificObject"]), Nm::AccessPoint);
            link.name = link.ssid = point.value("Ssid", link.name).toString();
        }
        links.insert(carriesRoute ? links.begin() : links.end(), link);
    }
    return links;
}

/// Every address of every link, of both families. Those of the link that carries the default route come first.
QStringList addressesOf(const BusObjects& objects)
{
    QStringList addresses;
    for (const QString& path : objects.having(Nm::Active)) {
        const QVariantMap active = objects.properties(path, Nm::Active);
        if (!isLink(active))
            continue;
        QStringList own;
        for (const auto& [property, family] : {std::pair{"Ip4Config", Nm::Ip4Config}, {"Ip6Config", Nm::Ip6Config}}) {
            const QVariantMap ip = objects.properties(pathOf(active[property]), family);
            for (const QVariantMap& entry : qdbus_cast<QList<QVariantMap>>(ip["AddressData"]))
                own << entry["address"].toString();
        }
        addresses = active["Default"].toBool() ? own + addresses : addresses + own;
    }
    return addresses;
}

/// None when the typed addresses are not valid.
std::optional<QVariantMap> addressingOf(const WiredSetup& setup)
{
    if (setup.dhcp)
        return QVariantMap{{"method", "auto"}};
    const auto isAddress = [](const QString& text) {
        return QHostAddress(text).protocol() == QHostAddress::IPv4Protocol;
    };
    const int prefix = QHostAddress::parseSubnet(setup.address + '/' + setup.subnetMask).second;
    if (!isAddress(setup.address) || prefix <= 0 || !(setup.gateway.isEmpty() || isAddress(setup.gateway)))
        return std::nullopt;
    const QList<QVariantMap> addresses{{{"address", setup.address}, {"prefix", uint(prefix)}}};
    QVariantMap addressing{{"method", "manual"}, {"address-data", QVariant::fromValue(addresses)}};
    if (!setup.gateway.isEmpty() && setup.gateway != "0.0.0.0")
        addressing["gateway"] = setup.gateway;
    return addressing;
}

bool isSameAddressing(const QVariantMap& a, const QVariantMap& b)
{
    return a["method"] == b["method"] && a["gateway"] == b["gateway"] &&
           firstAddress(a["address-data"]) == firstAddress(b["address-data"]);
}

/// Empty when the device has none.
QString profileOf(const BusObjects& objects, const QString& devicePath)
{
    const QVariantMap device = objects.properties(devicePath, Nm::Device);
    const QVariantMap active = objects.properties(pathOf(device["ActiveConnection"]), Nm::Active);
    return active.isEmpty() ? pathsOf(device["AvailableConnections"]).value(0) : pathOf(active["Connection"]);
}

} // namespace

QCoro::Task<BusReply> Nm::activate(BusService service, QString profile, Sections settings, QString device,
                                   QString accessPoint)
{
    const QVariant content = QVariant::fromValue(settings);
    if (profile.isEmpty()) {
        const BusService::Call add{
            ManagerPath, Manager, "AddAndActivateConnection", {content, objectPath(device), objectPath(accessPoint)}};
        co_return co_await service.call(add);
    }
    const BusService::Call update{profile, Profile, "Update", {content}};
    BusReply reply = co_await service.call(update);
    if (!reply.ok())
        co_return reply;
    const BusService::Call start{
        ManagerPath, Manager, "ActivateConnection", {objectPath(profile), objectPath(device), objectPath(accessPoint)}};
    reply = co_await service.call(start);
    reply.values.prepend(objectPath(profile));
    co_return reply;
}

QCoro::Task<Nm::ProfileSettings> Nm::settingsOf(BusService service, QString profile)
{
    const BusService::Call read{profile, Profile, "GetSettings"};
    const BusReply reply = co_await service.call(read);
    co_return ProfileSettings{reply, qdbus_cast<Sections>(reply.values.value(0))};
}

NetworkManager::NetworkManager(const QDBusConnection& bus, Clock& clock) : manager(bus, Nm::Manager), poll(clock, 2s)
{
    connect(&poll, &Timer::timeout, this, [this] { refresh(); });
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

std::vector<ConnectionProfile> NetworkManager::profiles() const
{
    const std::scoped_lock lock(mutex);
    return links;
}

QStringList NetworkManager::localAddresses() const
{
    const std::scoped_lock lock(mutex);
    return addresses;
}

QCoro::Task<BusObjects> NetworkManager::refresh()
{
    const QPointer self(this);
    poll.stop();
    auto reading = manager.objects(Nm::ObjectsPath);
    const BusObjects objects = co_await reading;
    if (!self)
        co_return objects;
    poll.start();
    if (objects.reply.ok()) {
        {
            const std::scoped_lock lock(mutex);
            links = linksOf(objects);
            addresses = addressesOf(objects);
        }
        applyWanted();
    }
    co_return objects;
}

QCoro::Task<> NetworkManager::apply(WiredSetup setup)
{
    wanted = std::move(setup);
    co_await applyWanted();
}

QCoro::Task<> NetworkManager::applyWanted()
{
    if (!wanted || std::exchange(applying, true))
        co_return;
    const QPointer self(this);
    const WiredSetup setup = *wanted;
    const bool answered = co_await setUp(setup);
    if (!self)
        co_return;
    applying = false;
    if (answered && wanted == setup)
        wanted.reset();
}

QCoro::Task<bool> NetworkManager::setUp(WiredSetup setup)
{
    const BusService service = manager;
    const std::optional<QVariantMap> addressing = addressingOf(setup);
    if (!addressing) {
        Log.error("not a wired set-up: {0}/{1} through {2}", setup.address, setup.subnetMask, setup.gateway);
        co_return true;
    }
    const QPointer self(this);
    const BusObjects objects = co_await refresh();
    if (!objects.reply.ok())
        co_return objects.reply.answered();
    const QString device = objects.having(Nm::Wired).value(0);
    if (device.isEmpty()) {
        Log.error("no wired adapter to set up");
        co_return true;
    }
    const QString profile = profileOf(objects, device);
    Sections settings{{"connection", {{"id", "Ethernet"}, {"type", Nm::WiredType}}}};
    if (!profile.isEmpty()) {
        const Nm::ProfileSettings stored = co_await Nm::settingsOf(service, profile);
        if (!stored.reply.answered())
            co_return false;
        settings = stored.sections;
    }
    if (!self)
        co_return true;
    // The exchange file is read again at every start, which must not drop a link that is already right. A profile
    // that was stored so by an activation that went unanswered has not been brought up with it.
    if (settings.isEmpty() || (isSameAddressing(settings["ipv4"], *addressing) && !activationOwed))
        co_return true;
    for (const char* key : {"addresses", "address-data", "gateway"})
        settings["ipv4"].remove(key);
    settings["ipv4"].insert(*addressing);
    const QString noAccessPoint = "/";
    const BusReply reply = co_await Nm::activate(service, profile, settings, device, noAccessPoint);
    if (self)
        activationOwed = !reply.answered();
    co_return reply.answered();
}

} // namespace Platform
