#include "Platform/Simulated/Radios/SimulatedRadio.h"

namespace Platform {

bool isInRange(const UnitFile& settings, const QString& name)
{
    return std::ranges::none_of(settings.text("radios/out_of_range").split(','),
                                [&](const QString& absent) { return absent.trimmed() == name; });
}

SimulatedRadio::SimulatedRadio(const UnitFile& settings, Clock& clock, QString key)
    : settings(settings), clock(clock), key(std::move(key))
{
    connect(&settings, &UnitFile::changed, this, [this](const QString& edited) {
        if (edited.startsWith("radios/"))
            emit changed();
    });
}

RadioState SimulatedRadio::state() const
{
    const QString fitted = settings.text(key);
    if (fitted == "present" || fitted == "locked")
        return on ? RadioState::On : RadioState::Off;
    if (fitted == "missing")
        return RadioState::NotFound;
    if (fitted == "disabled")
        return RadioState::Disabled;
    return fitted == "failing" ? RadioState::Error : RadioState::Unknown;
}

QCoro::Task<RadioSwitch> SimulatedRadio::switchTo(bool wanted)
{
    const QString fitted = settings.text(key);
    if (fitted != "present")
        co_return fitted == "failing" ? RadioSwitch::Unanswered : RadioSwitch::Refused;
    const bool elapsed = co_await clock.delay(100ms, this);
    if (!elapsed)
        co_return RadioSwitch::Unanswered;
    on = wanted;
    emit changed();
    co_return RadioSwitch::Allowed;
}

SimulatedWatcher::SimulatedWatcher(Clock& clock, const SimulatedRadio& radio, Survey survey)
    : radio(radio), survey(std::move(survey)), step(clock, 200ms)
{
    connect(&step, &Timer::timeout, this, &SimulatedWatcher::reportNextChange);
    step.start();
}

void SimulatedWatcher::reportNextChange()
{
    if (stopping || !radio.isOn()) {
        step.stop();
        return emit stopped(!stopping);
    }
    const std::vector<Device> around = survey();
    for (auto known = reported.begin(); known != reported.end(); ++known) {
        const auto now = std::ranges::find(around, known->id, &Device::id);
        if (now == around.end()) {
            const QString id = known->id;
            reported.erase(known);
            return emit removed(id);
        }
        if (std::exchange(*known, *now) != *now)
            return emit updated(*now);
    }
    for (const Device& device : around) {
        if (std::ranges::count(reported, device) == 0) {
            reported.push_back(device);
            return emit added(device);
        }
    }
    if (!std::exchange(completed, true))
        emit enumerationCompleted();
}

} // namespace Platform
