#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

class CalibrationWizard;
class InstrumentSetup;
class NoiseTest;
class PendingSaves;
class SelfTests;

/// Starting and stopping, the instrument null, and the alarm outputs.
class Acquisition : public ControllerDuty {
public:
    struct Partners {
        InstrumentSetup& setup;
        NoiseTest& noiseTest;
        SelfTests& selfTests;
        PendingSaves& saves;
        CalibrationWizard& wizard;
    };

    Acquisition(ECController& controller, const Partners& partners);

    void toggleAcquire();
    /// The null runs a moment later, under the wait frame.
    void nullRequested();
    void clearRequested();
    /// The outputs are only written when this changes.
    void setAlarming(bool alarming);
    /// A custom encoder's resolution is what the next custom encoder starts from, after a restart too.
    void rememberCustomEncoder();

private:
    [[nodiscard]] bool readyToStart();
    void start();
    void stop();
    void setAcquiring(bool acquiring);
    void showNewState();
    [[nodiscard]] bool performNull(bool simulated);

    const Partners partners;
    bool prev_alarm_state = false;
    bool nulling = false;
};
