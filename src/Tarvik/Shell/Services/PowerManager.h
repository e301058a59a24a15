#pragma once

#include "Platform/Clock.h"
#include "Platform/Hardware.h"

class ECController;
class FaultBanner;

/// The battery with its warnings, the mains, and the power button with its countdown.
class PowerManager : public QObject {
    Q_OBJECT

public:
    PowerManager(ECController& controller, FaultBanner& faults);

    /// Percent, as last reported; a flat battery may report less than 0.
    [[nodiscard]] int battery() const { return percent; }
    [[nodiscard]] bool pluggedIn() const { return plugged_in; }
    /// A battery that is too hot is not charged, nor taken as charged while its temperature line has not been read.
    [[nodiscard]] bool charging() const { return plugged_in && batteryTempKnown && !charging_disabled; }

    /// Saves everything, then asks the unit to switch off; once an update under way has committed, if there is one.
    void shutDown();
    /// The power button drawn on the screen switches off at once, but takes no touch while the screen says to wait.
    void screenButtonHeld();

signals:
    void changed();

private:
    void initGpioStuff();
    void pinChanged(Platform::Pin pin, bool asserted);
    void checkBatteryTemp(bool tooHot);
    void updateBatteryStatus();
    void updateBatteryLevel(int level);
    void warnAboutBattery();
    void maybeControlledShutdown(bool pressed);
    void controlledShutdown();
    /// Any touch of the banner or any key during the countdown, whatever message it took away.
    void cancelShutdown();
    /// Unless the screen says to wait, or an update is under way: then the countdown ends as the wait or the update
    /// does.
    void maybeReallyShutDown();
    /// The switch-off waits, saying so, while an update stages or commits. False when none is under way.
    bool holdForUpdate();
    void waitEnded();
    /// The operator hears of it, and a flat battery asks again while it stays flat.
    void powerRequestRefused(Platform::PowerRequest request);
    /// A mains line that has not been read yet says neither.
    [[nodiscard]] bool onBattery() const { return mainsKnown && !plugged_in; }
    [[nodiscard]] bool flatOnBattery() const { return onBattery() && percent <= 0; }

    ECController& controller;
    FaultBanner& faults;

    int percent = 100;
    bool plugged_in = false;
    bool mainsKnown = true;
    bool charging_disabled = false;
    bool batteryTempKnown = true;
    bool warned_about_battery = false;
    bool sternly_warned_about_battery = false;
    bool battery_shutdown = false;
    /// The button is someone else's while the unit sleeps or the companion works.
    bool powerPinOpen = true;
    bool waiting = false;
    /// The countdown ran out under the wait, and nobody has cancelled it since.
    bool heldByWait = false;
    /// A switch-off that nothing cancels, by the battery or the screen's button, waits for an update's commit.
    bool shutDownHeld = false;

    /// The gauge's readings are wrong for a while after the mains has come or gone.
    Platform::Timer disableBatteryUpdatesTimer;
    Platform::Timer buttonHold;
    Platform::Timer really_shut_down_timer;
    Platform::Timer flatBatteryRetry;
};
