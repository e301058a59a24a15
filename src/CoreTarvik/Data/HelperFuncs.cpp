/*
 * Supplies the amplitude unit's text and the geometry for cutting a line at the edges of a box.
 */
#include "CoreTarvik/Data/HelperFuncs.h"

#include "CoreTarvik/Model/SettingTexts.h"

namespace HelperFuncs {
namespace {

// Shorter extents count as none, which keeps the divisions in `intersection` away from zero.
constexpr double noDistance = 1e-6;

} // namespace

QString DivisionsString(bool force_div, MeasurementMode mode)
{
    return CoreStringers::AmplitudeUnitString(force_div ? MeasurementMode::RawVolts : mode);
}

// Picks the corner in the same quarter of the box as the segment's middle: in a box of 100 by 80,
// (95, 60) to (105, 90) has its middle at (100, 75), which gives (100, 80).
std::optional<QPointF> cornercrosser(const QLineF& segment, QSizeF box)
{
    if (std::abs(segment.dx()) <= noDistance || std::abs(segment.dy()) <= noDistance)
        return {};
    const QPointF middle = segment.center();
    return QPointF(middle.x() > box.width() / 2 ? box.width() : 0, middle.y() > box.height() / 2 ? box.height() : 0);
}

QPointF intersection(const QLineF& segment, QSizeF box)
{
    const QPointF edges(segment.dx() >= noDistance ? box.width() : 0, segment.dy() >= noDistance ? box.height() : 0);
    if (std::abs(segment.dx()) < noDistance)
        return {segment.x2(), edges.y()};
    if (std::abs(segment.dy()) < noDistance)
        return {edges.x(), segment.y2()};

    // Fractions of the segment; the smaller edge is met first.
    const double toSide = (edges.x() - segment.x1()) / segment.dx();
    const double toTopOrBottom = (edges.y() - segment.y1()) / segment.dy();
    if (toSide <= toTopOrBottom)
        return {edges.x(), segment.pointAt(toSide).y()};
    return {segment.pointAt(toTopOrBottom).x(), edges.y()};
}

} // namespace HelperFuncs
