/*
 * Simulates the pins, power, display and sound: lines are read from the settings, and what is
 * asked of the hardware is shown in the outputs. The pins take their levels at construction and
 * again when one of their keys changes. A shut-down or restart is shown first and then counts
 * down; at the end goDown either announces it or, when the settings refuse it, shows the power as
 * "on" again.
 */
#include "Platform/Simulated/SimulatedHardware.h"

namespace Platform {
namespace {

struct Wire {
    Pin pin;
    const char* key;
};

constexpr Wire wires[] = {
    {Pin::PowerButton, "power/button"},
    {Pin::MainsPresent, "power/mains"},
    {Pin::BatteryHot, "power/battery_hot"},
};

} // namespace

SimulatedPins::SimulatedPins(const UnitFile& settings) : settings(settings)
{
    for (const Wire& wire : wires)
        read(wire.pin, wire.key);
    connect(&settings, &UnitFile::changed, this, [this](const QString& key) {
        for (const Wire& wire : wires) {
            if (key == wire.key && read(wire.pin, wire.key))
                emit changed(wire.pin, isAsserted(wire.pin));
        }
    });
}

bool SimulatedPins::read(Pin pin, const char* key)
{
    if (settings.text(key).isEmpty())
        return false;
    levels[pin] = settings.flag(key);
    return true;
}

SimulatedPower::SimulatedPower(const UnitFile& settings, Clock& clock, Outputs& outputs)
    : settings(settings), outputs(outputs), countdown(clock, 0ms, Timer::Mode::SingleShot)
{
    connect(&countdown, &Timer::timeout, this, &SimulatedPower::goDown);
}

void SimulatedPower::cancelShutdown()
{
    countdown.stop();
    outputs.set("power", "on");
}

void SimulatedPower::request(PowerRequest what, std::chrono::milliseconds delay)
{
    pending = what;
    outputs.set("power", what == PowerRequest::Restart ? "restart" : "shutdown");
    countdown.start(delay);
}

void SimulatedPower::goDown()
{
    if (!settings.flag("power/refuse_shutdown"))
        return emit goingDown();
    outputs.set("power", "on");
    // A refused shut-down emits resumed and then refused, a refused restart only refused.
    if (pending == PowerRequest::ShutDown)
        emit resumed();
    emit refused(pending);
}

bool SimulatedDisplay::setBrightness(double level)
{
    outputs.set("backlight", QString::number(level));
    return true;
}

bool SimulatedDisplay::setOrientation(int degrees)
{
    outputs.set("orientation", QString::number(degrees));
    return true;
}

void SimulatedSound::playTone(const std::filesystem::path& file, double volume)
{
    outputs.set("tone_volume", QString::number(volume));
    // Only the name is shown: "sounds/beep.wav" becomes "beep.wav".
    outputs.set("tone", QString::fromStdString(file.filename()));
    if (speaker)
        speaker->playTone(file, volume);
}

void SimulatedSound::stopTone()
{
    // isPlaying looks at this entry, so a tone counts as playing until it is cleared, with or
    // without a speaker and however short the sound is.
    outputs.set("tone", "");
    if (speaker)
        speaker->stopTone();
}

} // namespace Platform
