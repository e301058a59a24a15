/*
 * Sends D-Bus method calls to one named service, either blocking or as coroutines. Each call
 * becomes a message in messageOf, and its answer passes through take, which turns it into a
 * BusReply and logs a failure when it differs from the last one of that method. The reply can then
 * tell a refusal from silence, which switchOf reduces to three outcomes.
 */
#include "Platform/Linux/Bus/BusService.h"

#include "Base/Log.h"

#include <QCoroSignal>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace Platform {

namespace {

constexpr Base::Logger Log{"BusService"};
constexpr auto Properties = "org.freedesktop.DBus.Properties";

} // namespace

bool BusReply::answered() const
{
    // These errors arise when no service replies. Any other error counts as an answer.
    static const QStringList unanswered{
        "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.NoReply",        "org.freedesktop.DBus.Error.Timeout",
        "org.freedesktop.DBus.Error.TimedOut",       "org.freedesktop.DBus.Error.Disconnected"};
    return !unanswered.contains(error);
}

RadioSwitch switchOf(const BusReply& reply)
{
    if (reply.ok())
        return RadioSwitch::Allowed;
    return reply.answered() ? RadioSwitch::Refused : RadioSwitch::Unanswered;
}

QVariantMap BusObjects::properties(const QString& path, const QString& interface) const
{
    // An unknown path or interface gives an empty map, not an error.
    return byPath.value(path).value(interface);
}

QStringList BusObjects::having(const QString& interface) const
{
    QStringList paths = byPath.keys();
    paths.removeIf([&](const QString& path) { return !byPath[path].contains(interface); });
    return paths;
}

QString pathOf(const QVariant& objectPath)
{
    return objectPath.value<QDBusObjectPath>().path();
}

QStringList pathsOf(const QVariant& objectPaths)
{
    QStringList paths;
    for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(objectPaths))
        paths << path.path();
    return paths;
}

QVariant objectPath(const QString& path)
{
    return QVariant::fromValue(QDBusObjectPath(path));
}

BusService::BusService(QDBusConnection bus, QString name) : bus(std::move(bus)), name(std::move(name))
{
    // Qt can only marshal these types once they are registered, so it is done before the first
    // call.
    qDBusRegisterMetaType<Sections>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

BusReply BusService::callAndWait(const Call& call) const
{
    return take(call, bus.call(messageOf(call), QDBus::Block, static_cast<int>(call.limit.count())));
}

QCoro::Task<BusReply> BusService::set(const QString& path, const QString& interface, const QString& property,
                                      bool value) const
{
    // Set expects a variant: a bare bool would go out with the signature ssb in place of ssv.
    return call({path, Properties, "Set", {interface, property, QVariant::fromValue(QDBusVariant(value))}});
}

QCoro::Task<BusReply> BusService::get(const QString& path, const QString& interface, const QString& property) const
{
    return call({path, Properties, "Get", {interface, property}});
}

QCoro::Task<BusObjects> BusService::objects(QString managerPath) const
{
    const Call list{managerPath, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects"};
    BusObjects found;
    found.reply = co_await call(list);
    // After a failed call there is no first value, so this becomes an empty map. Only the reply
    // tells that from a service without objects.
    const auto published = qdbus_cast<QMap<QDBusObjectPath, Sections>>(found.reply.values.value(0));
    for (auto object = published.begin(); object != published.end(); ++object)
        found.byPath.insert(object.key().path(), object.value());
    co_return found;
}

void BusService::listen(const QString& interface, const QString& signal, QObject* receiver, const char* slot)
{
    // The empty path matches the signal from every object of the service.
    bus.connect(name, {}, interface, signal, receiver, slot);
}

// Takes copies, since the caller's service and call may be gone by the time the coroutine resumes.
QCoro::Task<BusReply> BusService::send(BusService service, Call call)
{
    const QDBusPendingCall pending =
        service.bus.asyncCall(service.messageOf(call), static_cast<int>(call.limit.count()));
    // Without a bus the call has already failed, and a watcher would never say so.
    if (!pending.isFinished()) {
        auto* watcher = new QDBusPendingCallWatcher(pending);
        co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
        watcher->deleteLater();
    }
    co_return service.take(call, QDBusPendingReply<>(pending).reply());
}

QDBusMessage BusService::messageOf(const Call& call) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(name, call.path, call.interface, call.method);
    message.setArguments(call.arguments);
    return message;
}

BusReply BusService::take(const Call& call, const QDBusMessage& answer) const
{
    if (answer.type() == QDBusMessage::ReplyMessage) {
        // Once the error is forgotten, the same failure is logged again if it comes back after a
        // success.
        lastErrors->remove(call.method);
        return {answer.arguments()};
    }
    const QDBusError error(answer);
    // An answer that is neither a reply nor a valid error is named a disconnection, so that
    // answered gives false.
    const BusReply failure{
        {}, error.isValid() ? error.name() : "org.freedesktop.DBus.Error.Disconnected", error.message()};
    // Errors are kept by method name alone, so two properties that fail in Set one after the other
    // with the same error give one line in the log.
    if (std::exchange((*lastErrors)[call.method], failure.error) != failure.error)
        Log.because(failure.message).error("{0} failed {1}: {2}", name, call.method, failure.error);
    return failure;
}

} // namespace Platform
