/*
 * Hit-tests, drags and draws a ring sector around an origin. A touch is turned into an offset with
 * y upwards, then matched by angle and radius to one part of the sector, which becomes the drag
 * flag. Each move compares the finger's offset with the stored start and returns a changed copy of
 * the starting sector. The start moves along whenever an angle changes, so the calls of one drag
 * depend on each other.
 */
#include "Tarvik/Displays/Views/AlarmPie.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/Measure/SignalSearch.h"
#include "CoreTarvik/Model/ChannelSettings.h"

#include <QPainter>

namespace {

constexpr float angularReach = 10; // degrees, shared between the two sides

// Corrects by one turn at most, so the input must lie from -360 to below 720; 360 itself becomes
// 0.
float wrapped(float degrees)
{
    return degrees < 0 ? degrees + 360 : degrees >= 360 ? degrees - 360 : degrees;
}

PlanePoint onPlane(QPointF offset)
{
    return {static_cast<float>(offset.x()), static_cast<float>(offset.y())};
}

double radiusOf(QPointF offset)
{
    return std::hypot(offset.x(), offset.y());
}

} // namespace

int AlarmPie::testDrag(QPointF touch, AngleModes mode)
{
    start = sector;
    startOffset = offsetOf(touch);
    drag_type = partAt(startOffset, 1, mode);
    if (drag_type == None && partAt(startOffset, 2, mode) != None)
        drag_type = Ignore;
    return drag_type;
}

int AlarmPie::partAt(QPointF offset, int tolerance, AngleModes mode) const
{
    const PlanePoint point = onPlane(offset);
    const auto between = [&](float from, float to) {
        return ChannelSettings::thetaInside(point.h, point.v, wrapped(from), wrapped(to), mode);
    };
    const float sweep = sector.sweep();
    // The margin takes no more than the gap beside the sector: at a sweep of 356 degrees it is 2 a
    // side instead of 5, and a full ring has none.
    const float margin = std::min(angularReach * static_cast<float>(tolerance), 360 - sweep) / 2;
    const double radius = radiusOf(offset);
    if (radius < sector.m1 - reach * tolerance || radius > sector.m2 + reach * tolerance ||
        !between(sector.t1 - margin, sector.t2 + margin))
        return None;

    // Narrow sectors get narrower side zones, which leaves a middle to move them by: a sweep of 20
    // degrees gives 2 at each side.
    const float sideZone = std::min(angularReach, sweep / 5) / 2;
    const double rimZone = std::min(reach, (sector.m2 - sector.m1) / 10);
    // The order settles the corners: the inner rim wins over the sides, and the sides win over the
    // outer rim.
    if (radius <= sector.m1 + rimZone)
        return InnerMag;
    if (between(sector.t1 - margin, sector.t1 + sideZone))
        return CounterClockwiseAperature;
    if (between(sector.t2 - sideZone, sector.t2 + margin))
        return ClockwiseAperature;
    return radius >= sector.m2 - rimZone ? OuterMag : Position;
}

std::optional<AlarmPie::Sector> AlarmPie::handleDrag(QPointF touch, double min_amplitude)
{
    if (drag_type == None)
        return {};
    const QPointF offset = offsetOf(touch);
    // The remainder picks the shorter way round, so going from 350 to 10 degrees is a turn of 20,
    // not -340.
    const float turn =
        Base::roundEven(std::remainder(phaseOf(onPlane(offset)) - phaseOf(onPlane(startOffset)), 360.0f));
    const double outwards = radiusOf(offset) - radiusOf(startOffset);
    const float sweep = start.sweep();

    Sector moved = start;
    switch (drag_type) {
    case Position:
        moved = {wrapped(start.t1 + turn), wrapped(start.t2 + turn), std::max(0.0, start.m1 + outwards)};
        // The ring keeps its width even when the inner radius stops at 0: radii 20 and 50 moved
        // inwards by 30 become 0 and 30.
        moved.m2 = moved.m1 + start.m2 - start.m1;
        break;
    // The sweep stays between 1 and 360 degrees: from a sweep of 90 the turn may run from -270, a
    // full ring, to 89.
    case CounterClockwiseAperature: moved.t1 = wrapped(start.t1 + std::clamp(turn, sweep - 360, sweep - 1)); break;
    case ClockwiseAperature:
        moved.t2 += std::clamp(turn, 1 - sweep, 360 - sweep);
        moved.t2 = moved.t2 == 360 ? moved.t2 : wrapped(moved.t2);
        break;
    case OuterMag: moved.m2 = std::max(start.m2 + outwards, start.m1 + min_amplitude); break;
    case InnerMag: {
        // Past the centre the finger's distance grows again, so the inner radius is held at 0
        // instead of growing back.
        const bool sameSide = startOffset.x() * offset.x() > 0 || startOffset.y() * offset.y() > 0;
        moved.m1 = sameSide ? std::max(0.0, std::min(start.m1 + outwards, start.m2 - min_amplitude)) : 0;
        break;
    }
    }
    // Turns are counted from the last whole degree, so that a drag can go right round.
    if (moved.t1 != start.t1 || moved.t2 != start.t2) {
        // Smaller moves add up because the start stays put until an angle changes: 0.4 degrees
        // rounds to 0, but 0.8 turns the sector by 1.
        start = moved;
        startOffset = offset;
    }
    return moved;
}

void AlarmPie::paint(QPainter& painter, QPen outline) const
{
    const auto pointAt = [&](float angle, double radius) {
        // Qt counts angles anticlockwise from the right, the sector clockwise from the left; hence
        // 180 minus the angle, and the negative span for the arcs below, in sixteenths of a
        // degree.
        return origin + QLineF::fromPolar(radius, 180 - angle).p2();
    };
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (const double radius : {sector.m1, sector.m2}) {
        painter.drawArc(QRectF(origin - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                        qRound((180 - sector.t1) * 16), qRound(-sector.sweep() * 16));
    }
    // A full ring has no sides, only the angle where it was started.
    if (sector.sweep() >= 360) {
        constexpr double fullRingSideOpacity = 0.6;
        QColor side = outline.color();
        side.setAlphaF(side.alphaF() * fullRingSideOpacity);
        outline.setColor(side);
        outline.setDashPattern({1, 4});
        painter.setPen(outline);
    }
    for (const float angle : {sector.t1, sector.t2})
        painter.drawLine(pointAt(angle, sector.m1), pointAt(angle, sector.m2));
}
