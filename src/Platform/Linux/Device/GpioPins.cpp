#include "Platform/Linux/Device/GpioPins.h"

#include "Base/Log.h"
#include "Base/Rounding.h"

#include <gpiod.h>

namespace Platform {

namespace {

constexpr Base::Logger Log{"GpioPins"};

constexpr std::pair<Pin, const char*> lineKeys[] = {
    {Pin::PowerButton, "pins/power_button"},
    {Pin::MainsPresent, "pins/mains_present"},
    {Pin::BatteryHot, "pins/battery_hot"},
};

void logFailure(QObject* owner, const QString& what)
{
    const QString cause = qt_error_string();
    QMetaObject::invokeMethod(
        owner, [=] { Log.because(cause).error(what); }, Qt::QueuedConnection);
}

bool isLow(gpiod_line* line)
{
    return gpiod_line_get_value(line) == 0;
}

} // namespace

GpioPins::GpioPins(const UnitFile& settings) : chip(nullptr, gpiod_chip_close)
{
    const QString name = settings.text("pins/chip");
    if (name.isEmpty())
        return;
    chip.reset(gpiod_chip_open_lookup(qPrintable(name)));
    if (!chip) {
        logFailure(this, "cannot open " + name);
        return;
    }
    for (const auto& [pin, key] : lineKeys) {
        if (const std::optional<double> offset = settings.number(key))
            open(pin, Base::truncateTo<unsigned>(*offset));
    }
}

void GpioPins::open(Pin pin, unsigned offset)
{
    const int bias = pin == Pin::PowerButton ? GPIOD_LINE_REQUEST_FLAG_BIAS_PULL_UP : 0;
    gpiod_line* line = gpiod_chip_get_line(chip.get(), offset);
    if (!line || gpiod_line_request_both_edges_events_flags(line, "tarvik", bias) != 0)
        return logFailure(this, "cannot watch line " + QString::number(offset));
    inputs[pin] = {line, isLow(line),
                   std::make_unique<QSocketNotifier>(gpiod_line_event_get_fd(line), QSocketNotifier::Read)};
    connect(inputs[pin].edges.get(), &QSocketNotifier::activated, this, [this, pin] { takeEdge(pin); });
}

void GpioPins::takeEdge(Pin pin)
{
    Input& input = inputs.at(pin);
    if (gpiod_line_event edge{}; gpiod_line_event_read(input.line, &edge) != 0) {
        input.edges->setEnabled(false);
        return logFailure(this, "a line can no longer be read");
    }
    // The level, not the edge: a contact that bounces has queued edges that are already past.
    const bool asserted = isLow(input.line);
    if (std::exchange(input.asserted, asserted) != asserted)
        emit changed(pin, asserted);
}

} // namespace Platform
