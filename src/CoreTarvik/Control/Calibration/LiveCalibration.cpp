#include "CoreTarvik/Control/Calibration/LiveCalibration.h"

#include "CoreTarvik/Control/ECController.h"

using namespace std::chrono_literals;

LiveCalibration::LiveCalibration(ECController& controller) : ControllerDuty(controller)
{
    on(&AppState::autoRotateLiftoffAction, [this] { request(Kind::Rotation); });
    on(&AppState::autoScaleDefectAction, [this] { request(Kind::Scale); });
    // A wait belongs to the rotation or scaling that asked for it: whatever way that ends, by a key, another panel or a
    // new probe, it takes the wait along, and the signal is not turned or sized unasked.
    connect(&state, &AppState::calibrationFunctionChanged, this, [this] {
        if (wait)
            cancel();
    });
}

std::chrono::milliseconds LiveCalibration::timeout() const
{
    return data.isArray() ? 5000ms : 2500ms;
}

Platform::Uptime LiveCalibration::fullWait() const
{
    return timeout() + data.filters().FilterDelayOffsetMilliseconds();
}

std::optional<std::chrono::milliseconds> LiveCalibration::remaining() const
{
    return wait ? std::optional(std::chrono::ceil<std::chrono::milliseconds>(wait->left)) : std::nullopt;
}

void LiveCalibration::request(Kind kind)
{
    if (wait && wait->left >= fullWait())
        return;
    // A rotation or scale fitted to a simulation would be kept, and laid over the instrument's signal once it is back.
    if (state.refusedOnStandIn(AppState::StandInUse::Calibrate))
        return;
    // A second press cuts the wait short.
    if (wait || !state.IsAcquiring())
        return calibrateNow(kind);
    controller.clearRequested();
    arm(kind);
}

void LiveCalibration::arm(Kind kind)
{
    wait = {kind, fullWait()};
    last_caltimer_check = unit.clock().now();
    state.updateLiveCalDoneButtonText();
}

void LiveCalibration::restart()
{
    if (wait)
        arm(wait->kind);
}

void LiveCalibration::cancel()
{
    wait.reset();
    state.updateLiveCalDoneButtonText();
}

void LiveCalibration::countDown()
{
    if (!wait)
        return;
    const Platform::Uptime now = unit.clock().now();
    wait->left -= now - std::exchange(last_caltimer_check, now);
    if (wait->left <= 0s)
        calibrateNow(wait->kind);
    else
        state.updateLiveCalDoneButtonText();
}

void LiveCalibration::calibrateNow(Kind kind)
{
    cancel();
    if (kind == Kind::Rotation)
        data.calibrateRotation(headChan());
    else
        data.calibrateScale(headChan());
    setupChanged();
}
