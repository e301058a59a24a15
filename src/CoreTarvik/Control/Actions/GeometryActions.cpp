/*
 * Rotates, scales and shifts the signal display, and turns or moves the C-scan view, in answer to
 * keys and to calls from elsewhere. Signal changes go to the data set's geometry and are reported
 * as setup changes. C-scan changes go to the display options and only ask for a refresh. The
 * position keys serve both, chosen by the display type at the moment of the key press.
 */
#include "CoreTarvik/Control/Actions/GeometryActions.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"

namespace {

constexpr double originStep = 0.5; // divisions
constexpr double cscanShift = 5;
constexpr double cscanTurn = 5; // degrees
constexpr int largeTriggerStep = 10;

} // namespace

GeometryActions::GeometryActions(ECController& controller, RotationSteps& steps) : ControllerDuty(controller)
{
    // The step is asked for at each key press through a captured reference, so the RotationSteps
    // object must outlive these connections.
    on(&AppState::incRotationSmallAction, [this, &steps] { rotate(headChan(), steps.next(RotationSteps::small)); });
    on(&AppState::decRotationSmallAction, [this, &steps] { rotate(headChan(), -steps.next(RotationSteps::small)); });
    on(&AppState::incRotationLargeAction, [this, &steps] { rotate(headChan(), steps.next(RotationSteps::large)); });
    on(&AppState::decRotationLargeAction, [this, &steps] { rotate(headChan(), -steps.next(RotationSteps::large)); });

    on(&AppState::incScaleXAction, [this] { stepScale(Qt::Horizontal, 1); });
    on(&AppState::decScaleXAction, [this] { stepScale(Qt::Horizontal, -1); });
    on(&AppState::incScaleYAction, [this] { stepScale(Qt::Vertical, 1); });
    on(&AppState::decScaleYAction, [this] { stepScale(Qt::Vertical, -1); });

    on(&AppState::adjustBalancePositionUpAction, [this] { stepPosition(0, 1); });
    on(&AppState::adjustBalancePositionDownAction, [this] { stepPosition(0, -1); });
    on(&AppState::adjustBalancePositionLeftAction, [this] { stepPosition(-1, 0); });
    on(&AppState::adjustBalancePositionRightAction, [this] { stepPosition(1, 0); });
    on(&AppState::adjustBalancePositionSelectAction, [this] {
        // On a C-scan the select key makes a quarter turn; on other displays it switches the zoom
        // on and off.
        if (state.DisplayType() == DisplayKind::Cscan)
            rotateCscan(-90, 0);
        else
            options.setZoomed(!options.Zoomed());
    });

    on(&AppState::incCscanXRotAction, [this] { rotateCscan(cscanTurn, 0); });
    on(&AppState::decCscanXRotAction, [this] { rotateCscan(-cscanTurn, 0); });
    on(&AppState::incCscanYRotAction, [this] { rotateCscan(0, cscanTurn); });
    on(&AppState::decCscanYRotAction, [this] { rotateCscan(0, -cscanTurn); });

    on(&AppState::incTrigOffsetAction, [this] { stepTriggerOffset(1); });
    on(&AppState::decTrigOffsetAction, [this] { stepTriggerOffset(-1); });
    on(&AppState::incTrigOffsetBigAction, [this] { stepTriggerOffset(largeTriggerStep); });
    on(&AppState::decTrigOffsetBigAction, [this] { stepTriggerOffset(-largeTriggerStep); });
}

void GeometryActions::rotate(int chan, float degrees)
{
    data.geometry().rotateBy(chan, degrees);
    // The analog output follows the head channel even when another channel was rotated. Its angle
    // is read back after the rotation and rounded to a whole number.
    instrument.setAnalogOutputRotation(Base::roundTo(data.geometry().RotationSetting(headChan())));
    setupChanged();
}

void GeometryActions::scaleHorizontal(int chan, float factor)
{
    data.geometry().scaleHorizontal(chan, factor);
    setupChanged();
}

void GeometryActions::scaleVertical(int chan, float factor)
{
    data.geometry().scaleVertical(chan, factor);
    setupChanged();
}

void GeometryActions::stepScale(Qt::Orientation axis, int direction)
{
    // Steps are even in decibels: a scroll amount of 10 gives 1 dB, a factor of 10^(1/20) or about
    // 1.122, and the opposite key about 0.891. The two multiply to 1, so one press up and one down
    // restore the scale.
    const double decibels = 0.1 * direction * state.other_scroll_amt();
    const auto factor = static_cast<float>(std::pow(10.0, decibels / 20));
    // With a locked ratio the data set keeps the other axis in step by itself.
    const bool both = state.UniformScalingOverride() && !technique.LockAspectRatio();
    // Under the override both calls run whichever axis was asked for. With a locked ratio only the
    // axis asked for is scaled here, as scaling both would apply the factor twice.
    if (both || axis == Qt::Horizontal)
        scaleHorizontal(headChan(), factor);
    if (both || axis == Qt::Vertical)
        scaleVertical(headChan(), factor);
}

void GeometryActions::setOrigin(int chan, double x, double y)
{
    data.geometry().setOriginOffsetX(chan, x);
    data.geometry().setOriginOffsetY(chan, y);
    setupChanged();
}

void GeometryActions::moveOrigin(double dx, double dy)
{
    const int chan = headChan();
    // Reads the present offsets and adds to them, since setOrigin() takes absolute positions.
    setOrigin(chan, data.geometry().getOriginOffsetX(chan) + dx, data.geometry().getOriginOffsetY(chan) + dy);
}

void GeometryActions::setUnderlayOrigin(double x, double y)
{
    // The underlay's position is saved by a request of its own and not reported as a setup change.
    data.UnderlayOffsetX = x;
    data.UnderlayOffsetY = y;
    controller.RequestUnderlaySave();
    controller.Refresh();
}

void GeometryActions::stepPosition(int right, int up)
{
    // A key press moves a C-scan by 5 units of its view, and the origin of other displays by half
    // a division.
    if (state.DisplayType() == DisplayKind::Cscan)
        translateCscan(right * cscanShift, up * cscanShift);
    else
        moveOrigin(right * originStep, up * originStep);
}

void GeometryActions::rotateCscan(double dx, double dy)
{
    options.rotateCscan(dx, dy);
    controller.Refresh();
}

void GeometryActions::translateCscan(double dx, double dy)
{
    options.translateCscan(dx, dy);
    controller.Refresh();
}

void GeometryActions::stepTriggerOffset(int step)
{
    // The sign follows the way the coils are drawn: a large step up reaches the cursor as 10 with
    // the coils reversed and as -10 otherwise.
    moveTriggerOffset(options.plotCoilsReversed(technique.Probe()) ? step : -step);
}

void GeometryActions::moveTriggerOffset(int step)
{
    data.cursor().incTrigOffset(step);
    setupChanged();
}
