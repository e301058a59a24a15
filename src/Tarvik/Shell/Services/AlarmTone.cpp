/*
 * Sounds a tone for a given time and then silences it, with one single-shot timer for alarms and
 * beeps alike. A tone starts in play and ends in the timer's tick, which also reports that the
 * alarm is over.
 */
#include "Tarvik/Shell/Services/AlarmTone.h"

#include "CoreTarvik/Control/ECController.h"
#include "Platform/Unit.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"

using namespace std::chrono_literals;

namespace {

/// The first generation's sounder resonates at another pitch, and is louder.
constexpr double firstGenerationLoudness = 0.65;

} // namespace

AlarmTone::AlarmTone(ECController& controller)
    : controller(controller), turnerOfferTimer(controller.Unit().clock(), 500ms, Platform::Timer::Mode::SingleShot)
{
    connect(&turnerOfferTimer, &Platform::Timer::timeout, this, &AlarmTone::TurnerOfferTimer_Tick);
    connect(&controller, &ECController::mainPagePlayBeep, this, [this] { play(250ms); });
}

AlarmTone::~AlarmTone()
{
    controller.Unit().sound().stopTone();
}

void AlarmTone::alarm()
{
    emit alarmingChanged(true);
    play(controller.Technique().IsConductivity() ? 100ms : 500ms);
}

void AlarmTone::play(std::chrono::milliseconds duration)
{
    // An optional that is not set compares unequal to false, so a unit whose generation is still
    // unknown gets the first generation's tone and loudness. There a volume of 80 plays at 0.8 *
    // 0.65 = 0.52.
    const bool secondGeneration = ScreenContext::current().IsV1Hardware == false;
    const double volume = std::clamp(controller.System().Volume() / 100.0, 0.0, 1.0);
    controller.Unit().sound().playTone(controller.Files().Places().package / "Assets" /
                                           (secondGeneration ? "2000.wav" : "2730.wav"),
                                       secondGeneration ? volume : volume * firstGenerationLoudness);
    turnerOfferTimer.start(duration);
}

void AlarmTone::TurnerOfferTimer_Tick()
{
    emit alarmingChanged(false);
    controller.Unit().sound().stopTone();
}
