#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"
#include "Instrument/Diagnostics.h"

/// Starts, pauses and aborts the hardware's diagnostics, which cannot run beside an acquisition.
class SelfTests : public ControllerDuty {
public:
    explicit SelfTests(ECController& controller);

    [[nodiscard]] bool running() const { return runningDiagnostics; }
    void setRunning(bool running) { runningDiagnostics = running; }

    /// Or continues, when the report is paused. Refused, with the reason on the banner, while the instrument is
    /// missing: the results would not be the instrument's.
    [[nodiscard]] bool start(DiagReport& report, DiagControl& control);
    void pause(DiagControl& control);
    void abort(DiagControl& control);
    void abortIfRunning();

private:
    void order(DiagControl& control, DiagAction action);

    bool runningDiagnostics = false;
};
