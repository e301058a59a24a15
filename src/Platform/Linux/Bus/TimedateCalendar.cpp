/*
 * Keeps the time zone in a copy guarded by a mutex and sends changes of clock and zone to
 * timedated. The copy starts with the zone that Qt finds; readZone() then replaces it with
 * timedated's answer, trying again after each failure. Once one reading has succeeded, `answered`
 * stays true and the zone may be changed.
 */
#include "Platform/Linux/Bus/TimedateCalendar.h"

#include <QPointer>

namespace Platform {

namespace {

constexpr auto Timedate = "org.freedesktop.timedate1";
constexpr auto TimedatePath = "/org/freedesktop/timedate1";
constexpr auto rereadPause = 5s;

} // namespace

TimedateCalendar::TimedateCalendar(const QDBusConnection& bus, Clock& clock)
    : timedated(bus, Timedate), rereading(clock, rereadPause, Timer::Mode::SingleShot)
{
    connect(&rereading, &Timer::timeout, this, [this] { readZone(); });
    adopt(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    QMetaObject::invokeMethod(
        this, [this] { readZone(); }, Qt::QueuedConnection);
}

QDateTime TimedateCalendar::localTime() const
{
    const std::scoped_lock lock(mutex);
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), zone);
}

bool TimedateCalendar::setDateTime(const QDateTime& time)
{
    constexpr bool relative = false;
    constexpr bool interactive = false;
    // timedated takes microseconds since the epoch, so 1,500 ms are sent as 1,500,000. An invalid
    // time is turned down without a call.
    return time.isValid() && ask("SetTime", {time.toMSecsSinceEpoch() * 1000, relative, interactive});
}

bool TimedateCalendar::setTimeZone(const QString& name)
{
    // The name is checked before it goes on the bus, and adopted only after timedated has accepted
    // it, so a refusal leaves the local copy as it was.
    if (!QTimeZone(name.toUtf8()).isValid() || !ask("SetTimezone", {name, false}))
        return false;
    adopt(name);
    return true;
}

QCoro::Task<> TimedateCalendar::readZone()
{
    const QPointer self(this);
    auto reading = timedated.get(TimedatePath, Timedate, "Timezone");
    const BusReply reply = co_await reading;
    if (!self)
        co_return;
    if (!reply.ok())
        co_return rereading.start();
    answered = true;
    adopt(reply.values.value(0).value<QDBusVariant>().variant().toString());
}

void TimedateCalendar::adopt(const QString& name)
{
    // The zone is looked up before the mutex is taken, which keeps localTime() from waiting for
    // it. An unknown name leaves the former zone in force.
    const QTimeZone named(name.toUtf8());
    const std::scoped_lock lock(mutex);
    if (named.isValid())
        zone = named;
}

bool TimedateCalendar::ask(const QString& method, const QVariantList& arguments) const
{
    return timedated.callAndWait({TimedatePath, Timedate, method, arguments, 2s}).ok();
}

} // namespace Platform
