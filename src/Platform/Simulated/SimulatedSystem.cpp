/*
 * Computes the unit's time as the host's time at the clock's zero, plus the clock's uptime, plus a
 * stored offset. The setters write to "clock.ini" and then call take, which reads the file back,
 * so a stored value goes through the same limits and fallbacks as one edited by hand. take also
 * passes on how far this calendar is from the host's clock, for the dating of files.
 */
#include "Platform/Simulated/SimulatedSystem.h"

#include "Base/Rounding.h"
#include "Base/SafeFile.h"
#include "Platform/TimeZones.h"

namespace Platform {
namespace {

constexpr const char* hostTime = "[clock]\noffset_ms=0\nzone=            ; empty means the host's\n";

qint64 inMilliseconds(Uptime time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

} // namespace

SimulatedCalendar::SimulatedCalendar(const std::filesystem::path& root, Clock& clock)
    : clock(clock), hostAtOrigin(QDateTime::currentMSecsSinceEpoch() - inMilliseconds(clock.now())),
      remembered(root / "clock.ini", hostTime, clock)
{
    take();
}

SimulatedCalendar::~SimulatedCalendar()
{
    // The offset lies outside this object and would otherwise outlive it.
    Base::setFileClockOffset({});
}

QDateTime SimulatedCalendar::localTime() const
{
    const std::scoped_lock lock(mutex);
    return QDateTime::fromMSecsSinceEpoch(hostMilliseconds() + offset, zone);
}

bool SimulatedCalendar::setDateTime(const QDateTime& time)
{
    if (!time.isValid())
        return false;
    // Storing the difference lets the calendar run on with the clock: a time one hour ahead of
    // hostMilliseconds is kept as 3600000.
    remembered.set("clock/offset_ms", QString::number(time.toMSecsSinceEpoch() - hostMilliseconds()));
    take();
    return true;
}

QStringList SimulatedCalendar::timeZones() const
{
    return installedTimeZones(timeZone());
}

QString SimulatedCalendar::timeZone() const
{
    const std::scoped_lock lock(mutex);
    return QString::fromUtf8(zone.id());
}

bool SimulatedCalendar::setTimeZone(const QString& name)
{
    if (!QTimeZone(name.toUtf8()).isValid())
        return false;
    remembered.set("clock/zone", name);
    take();
    return true;
}

qint64 SimulatedCalendar::hostMilliseconds() const
{
    return hostAtOrigin + inMilliseconds(clock.now());
}

void SimulatedCalendar::take()
{
    constexpr double thousandYears = 3.2e13;
    // The limit keeps the sums with the offset far inside the range of qint64, whatever number the
    // file holds.
    const double stored = std::clamp(remembered.number("clock/offset_ms").value_or(0), -thousandYears, thousandYears);
    const QByteArray name = remembered.text("clock/zone").toUtf8();
    const QTimeZone named = name.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(name);

    const std::scoped_lock lock(mutex);
    offset = Base::roundTo<qint64>(stored);
    // A name in the file that gives no valid zone falls back to UTC, so localTime has a valid zone
    // to work with.
    zone = named.isValid() ? named : QTimeZone::utc();
    // From the host's own clock, by which the file system dates files, and which a stepped clock leaves behind.
    const qint64 fromHost = offset == 0 ? 0 : hostMilliseconds() + offset - QDateTime::currentMSecsSinceEpoch();
    Base::setFileClockOffset(std::chrono::milliseconds(fromHost));
}

bool SimulatedSystemInfo::setRegionAndLanguages(const QString& newRegion, const QStringList& newLanguages)
{
    // Kept in memory only; the settings are not written.
    region = newRegion;
    languages = newLanguages;
    return true;
}

} // namespace Platform
