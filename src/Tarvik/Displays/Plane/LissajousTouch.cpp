/*
 * Turns touches, taps and the wheel into controller calls. fingerDown settles what a single finger
 * has grabbed, fingerMoved applies each movement to it, and clearAllPointerStuff ends the drag.
 * One finger moves an alarm handle, the underlay or the origin; two fingers scale or rotate.
 * Movements are measured from each finger's anchor, which moves along so that every step is
 * applied once.
 */
#include "Tarvik/Displays/Plane/Lissajous.h"

#include "CoreTarvik/Control/ECController.h"

bool Lissajous::fingerDown(Finger& finger)
{
    // A further finger leaves the grab of the first as it is.
    if (pointers.count() > 1)
        return true;
    // Alarm handles come before the origin and the underlay, but only in review. Only the overlay
    // in use is tested.
    if (state.AdjustingAlarms() && !state.IsAcquiring() &&
        ((overlay == Overlay::Box && alarm_box.testDrag(finger.at) != AlarmOverlay::None) ||
         (overlay == Overlay::Pie && alarm_pie.testDrag(finger.at, options.AngleMode()) != AlarmOverlay::None))) {
        update();
        return true;
    }

    const bool underlayMoves = !state.IsAcquiring() && !technique.IsConductivity() &&
                               state.ActivePanel() == PanelFunction::Underlays && data.UnderlayDataEnabled() &&
                               !data.underlayData(Channel()).empty();
    const QPointF fromUnderlay = finger.at - underlayOrigin(), fromOrigin = finger.at - mapping().origin;
    // The nearer origin is grabbed, and a tie goes to the plane's own. Manhattan lengths decide: a
    // finger (30, 40) from the underlay's and (50, 10) from the plane's compares 70 with 60 and
    // takes the plane's, though the straight distances are 50 and about 51.
    dragged = underlayMoves && fromUnderlay.manhattanLength() < fromOrigin.manhattanLength() ? Dragged::Underlay
                                                                                             : Dragged::Origin;
    // fingerMoved subtracts this offset, so the origin does not jump to the finger when the drag
    // starts.
    grabOffset = dragged == Dragged::Underlay ? fromUnderlay : fromOrigin;
    update();
    return true;
}

void Lissajous::fingerMoved(Finger& finger)
{
    if (pointers.count() == 1) {
        const QPointF origin = centred().divisions(finger.at - grabOffset);
        if (dragged == Dragged::Underlay)
            controller.SetDataUnderlayOriginOffset(origin.x(), origin.y());
        else if (!dragAlarm(finger.at))
            controller.SetOriginOffset(Channel(), origin.x(), origin.y());
    } else if (const Finger* const other = pointers.otherThan(finger); other && takesTwoFingers()) {
        // rotateWith keeps its own anchor. Falling through to the assignment at the end would
        // discard turns still too small to send.
        if (isAdjustable() && state.AdjustingRotation())
            return rotateWith(finger);
        // Taking absolute values makes it irrelevant which finger is on which side. At a height of
        // 400, a gap that grows from 100 to 200 gives 1.5 and shrinking back gives 1 / 1.5, so the
        // two cancel. The factor stays above zero.
        const auto factor = [&](double before, double now) {
            const double change = 2 * (std::abs(now) - std::abs(before)) / height();
            return change >= 0 ? 1 + change : 1 / (1 - change);
        };
        const QPointF before = finger.anchor - other->anchor, now = finger.at - other->anchor;
        scaleBy(factor(before.x(), now.x()), factor(before.y(), now.y()));
    }
    finger.anchor = finger.at;
}

bool Lissajous::dragAlarm(QPointF to)
{
    // The scale spans ten divisions: at 400, half a division is 20 and a radius of 120 becomes 120
    // * 10 / 400 = 3. False means that no handle was being dragged, and fingerMoved then moves the
    // origin instead.
    const PlaneMapping plane = mapping();
    const double halfDivision = plane.scale / 20;
    AlarmSetting alarm = data.alarms().Alarm(Channel());
    AlarmArea& area = alarm.area;
    if (const std::optional<QRectF> box = alarm_box.handleDrag(to, {halfDivision, halfDivision})) {
        // Screen y grows downwards, so the rectangle's bottom edge holds the lower limit.
        const QPointF low = plane.divisions(box->bottomLeft()), high = plane.divisions(box->topRight());
        // Other alarm types drawn as a box keep their stored X limits.
        if (alarm.type == ChannelSettings::AlarmBox) {
            area.x1 = static_cast<float>(low.x());
            area.x2 = static_cast<float>(high.x());
        }
        area.y1 = static_cast<float>(low.y());
        area.y2 = static_cast<float>(high.y());
    } else if (const std::optional<AlarmPie::Sector> sector = alarm_pie.handleDrag(to, halfDivision)) {
        area.t1 = sector->t1;
        area.t2 = sector->t2;
        area.mag1 = static_cast<float>(sector->m1 * 10 / plane.scale);
        area.mag2 = static_cast<float>(sector->m2 * 10 / plane.scale);
    } else {
        return false;
    }
    controller.SetAlarmStuff(Channel(), alarm);
    return true;
}

bool Lissajous::takesTwoFingers() const
{
    return technique.IsConductivity() || (isAdjustable() && (state.AdjustingScale() || state.AdjustingRotation()));
}

// angleTo gives 0 to 360, and the remainder folds 359 into -1, so a slight turn back is not sent
// as almost a full circle. Two moves of 0.3 degrees send nothing at first, then 0.6 rounds to 1.
void Lissajous::rotateWith(Finger& finger)
{
    // Clockwise on the screen. The anchor stays until the turn amounts to a degree.
    const double degrees =
        std::rint(std::remainder(QLineF(nullPoint, finger.at).angleTo({nullPoint, finger.anchor}), 360));
    if (degrees == 0)
        return;
    controller.RotateBy(static_cast<float>(degrees));
    finger.anchor = finger.at;
}

void Lissajous::scaleBy(double horizontal, double vertical)
{
    // Uniform scaling gives both axes the product, so 1.5 and 1.2 become 1.8 each. A wheel pinch,
    // which passes 1 for the horizontal, then acts on both axes too.
    if (state.UniformScalingOverride() && !technique.LockAspectRatio() && !state.IsAcquiring())
        horizontal = vertical = horizontal * vertical;
    if (horizontal != 1)
        controller.ScaleHorizontal(static_cast<float>(horizontal));
    if (vertical != 1)
        controller.ScaleVertical(static_cast<float>(vertical));
}

bool Lissajous::wheelPinched(double ratio)
{
    if (!takesTwoFingers())
        return true;
    // Rotation uses only the direction of the pinch: ratios of 1.1 and 1.5 both turn by one
    // degree.
    if (isAdjustable() && state.AdjustingRotation())
        controller.RotateBy(ratio > 1 ? 1 : -1);
    else
        scaleBy(1, ratio);
    return true;
}

// A cancelled finger is the exception: the drag goes on while other pointers remain.
void Lissajous::fingerUp(bool cancelled)
{
    // Lifting either finger ends the whole gesture.
    if (!cancelled || pointers.count() == 0)
        clearAllPointerStuff();
}

void Lissajous::clearAllPointerStuff()
{
    LiveView::clearAllPointerStuff();
    alarm_box.clearDrag();
    alarm_pie.clearDrag();
    // The field is reset before the controller is called, and only an underlay drag asks for this
    // refresh.
    if (std::exchange(dragged, Dragged::Nothing) == Dragged::Underlay)
        controller.Refresh(true);
    update();
}

void Lissajous::tapped(QPointF at)
{
    if (statusArea.contains(at) && technique.IsConductivity() && !state.CalibratingConductivity() &&
        !data.conductivityCalibrated()) {
        controller.calibrateConductivityOrLiftoffCurves();
    } else if (scaleTextArea.contains(at) && state.AdjustingScale() && !technique.LockAspectRatio()) {
        state.toggleUniformScalingOverride();
        controller.Refresh();
    }
}

void Lissajous::doubleTapped(QPointF)
{
    controller.CenterData(Channel(), ownCoil());
    controller.Refresh(true);
}
