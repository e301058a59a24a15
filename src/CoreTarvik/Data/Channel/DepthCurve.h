#pragma once

#include "CoreTarvik/Data/Calibration/CalibrationCurve.h"
#include "CoreTarvik/Model/DepthCurveSettings.h"

#include <span>

class ChannelHost;
class TarvoTechChannel;

/// How a channel reads a defect's depth from a signal. Depths in length units and in percent of the wall each have
/// their own settings and points; the operator's depth unit says which are active.
class DepthCurve {
public:
    explicit DepthCurve(const ChannelHost& host) : host(host) {}

    DepthCurveSettings len_depth_curve_settings;
    DepthCurveSettings pct_depth_curve_settings;

    [[nodiscard]] DepthCurveSettings& active();
    [[nodiscard]] const DepthCurveSettings& active() const;

    /// Takes both states, types and modes from the technique, or switches both off without one. The points stay.
    void SetDepthCurveStuff(const TarvoTechChannel* choices, std::span<const double> refs);

    /// Refits the curve through the active points. `refs` are the depths of the reference defects, in the active unit.
    void UpdateDepthCurve(std::span<const double> refs);

    [[nodiscard]] const CalibrationCurve& GetDepthCurve() const { return depth_curve; }

    /// None when the curve is off or the signal lies outside what was calibrated.
    [[nodiscard]] std::optional<double> CalcDepth(float volts, float angle) const;

private:
    [[nodiscard]] bool inPercent() const;

    const ChannelHost& host;
    CalibrationCurve depth_curve;
};
