/*
 * Adds the conductivity calibration to the backdrop of the impedance plane. The grid is dimmed
 * first, even in cases where no points follow. Then each liftoff level adds its reference points
 * and, once all its coupons are shown, the fitted curve of the same liftoff. Points and curves go
 * through the one mapping handed in, so they line up with the trace.
 */
#include "Tarvik/Displays/Plane/CalibrationBackdrop.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/State/AppState.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

namespace {

constexpr double leastConductivity = 0.1, greatestConductivity = 110; // %IACS
constexpr double sameLiftoff = 0.1;                                   // mils

Rgb dimmed(Rgb grid, Rgb background)
{
    // Gives 1.2 times the mean of the two colours, capped at 255: 100 and 200 make 180.
    const auto mixed = [](int first, int second) {
        return static_cast<std::uint8_t>(std::min(255, (first + second) * 3 / 5));
    };
    return {mixed(grid.r, background.r), mixed(grid.g, background.g), mixed(grid.b, background.b)};
}

QPolygonF curveOf(const LiftoffLevel& level, const ConductivityCurves& curves, const auto& pixelOf)
{
    // The curve runs a fifth of its domain past either end, within the limits above. A domain of
    // 20 to 25 is drawn from 19 to 26 in steps of 0.14; wide domains keep to steps of 0.2.
    const double margin = (level.theta_cond.DomainMax() - level.theta_cond.DomainMin()) / 5;
    const double start = std::max(leastConductivity, level.theta_cond.DomainMin() - margin);
    const double end = std::min(greatestConductivity, level.theta_cond.DomainMax() + margin);
    const double step = std::min(0.2, (end - start) / 50);
    QPolygonF curve;
    // An empty or reversed range makes the step zero or negative, and the test on it keeps the
    // loop from running without end.
    for (double iacs = start; step > 0 && iacs <= end; iacs += step)
        curve << pixelOf(curves.rawPointAt(level.theta_cond.getAnswer(iacs), level.mag_cond.getAnswer(iacs)));
    return curve;
}

} // namespace

void addConductivityCalibration(Backdrop& backdrop, const AppState& state, int chan, const PlaneMapping& mapping)
{
    const ECData& data = state.Data();
    const DisplayOptions& options = state.Options();
    const bool calibrating = state.CalibratingConductivity();
    const bool calibrated = state.Technique().IsConductivity() && data.conductivityCalibrated();
    if (calibrating || state.CalibratingNonConductivityLiftoff() ||
        (calibrated && options.UnderlayType() != UnderlayType::Off))
        backdrop.gridColor = dimmed(backdrop.gridColor, backdrop.background);
    if (!calibrating && !(calibrated && options.UnderlayType() == UnderlayType::CalPoints))
        return;

    const auto pixelOf = [&](EcDataPoint raw) { return mapping.pixel(data.geometry().preparedDp(chan, raw)); };
    const ConductivityPoints& points = data.conductivity().points();
    const int coupons = static_cast<int>(points.cond_refs.size());
    // Counts the points taken so far from the step of the wizard. Outside a calibration the limit
    // is out of reach, so all stored points show.
    const int taken =
        calibrating ? state.WizardStep() - WizardScript::conductivityNullStep - 1 : std::numeric_limits<int>::max();

    // Level 0 is the bare coupons and has no entry in liftoff_refs, so level n reads entry n - 1.
    for (int level = 0; level < std::ssize(points.cond_cal_pts) && level <= std::ssize(points.liftoff_refs); ++level) {
        const double liftoff = level == 0 ? 0 : points.liftoff_refs[level - 1];
        // Points are taken level by level. With 3 coupons and 4 points taken, level 0 shows 3,
        // level 1 shows 1, and level 2 gets a negative count and shows none.
        const int shown =
            std::min({coupons, taken - level * coupons, static_cast<int>(points.cond_cal_pts[level].size())});
        for (int coupon = 0; coupon < shown; ++coupon) {
            // The bare coupons give their conductivity, and one coupon gives the thickness of each shim.
            const QString label = level == 0    ? points.cond_refs[coupon].display_string(options.ConductivityUnit())
                                  : coupon == 0 ? ThicknessUnit(options.LiftoffUnit()).SystemValToDisplayString(liftoff)
                                                : QString();
            backdrop.references.push_back({pixelOf(points.cond_cal_pts[level][coupon]), label});
        }
        const ConductivityCurves& curves = data.conductivity().curves();
        const auto fitted = std::ranges::find_if(curves.levels(), [&](const LiftoffLevel& other) {
            return std::abs(other.liftoff - liftoff) < sameLiftoff;
        });
        if (shown == coupons && fitted != curves.levels().end())
            backdrop.curves.push_back(curveOf(*fitted, curves, pixelOf));
    }
}
