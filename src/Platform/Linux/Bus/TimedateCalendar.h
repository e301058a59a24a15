#pragma once

#include "Platform/Linux/Bus/BusService.h"
#include "Platform/TimeZones.h"

#include <mutex>

namespace Platform {

/// The system's own clock and zone, set through timedated. Its setters wait for the answer, two seconds at most.
/// The zone can be changed once timedated has told it; until then it is asked again every few seconds.
class TimedateCalendar final : public QObject, public Calendar {
public:
    TimedateCalendar(const QDBusConnection& bus, Clock& clock);

    [[nodiscard]] QDateTime localTime() const override;
    [[nodiscard]] bool setDateTime(const QDateTime& time) override;
    [[nodiscard]] bool canChangeTimeZone() const override { return answered; }
    [[nodiscard]] QStringList timeZones() const override { return installedTimeZones(timeZone()); }
    [[nodiscard]] QString timeZone() const override { return QString::fromUtf8(localTime().timeZone().id()); }
    [[nodiscard]] bool setTimeZone(const QString& name) override;

private:
    QCoro::Task<> readZone();
    void adopt(const QString& name);
    [[nodiscard]] bool ask(const QString& method, const QVariantList& arguments) const;

    BusService timedated;
    Timer rereading;
    bool answered = false;
    mutable std::mutex mutex;
    QTimeZone zone = QTimeZone::utc();
};

} // namespace Platform
