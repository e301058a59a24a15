#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "Tarvik/Displays/Views/AlarmOverlay.h"

#include <optional>

/// The sector of a polar alarm, which a finger can turn, widen and stretch.
class AlarmPie : public AlarmOverlay {
public:
    static constexpr int CounterClockwiseAperature = 2, ClockwiseAperature = 4, OuterMag = 8, InnerMag = 16;

    /// It runs clockwise from `t1` to `t2`, in degrees from the left; equal angles make a full ring. Radii are pixels.
    struct Sector {
        float t1 = 0, t2 = 0;
        double m1 = 0, m2 = 0;

        [[nodiscard]] float sweep() const { return t2 > t1 ? t2 - t1 : t2 + 360 - t1; }
    };

    void setAlarmParams(QPointF centre, Sector shape)
    {
        origin = centre;
        sector = shape;
    }

    /// Begins a drag if the touch is on or near the sector, and gives its flag.
    int testDrag(QPointF touch, AngleModes mode);
    /// The sector as the finger has left it, its ring at least `min_amplitude` wide; none without a drag.
    [[nodiscard]] std::optional<Sector> handleDrag(QPointF touch, double min_amplitude);

    void paint(QPainter& painter, QPen outline) const;

private:
    /// From the origin, with y upwards.
    [[nodiscard]] QPointF offsetOf(QPointF touch) const { return {touch.x() - origin.x(), origin.y() - touch.y()}; }
    [[nodiscard]] int partAt(QPointF offset, int tolerance, AngleModes mode) const;

    QPointF origin;
    Sector sector;
    Sector start;
    QPointF startOffset;
};
