/*
 * Shows date, time and timezone, and changes them through pickers opened over it. The calendar
 * holds the time: a dial reads it, works out the new value and writes it back through setClock, so
 * a step takes effect at once and there is nothing to confirm or cancel. A timer refreshes the
 * rows as the time goes on.
 */
#include "Tarvik/Tools/Unit/TimeControl.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Unit/DialPicker.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"TimeControl"};

QString shown(const Platform::Calendar& calendar, const QString& form)
{
    return Utilities::formatValue(calendar.localTime(), form, Aapp::Culture());
}

int wrapped(int value, int count)
{
    // The remainder of a negative number is negative or zero, so count is added: -1 of 24 gives
    // 23, and 24 gives 0.
    return (value % count + count) % count;
}

} // namespace

TimeControl::TimeControl() : calendar(controller.Unit().calendar()), tick(clock(), 20s)
{
    follow(tick, &Platform::Timer::timeout);
    tick.start();
}

void TimeControl::refresh()
{
    setTitle(Aapp::Translate("Change the Date And Time"));
    present({opener(TR_KEY("Date"), "event", shown(calendar, "d"), [this] { pickDate(); }),
             opener(TR_KEY("Time"), "schedule", shown(calendar, "t"), [this] { pickTime(); }),
             opener(TR_KEY("Timezone"), "public", calendar.timeZone(), [this] { pickTimeZone(); })});
    update();
}

void TimeControl::pickDate()
{
    const auto dial = [this](const char* form, QDate (*turned)(QDate, int)) {
        const auto turn = [this, turned](int steps) {
            // Read anew for each step, so the time that has passed since the picker opened is not
            // lost.
            QDateTime time = calendar.localTime();
            time.setDate(turned(time.date(), steps));
            Log.info("Setting date to {0}", time.date().toString(Qt::ISODate));
            setClock(time);
        };
        return DialPicker::Dial{[this, form] { return shown(calendar, form); }, turn};
    };
    const auto year = [](QDate date, int steps) { return date.addYears(steps); };
    const auto month = [](QDate date, int steps) {
        // Stays within the year: from December one step up is wrapped(12, 12) + 1 - 12 = -11
        // months, which is January. addMonths shortens a day that the new month lacks, such as 31
        // to 30.
        return date.addMonths(wrapped(date.month() - 1 + steps, 12) + 1 - date.month());
    };
    const auto day = [](QDate date, int steps) {
        // On day 31 of 31 a step up gives wrapped(31, 31) + 1 = 1, in the same month.
        return QDate(date.year(), date.month(), wrapped(date.day() - 1 + steps, date.daysInMonth()) + 1);
    };
    openChild(new DialPicker(Aapp::Translate("Date"), {dial("yyyy", year), dial("MMM", month), dial("dd", day)}),
              Cover::Sheet);
}

void TimeControl::pickTime()
{
    // A dial goes round without carrying into its neighbour.
    const auto dial = [this](const char* form, int (QTime::*part)() const, int count, std::chrono::seconds unit) {
        const auto turn = [=, this](int steps) {
            const QDateTime before = calendar.localTime();
            const int value = (before.time().*part)();
            // From 23 h one step up adds -23 h instead of carrying into the date.
            const std::chrono::seconds added = (wrapped(value + steps, count) - value) * unit;
            const QDateTime after = before.addSecs(added.count());
            Log.info(Utilities::format(
                "Setting time to {0:o} from {1:o} by adding {2} s resulting in UTC changing from {3:o} to {4:o}", after,
                before, added.count(), before.toUTC(), after.toUTC()));
            setClock(after);
            Log.info("and now it is {0}", shown(calendar, "HH:mm:ss"));
        };
        return DialPicker::Dial{[this, form] { return shown(calendar, form); }, turn};
    };
    openChild(new DialPicker(Aapp::Translate("Time"),
                             {dial("HH", &QTime::hour, 24, 1h), dial("mm", &QTime::minute, 60, 1min)}),
              Cover::Sheet);
}

void TimeControl::setClock(const QDateTime& time)
{
    if (!calendar.setDateTime(time))
        Log.error("Failed to set date");
    // Also after a failure, so the rows show the time the calendar really has.
    refresh();
}

void TimeControl::pickTimeZone()
{
    if (!calendar.canChangeTimeZone())
        return void(tell(Aapp::Translate("Cannot change timezone")));
    const QStringList zones = calendar.timeZones();
    choose(Aapp::Translate("Select Timezone"), zones, int(zones.indexOf(calendar.timeZone())),
           [this](const Chooser& chooser) {
               // The label doubles as the zone's name for the calendar, so it must not be
               // translated. Without a current row the zone stays as it is.
               if (const Row* const zone = chooser.list().currentRow())
                   setTimeZone(zone->label);
           });
}

void TimeControl::setTimeZone(const QString& zone)
{
    Log.info("Changing timezone from {0} to {1}", calendar.timeZone(), zone);
    if (!calendar.setTimeZone(zone))
        Log.error("Failed to set timezone");
    Log.info("Timezone is now {0} and time is {1}", calendar.timeZone(), shown(calendar, "o"));
}
