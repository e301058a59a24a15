#pragma once

#include "Platform/Clock.h"
#include "Platform/Radio.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>

#include <memory>

namespace Platform {

/// Named groups of values: an object's interfaces with their properties, or the settings of a network profile.
using Sections = QMap<QString, QVariantMap>;

struct BusReply {
    QVariantList values;
    QString error; ///< Such as "org.bluez.Error.Failed"; empty on success.
    QString message;

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
    /// False when the service was not on the bus or did not reply within the limit: it has said neither yes nor no.
    [[nodiscard]] bool answered() const;
    /// The last word of the error's name.
    [[nodiscard]] QString reason() const { return error.section('.', -1); }
};

/// A radio switch that the service took, refused, or left unanswered.
[[nodiscard]] RadioSwitch switchOf(const BusReply& reply);

/// Everything that a service publishes, at one moment.
struct BusObjects {
    BusReply reply;
    QMap<QString, Sections> byPath;

    [[nodiscard]] QVariantMap properties(const QString& path, const QString& interface) const;
    [[nodiscard]] QStringList having(const QString& interface) const;
};

[[nodiscard]] QString pathOf(const QVariant& objectPath);
[[nodiscard]] QStringList pathsOf(const QVariant& objectPaths);
[[nodiscard]] QVariant objectPath(const QString& path);

/// One service on the bus. Every call ends within its limit, and a failure is logged once while it lasts.
/// It is a handle: a coroutine that holds a copy may outlive the object that started it.
class BusService {
public:
    struct Call {
        QString path;
        QString interface;
        QString method;
        QVariantList arguments;
        std::chrono::milliseconds limit = 5s;
    };

    BusService(QDBusConnection bus, QString name);

    /// The call is sent at once, whether or not it is awaited.
    QCoro::Task<BusReply> call(const Call& call) const { return send(*this, call); }
    [[nodiscard]] BusReply callAndWait(const Call& call) const;
    QCoro::Task<BusReply> set(const QString& path, const QString& interface, const QString& property, bool value) const;
    [[nodiscard]] QCoro::Task<BusReply> get(const QString& path, const QString& interface,
                                            const QString& property) const;
    [[nodiscard]] QCoro::Task<BusObjects> objects(QString managerPath) const;

    /// Connects a signal of any of the service's objects.
    void listen(const QString& interface, const QString& signal, QObject* receiver, const char* slot);

private:
    static QCoro::Task<BusReply> send(BusService service, Call call);
    [[nodiscard]] QDBusMessage messageOf(const Call& call) const;
    [[nodiscard]] BusReply take(const Call& call, const QDBusMessage& answer) const;

    QDBusConnection bus;
    QString name;
    std::shared_ptr<QHash<QString, QString>> lastErrors = std::make_shared<QHash<QString, QString>>(); ///< By method.
};

} // namespace Platform
