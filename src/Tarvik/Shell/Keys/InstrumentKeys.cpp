/*
 * Filters key events before they reach `AppState`. `ignore_hw_press` marks a case key as down, and
 * `ignore_hw_release` remembers that its press was swallowed, so that its release is swallowed
 * too.
 */
#include "Tarvik/Shell/Keys/InstrumentKeys.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Shell/Overlays/FaultBanner.h"

void InstrumentKeys::hardwareBtnPressed(ButtonType key)
{
    // A press that comes while another is down is dropped.
    if (std::exchange(ignore_hw_press, true))
        return;
    ignore_hw_release = onlyDismisses();
    if (!ignore_hw_release)
        controller.State().ButtonPress(key);
}

void InstrumentKeys::hardwareBtnTapped(ScannerButton button)
{
    // The order matters: while a case key is down, the tap must not dismiss a fault either.
    if (!ignore_hw_press && !onlyDismisses())
        controller.State().ScannerButtonPressed(button);
}

// The banner is asked first, so that a key dismisses a fault even during a wait.
bool InstrumentKeys::onlyDismisses()
{
    // The banner lies above the wait and takes its touches; a key does the same, and nothing else.
    return faults.FaultHandlerDismissed() || waiting;
}

void InstrumentKeys::hardwareBtnReleased(ButtonType key)
{
    ignore_hw_press = false;
    if (!std::exchange(ignore_hw_release, false))
        controller.State().ButtonRelease(key);
}

void InstrumentKeys::setWaiting(bool on)
{
    // Acts only as the wait begins; repeating the same value or ending the wait disarms nothing.
    if (std::exchange(waiting, on) != on && on)
        controller.State().disarmKey();
}

void InstrumentKeys::simulationKeyPressed(int key)
{
    switch (key) {
    case Qt::Key_F11: controller.simulateOneWireRemoval(); break;
    case Qt::Key_F12: controller.simulateOneWireInstall(); break;
    case Qt::Key_Space: controller.setConductivitySimulatedLiftoffLevel(0); break;
    case Qt::Key_Shift: controller.setConductivitySimulatedLiftoffLevel(1); break;
    case Qt::Key_Control: controller.setConductivitySimulatedLiftoffLevel(2); break;
    default:
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            controller.setConductivitySimulatedDataIndex(key - Qt::Key_0);
    }
}
