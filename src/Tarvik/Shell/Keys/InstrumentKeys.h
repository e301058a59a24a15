#pragma once

#include "CoreTarvik/State/Keys/SoftKeys.h"

class ECController;
class FaultBanner;

/// Passes the unit's keys, the case's and the scanner's, on to `AppState`, one at a time. While a fault is shown, a key
/// only dismisses it; while the screen says to wait, that is all that a key can do, as it is all that a touch can do.
class InstrumentKeys {
public:
    InstrumentKeys(ECController& controller, FaultBanner& faults) : controller(controller), faults(faults) {}

    void hardwareBtnPressed(ButtonType key);
    void hardwareBtnReleased(ButtonType key);
    /// A press and its release at once, of a button of the scanner. It is dropped while a key of the case is down.
    void hardwareBtnTapped(ScannerButton button);
    /// A key that is down as the wait begins does nothing more either.
    void setWaiting(bool on);
    /// The keys of a physical keyboard that stand for the probe: `key` is a `Qt::Key`.
    void simulationKeyPressed(int key);

private:
    /// The press dismissed the newest fault, or the screen says to wait: the key does nothing else.
    [[nodiscard]] bool onlyDismisses();

    ECController& controller;
    FaultBanner& faults;
    bool ignore_hw_press = false;
    bool ignore_hw_release = false;
    bool waiting = false;
};
