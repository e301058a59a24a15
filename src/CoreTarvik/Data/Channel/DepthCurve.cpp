/*
 * Fits a calibration curve through the reference defects and reads depths from it. Settings exist
 * for both depth units, but there is a single fitted curve, made from whichever settings were
 * active at the time. `UpdateDepthCurve` therefore has to run again after the depth unit, the
 * settings or the reference depths change, before `CalcDepth` is used.
 */
#include "CoreTarvik/Data/Channel/DepthCurve.h"

#include "CoreTarvik/Data/ChannelHost.h"
#include "CoreTarvik/Model/TarvoTechChannel.h"

namespace {

using State = DepthCurveSettings::CurveState;

CalibrationCurve::Type fitOf(const DepthCurveSettings& settings)
{
    using enum CalibrationCurve::Type;
    if (settings.state == State::Off)
        return Error;
    switch (settings.type) {
    case DepthCurveSettings::CurveType::Velmar: return Velmar;
    case DepthCurveSettings::CurveType::Quadratic: return Quadratic;
    case DepthCurveSettings::CurveType::Linear: return Linear;
    }
    return Error;
}

// Only these three fields are written, which is why calibration points survive a change of
// technique.
void choose(DepthCurveSettings& settings, const TarvoTechChannel* choices, DepthUnit unit)
{
    const DepthCurveSettings off;
    settings.state = choices ? choices->CurveState(unit) : off.state;
    settings.type = choices ? choices->CurveType(unit) : off.type;
    settings.mode = choices ? choices->CurveMode(unit) : off.mode;
}

} // namespace

DepthCurveSettings& DepthCurve::active()
{
    return inPercent() ? pct_depth_curve_settings : len_depth_curve_settings;
}

const DepthCurveSettings& DepthCurve::active() const
{
    return inPercent() ? pct_depth_curve_settings : len_depth_curve_settings;
}

// Both sets of settings are filled first, since the refit reads the active one.
void DepthCurve::SetDepthCurveStuff(const TarvoTechChannel* choices, std::span<const double> refs)
{
    choose(len_depth_curve_settings, choices, DepthUnit::MM);
    choose(pct_depth_curve_settings, choices, DepthUnit::PCT);
    UpdateDepthCurve(refs);
}

void DepthCurve::UpdateDepthCurve(std::span<const double> refs)
{
    const DepthCurveSettings& settings = active();
    const bool throughEveryPoint = settings.mode == DepthCurveSettings::CurveMode::Continuous;
    // Assigning a new curve also drops the references of the previous fit.
    depth_curve = {fitOf(settings),
                   throughEveryPoint ? CalibrationCurve::Mode::Continuous : CalibrationCurve::Mode::Single};
    if (inPercent())
        depth_curve.MaxAnswer = 100;
    // Points and depths are paired by index. A defect without a calibration point is skipped and
    // does not shift the later ones.
    for (int defect = 0; settings.state != State::Off && defect < std::ssize(refs); ++defect) {
        if (const auto point = settings.getCalPt(defect))
            depth_curve.addRef(settings.state == State::Angle ? point->angle : point->volts, refs[defect]);
    }
}

std::optional<double> DepthCurve::CalcDepth(float volts, float angle) const
{
    const DepthCurveSettings& settings = active();
    if (settings.state == State::Angle) {
        // Turns the angle by one revolution at most: -30 becomes 330 and 370 becomes 10, while
        // exactly 360 stays.
        angle += angle < 0 ? 360 : angle > 360 ? -360 : 0;
        if (angle >= settings.minAngleInput() && angle <= settings.maxAngleInput())
            return depth_curve.tryGetAnswer(angle);
    } else if (settings.state == State::Volts) {
        // In percent a larger signal still has an answer, since no defect is deeper than the wall.
        if (volts >= settings.minVoltsInput() && (inPercent() || volts <= settings.maxVoltsInput()))
            return depth_curve.tryGetAnswer(volts);
    }
    return {};
}

bool DepthCurve::inPercent() const
{
    return host.context().depthUnit == DepthUnit::PCT;
}
