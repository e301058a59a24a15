/*
 * Sends start, continue, pause and abort orders to the instrument and keeps one flag that tells
 * whether diagnostics are running. A panel change or a lost connection aborts them through that
 * flag.
 */
#include "CoreTarvik/Control/Acquisition/SelfTests.h"

#include "CoreTarvik/Control/ECController.h"

SelfTests::SelfTests(ECController& controller) : ControllerDuty(controller)
{
    connect(&state, &AppState::handlePanelChanged, this, &SelfTests::abortIfRunning);
    // What the tests measured through a link that has gone is not the instrument's.
    connect(&state.Status(), &StatusInfo::DeviceConnectionChanged, this, [this](bool connected) {
        if (!connected)
            abortIfRunning();
    });
}

bool SelfTests::start(DiagReport& report, DiagControl& control)
{
    if (state.instrumentMissing()) {
        showFault(Aapp::Translate("Lost Connection To Instrument, cannot test"));
        return false;
    }
    controller.HaltAcquisition();
    runningDiagnostics = true;
    // A paused report continues with the date and contents it has; only a fresh run is dated and
    // prepared.
    if (report.IsPaused()) {
        order(control, DiagAction::CONTINUE);
        return true;
    }

    instrument.keepDisplayActive(true);
    control.Date = unit.calendar().localTime().date();
    report.PrepareForStart();
    order(control, DiagAction::START);
    return true;
}

void SelfTests::pause(DiagControl& control)
{
    order(control, DiagAction::PAUSE);
    // The display stays active through a pause, because continuing does not ask for it again.
    runningDiagnostics = false;
}

void SelfTests::abort(DiagControl& control)
{
    order(control, DiagAction::ABORT);
    runningDiagnostics = false;
    instrument.keepDisplayActive(false);
}

void SelfTests::abortIfRunning()
{
    // The signals bring no control block, so a default one carries the order.
    if (DiagControl control; runningDiagnostics)
        abort(control);
}

void SelfTests::order(DiagControl& control, DiagAction action)
{
    control.Action = action;
    instrument.controlDiagnostics(control);
}
