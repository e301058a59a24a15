/*
 * Turns battery readings, pin changes and the on-screen button into warnings, a countdown and at
 * last a request to switch off. Held for a second, the power button starts a three-second
 * countdown that the banner can cancel; a flat battery and the screen's button go to shutDown
 * without one. Flags remember a switch-off that falls due during a wait or an update, and
 * waitEnded takes it up again. The mains level has to be set before a battery level is judged,
 * since it decides whether a low one warns.
 */
#include "Tarvik/Shell/Services/PowerManager.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "Platform/Unit.h"
#include "Tarvik/Shell/Overlays/FaultBanner.h"

using namespace std::chrono_literals;
using Platform::Pin;
using Platform::Timer;

namespace {

constexpr Base::Logger Log{"MainPage"};

// Readings from 0 down to -25 count as a flat battery; -26 and below are dropped, and the last
// percentage stands.
constexpr int lowestCredibleReading = -25;
constexpr int lowPercent = 10;
constexpr int veryLowPercent = 5;
constexpr auto graceOnFlatBattery = 30s;

} // namespace

PowerManager::PowerManager(ECController& controller, FaultBanner& faults)
    : controller(controller), faults(faults),
      disableBatteryUpdatesTimer(controller.Unit().clock(), 5s, Timer::Mode::SingleShot),
      buttonHold(controller.Unit().clock(), 1s, Timer::Mode::SingleShot),
      really_shut_down_timer(controller.Unit().clock(), 3s, Timer::Mode::SingleShot),
      flatBatteryRetry(controller.Unit().clock(), graceOnFlatBattery, Timer::Mode::SingleShot)
{
    connect(&buttonHold, &Timer::timeout, this, &PowerManager::controlledShutdown);
    connect(&really_shut_down_timer, &Timer::timeout, this, &PowerManager::maybeReallyShutDown);
    connect(&faults, &FaultBanner::dismissed, this, &PowerManager::cancelShutdown);
    // The battery is looked at again after the 30 seconds, so a unit that was plugged in meanwhile
    // is not switched off by the retry.
    connect(&flatBatteryRetry, &Timer::timeout, this, [this] {
        if (flatOnBattery())
            shutDown();
    });
    // Makes up for readings dropped while the timer ran, with the percentage held in the status.
    // The constructor's parameter hides the member of the same name, hence this->controller.
    connect(&disableBatteryUpdatesTimer, &Timer::timeout, this, [this] {
        if (onBattery())
            updateBatteryLevel(std::min(this->controller.State().Status().BatteryPct, 100));
    });

    const Platform::Power& power = controller.Unit().power();
    connect(&power, &Platform::Power::suspending, this, [this] { powerPinOpen = false; });
    connect(&power, &Platform::Power::resumed, this, [this] { powerPinOpen = true; });
    connect(&power, &Platform::Power::refused, this, &PowerManager::powerRequestRefused);
    connect(&controller, &ECController::mainPageClosePowerPin, this, [this] { powerPinOpen = false; });
    connect(&controller, &ECController::mainPageNeverMindReopenPowerPin, this, [this] { powerPinOpen = true; });
    connect(&controller, &ECController::mainPageShowWaitFrame, this, [this] { waiting = true; });
    connect(&controller, &ECController::mainPageHideWaitFrame, this, &PowerManager::waitEnded);
    connect(&controller.State(), &AppState::mainPageUpdateBatteryLevel, this, &PowerManager::updateBatteryLevel);
    initGpioStuff();
}

void PowerManager::shutDown()
{
    // A held request is only noted here; waitEnded calls again, and the update is then checked
    // afresh.
    if (holdForUpdate()) {
        shutDownHeld = true;
        return;
    }
    ECController::LogThis("asking the system to shut down...");
    controller.HandleSuspension();
    controller.Unit().power().shutDown(100ms);
}

void PowerManager::screenButtonHeld()
{
    if (!waiting)
        shutDown();
}

void PowerManager::initGpioStuff()
{
    const Platform::Pins& pins = controller.Unit().pins();
    if (!pins.isAvailable())
        return Log.info("Unable to access GPIO");
    connect(&pins, &Platform::Pins::changed, this, &PowerManager::pinChanged);

    // Both levels come before the first reading, or a unit that starts on mains with a flat battery would shut down.
    // A line that could not be read yet has no level: its first reading comes as a change.
    mainsKnown = pins.isKnown(Pin::MainsPresent);
    plugged_in = pins.isAsserted(Pin::MainsPresent);
    controller.State().Status().PluggedIn = plugged_in;
    batteryTempKnown = pins.isKnown(Pin::BatteryHot);
    if (batteryTempKnown)
        checkBatteryTemp(pins.isAsserted(Pin::BatteryHot));

    Log.info("get init batt %");
    const int initial = std::min(controller.getInitialBatteryPercent(), 100);
    updateBatteryLevel(initial);
    Log.info("batt %: {0}", initial);
}

void PowerManager::pinChanged(Pin pin, bool asserted)
{
    if (pin == Pin::BatteryHot) {
        batteryTempKnown = true;
        checkBatteryTemp(asserted);
    } else if (pin == Pin::MainsPresent) {
        mainsKnown = true;
        plugged_in = asserted;
        controller.State().Status().PluggedIn = asserted;
        // Started before the status is updated, so that levels arriving in the next five seconds
        // are dropped by updateBatteryLevel.
        disableBatteryUpdatesTimer.start();
        updateBatteryStatus();
    } else if (powerPinOpen) {
        // Any pin other than the two above is taken for the power button.
        maybeControlledShutdown(asserted);
    }
}

void PowerManager::checkBatteryTemp(bool tooHot)
{
    if (tooHot) {
        const AppState& state = controller.State();
        Log.info("Battery temperature is too high. The system has disabled charging to prevent damage: "
                 "Temperatures: CPU {0} c, FPGA {1} c, MPIC {2} c, Sys {3} c",
                 temperatureText(state.CPUTemp(), Utilities::Culture::invariant()), state.Status().FPGATemp,
                 temperatureText(state.MPICTemp(), Utilities::Culture::invariant()),
                 temperatureText(state.MAXTemp(), Utilities::Culture::invariant()));
    }
    charging_disabled = tooHot;
    updateBatteryStatus();
}

void PowerManager::updateBatteryStatus()
{
    // Charging takes a low-battery message away and rearms the two milder warnings, so the next
    // discharge gives them again.
    if (charging()) {
        faults.removeOldest(FaultBanner::lowBatteryTag);
        warned_about_battery = sternly_warned_about_battery = false;
    }
    emit changed();
}

void PowerManager::updateBatteryLevel(int level)
{
    if (disableBatteryUpdatesTimer.isActive() || level < lowestCredibleReading)
        return;
    percent = level;
    if (onBattery())
        warnAboutBattery();
    emit changed();
}

void PowerManager::warnAboutBattery()
{
    // Marks a warning as given and shows it only the first time. Each level has its own flag: a
    // fall from 12 straight to 4 skips the first warning and gives the stern one.
    const auto warnOnce = [this](bool& warned, const QString& message) {
        if (!std::exchange(warned, true))
            faults.addFaultDisplay(message, FaultBanner::lowBatteryTag);
    };
    if (percent <= 0) {
        // Checked before warnOnce sets the same flag, so the shutdown is scheduled once, however
        // many readings of 0 or less follow.
        if (!battery_shutdown)
            controller.Unit().clock().after(graceOnFlatBattery, this, [this] { shutDown(); });
        warnOnce(battery_shutdown,
                 Aapp::Translate("Battery is critically low.\nThe system is shutting down to prevent data loss..."));
    } else if (percent <= veryLowPercent) {
        warnOnce(
            sternly_warned_about_battery,
            Aapp::Translate(
                "Battery is running very low.\nThe system will shut down unless it is plugged in to AC power very soon."));
    } else if (percent <= lowPercent) {
        warnOnce(warned_about_battery,
                 Aapp::Translate(
                     "Battery is running low.\nYou may continue working but will need to plug in to AC power soon."));
    }
}

void PowerManager::maybeControlledShutdown(bool pressed)
{
    // A release within the second stops the hold before any countdown; a later one changes
    // nothing, as the countdown has its own timer.
    if (!pressed)
        return buttonHold.stop();
    // The press dismisses what was on the banner, and not what the stop itself has to say.
    faults.FaultHandlerDismissed();
    controller.HaltAcquisition();
    buttonHold.start();
}

void PowerManager::controlledShutdown()
{
    // This message has to be on the banner still when the timer runs out: maybeReallyShutDown
    // takes its absence for a cancellation.
    faults.addFaultDisplay(Aapp::Translate("Shutting down:\nTouch screen or press any button to cancel."),
                           FaultBanner::shutDownTag);
    really_shut_down_timer.start();
}

void PowerManager::cancelShutdown()
{
    // The touch or key may have gone to another message that came on top of the countdown's.
    if (!really_shut_down_timer.isActive() && !std::exchange(heldByWait, false))
        return;
    really_shut_down_timer.stop();
    faults.removeOldest(FaultBanner::shutDownTag);
}

void PowerManager::maybeReallyShutDown()
{
    if (!faults.holds(FaultBanner::shutDownTag))
        return;
    // A reset or a wipe under the wait would be left half done, and what the switch-off saves would be half of it;
    // an update's commit, cut off, would leave half an update installed.
    if (waiting || holdForUpdate())
        heldByWait = true;
    else
        shutDown();
}

bool PowerManager::holdForUpdate()
{
    if (!controller.System().HoldEndingForUpdate())
        return false;
    // The button, the battery and the countdown can all end up here during one update, but the
    // message is shown once.
    if (!faults.holds(FaultBanner::updateWaitTag))
        faults.addFaultDisplay(Aapp::Translate("The unit switches off once the update has been committed."),
                               FaultBanner::updateWaitTag);
    return true;
}

void PowerManager::waitEnded()
{
    // Cleared first, or maybeReallyShutDown would hold the countdown again. The held flags are
    // likewise cleared before the calls they lead to, because an update still under way sets them
    // anew. A held shutDown goes first, as it does not depend on the countdown's message.
    waiting = false;
    faults.removeOldest(FaultBanner::updateWaitTag);
    const bool countdownHeld = std::exchange(heldByWait, false);
    if (std::exchange(shutDownHeld, false))
        shutDown();
    else if (countdownHeld)
        maybeReallyShutDown();
}

void PowerManager::powerRequestRefused(Platform::PowerRequest request)
{
    const bool restart = request == Platform::PowerRequest::Restart;
    const QString message = restart ? Aapp::Translate("The system refused to restart.")
                                    : Aapp::Translate("The system refused to shut down.");
    // The countdown's message would still say that the unit goes down.
    faults.removeOldest(FaultBanner::shutDownTag);
    // Repeated refusals leave one message instead of a stack of the same.
    if (!faults.messages().contains(message))
        faults.addFaultDisplay(message);
    // Only a refused shutdown is retried, and only on a flat battery; any other has to be asked
    // for again.
    if (!restart && flatOnBattery())
        flatBatteryRetry.start();
}
