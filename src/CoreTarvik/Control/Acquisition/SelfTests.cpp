#include "CoreTarvik/Control/Acquisition/SelfTests.h"

#include "CoreTarvik/Control/ECController.h"

SelfTests::SelfTests(ECController& controller) : ControllerDuty(controller)
{
    connect(&state, &AppState::handlePanelChanged, this, &SelfTests::abortIfRunning);
}

void SelfTests::start(DiagReport& report, DiagControl& control)
{
    controller.HaltAcquisition();
    runningDiagnostics = true;
    if (report.IsPaused())
        return order(control, DiagAction::CONTINUE);

    instrument.keepDisplayActive(true);
    control.Date = unit.calendar().localTime().date();
    report.PrepareForStart();
    order(control, DiagAction::START);
}

void SelfTests::pause(DiagControl& control)
{
    order(control, DiagAction::PAUSE);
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
    if (DiagControl control; runningDiagnostics)
        abort(control);
}

void SelfTests::order(DiagControl& control, DiagAction action)
{
    control.Action = action;
    instrument.controlDiagnostics(control);
}
