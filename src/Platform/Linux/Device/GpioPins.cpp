/*
 * Turns GPIO lines into pins that are asserted or not, once their level is known. open() requests
 * a line and ties its event descriptor to a notifier; an edge then leads through takeEdge() to
 * readLevel(), which emits changed(). A line that cannot be requested waits in `unopened`, one
 * that cannot be read waits with its notifier off, and one timer brings both back through
 * readAgain().
 */
#include "Platform/Linux/Device/GpioPins.h"

#include "Base/Log.h"
#include "Base/Rounding.h"

#include <gpiod.h>

namespace Platform {

namespace {

constexpr Base::Logger Log{"GpioPins"};
constexpr auto rereadPause = 100ms;

constexpr std::pair<Pin, const char*> lineKeys[] = {
    {Pin::PowerButton, "pins/power_button"},
    {Pin::MainsPresent, "pins/mains_present"},
    {Pin::BatteryHot, "pins/battery_hot"},
};

void logFailure(QObject* owner, const QString& what)
{
    // The cause is taken now, because errno may have changed by the time the queued message is
    // written.
    const QString cause = qt_error_string();
    QMetaObject::invokeMethod(
        owner, [=] { Log.because(cause).error(what); }, Qt::QueuedConnection);
}

} // namespace

GpioPins::GpioPins(const UnitFile& settings, Clock& clock)
    : chip(nullptr, gpiod_chip_close), rereading(clock, rereadPause, Timer::Mode::SingleShot)
{
    connect(&rereading, &Timer::timeout, this, &GpioPins::readAgain);
    const QString name = settings.text("pins/chip");
    if (name.isEmpty())
        return;
    chip.reset(gpiod_chip_open_lookup(qPrintable(name)));
    if (!chip) {
        logFailure(this, "cannot open " + name);
        return;
    }
    for (const auto& [pin, key] : lineKeys) {
        // A pin whose key holds no number enters neither map, so it counts as known and not
        // asserted.
        if (const std::optional<double> offset = settings.number(key))
            open(pin, Base::truncateTo<unsigned>(*offset));
    }
}

void GpioPins::open(Pin pin, unsigned offset)
{
    // With the pull-up an open button contact reads high, which means released.
    const int bias = pin == Pin::PowerButton ? GPIOD_LINE_REQUEST_FLAG_BIAS_PULL_UP : 0;
    gpiod_line* line = gpiod_chip_get_line(chip.get(), offset);
    if (!line || gpiod_line_request_both_edges_events_flags(line, "tarvik", bias) != 0) {
        // try_emplace() inserts only at the first failure, so the repeated attempts from
        // readAgain() do not log it again.
        if (unopened.try_emplace(pin, offset).second)
            logFailure(this, "cannot watch line " + QString::number(offset) + ", whose level is not known yet");
        return rereading.start();
    }
    if (unopened.erase(pin) != 0)
        Log.info("line {0} can be watched now", offset);
    Input& input = inputs[pin] = {
        line,  offset, false,
        false, false,  std::make_unique<QSocketNotifier>(gpiod_line_event_get_fd(line), QSocketNotifier::Read)};
    connect(input.edges.get(), &QSocketNotifier::activated, this, [this, pin] { takeEdge(pin); });
    // Edges tell only of later changes, so the level at the start has to be read here.
    readLevel(pin);
}

void GpioPins::takeEdge(Pin pin)
{
    Input& input = inputs.at(pin);
    // Reading takes the event from the queue. Left there, it would keep the descriptor readable
    // and the notifier firing.
    if (gpiod_line_event edge{}; gpiod_line_event_read(input.line, &edge) != 0)
        return cannotRead(input, "cannot read an edge of line " + QString::number(input.offset));
    // The level, not the edge: a contact that bounces has queued edges that are already past.
    readLevel(pin);
}

void GpioPins::readLevel(Pin pin)
{
    Input& input = inputs.at(pin);
    const int level = gpiod_line_get_value(input.line);
    if (level < 0)
        return cannotRead(input, "cannot read line " + QString::number(input.offset) +
                                     (input.known ? ", which keeps its level" : ", whose level is not known yet"));
    if (std::exchange(input.unreadable, false)) {
        Log.info("line {0} can be read again", input.offset);
        input.edges->setEnabled(true);
    }
    // The lines are active low: level 0 means asserted, level 1 released.
    const bool asserted = level == 0;
    const bool wasKnown = std::exchange(input.known, true);
    // The first reading is announced even when it is "released", since there was no level before
    // it. Later ones are announced only when they differ.
    if (std::exchange(input.asserted, asserted) != asserted || !wasKnown)
        emit changed(pin, asserted);
}

void GpioPins::cannotRead(Input& input, const QString& what)
{
    // Its edges wait meanwhile, so that a line that keeps failing does not keep the interface thread busy.
    input.edges->setEnabled(false);
    if (!std::exchange(input.unreadable, true))
        logFailure(this, what);
    rereading.start();
}

void GpioPins::readAgain()
{
    // The loop walks a copy, because open() erases from `unopened` when it succeeds.
    for (const auto& [pin, offset] : std::map(unopened))
        open(pin, offset);
    for (auto& [pin, input] : inputs) {
        if (input.unreadable)
            readLevel(pin);
    }
}

} // namespace Platform
