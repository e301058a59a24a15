/*
 * Calibrates liftoff over a coating from one point per shim, then reads the liftoff of later
 * points. The constructor starts the line in the first shim's direction, turns it towards
 * following shims that lie close enough to it, and gives the curve each shim's distance along it.
 * Readings are projected onto the line as the shims left it and do not turn it.
 */
#include "CoreTarvik/Data/Calibration/CoatingLiftoff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double degreesOf(double h, double v)
{
    // atan2 gives -180 to 180, so a point straight down comes out as -90 and leaves as 270.
    const double degrees = std::atan2(v, h) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

} // namespace

CoatingLiftoffCurve::CoatingLiftoffCurve(const CoatingLiftoff& points, std::span<const double> liftoff_refs)
{
    const std::vector<EcDataPoint>& shims = points.nc_liftoff_cal_pts;
    if (shims.empty() || shims.size() != liftoff_refs.size())
        return;
    const EcDataPoint first = shims.front();
    nc_liftoff_angle_adjustment_min_amp = std::trunc(ConductivityCurves::conductivityMag(first.h, first.v));
    nc_liftoff_cal_angle = degreesOf(first.h, first.v);

    constexpr double bareMaterial = 0.001;
    nc_liftoff_curve.addRef(bareMaterial, 0);
    std::vector<CalibrationCurve::Ref> along{{bareMaterial, 0}};
    for (std::size_t shim = 0; shim < shims.size(); ++shim) {
        along.push_back({extractNCLiftoffComponent(shims[shim].h, shims[shim].v, true).counts, liftoff_refs[shim]});
        nc_liftoff_curve.addRef(along.back().key, along.back().answer);
    }
    // Sorting by thickness lets the shims be taken in any order. Thicknesses 0, 2, 5 at 0.001,
    // 300, 450 counts pass; two equal shims do not.
    std::ranges::sort(along, {}, &CalibrationCurve::Ref::answer);
    is_fitted = std::ranges::adjacent_find(along, [](const auto& thinner, const auto& thicker) {
                    return thicker.answer <= thinner.answer || thicker.key <= thinner.key;
                }) == along.end();
}

CalibratedValue CoatingLiftoffCurve::findNCLiftoff(double h, double v) const
{
    const Component component = componentAlong(h, v, nc_liftoff_cal_angle);
    const std::optional<double> liftoff = nc_liftoff_curve.tryGetAnswer(component.counts);
    if (!liftoff)
        return {};
    return {*liftoff, component.in_range};
}

CoatingLiftoffCurve::Component CoatingLiftoffCurve::extractNCLiftoffComponent(double h, double v, bool follow)
{
    const Component component = componentAlong(h, v, nc_liftoff_cal_angle);
    if (component.in_range && follow && h * h + v * v >= nc_liftoff_angle_adjustment_min_amp) {
        nc_liftoff_cal_angle = degreesOf(h, v);
        return componentAlong(h, v, nc_liftoff_cal_angle);
    }
    return component;
}

CoatingLiftoffCurve::Component CoatingLiftoffCurve::componentAlong(double h, double v, double degrees) const
{
    const double off = std::abs(degreesOf(h, v) - degrees);
    const double radians = degrees * std::numbers::pi / 180;
    // A point on the far side of the null gives the same counts, so only the angle tells it apart.
    // Directions of 350 and 10 degrees differ by 340, which counts as 20.
    return {std::abs(std::cos(radians) * h + std::sin(radians) * v),
            std::min(off, 360 - off) <= nc_liftoff_angle_adjustment_max};
}
