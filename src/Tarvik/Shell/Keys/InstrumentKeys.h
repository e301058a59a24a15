#pragma once

#include "CoreTarvik/State/Keys/SoftKeys.h"

class ECController;
class FaultBanner;

/// Passes the unit's keys on to `AppState`, one at a time. While a fault is shown, a key only dismisses it.
class InstrumentKeys {
public:
    InstrumentKeys(ECController& controller, FaultBanner& faults) : controller(controller), faults(faults) {}

    void hardwareBtnPressed(ButtonType key);
    void hardwareBtnReleased(ButtonType key);
    /// The keys of a physical keyboard that stand for the probe: `key` is a `Qt::Key`.
    void simulationKeyPressed(int key);

private:
    ECController& controller;
    FaultBanner& faults;
    bool ignore_hw_press = false;
    bool ignore_hw_release = false;
};
