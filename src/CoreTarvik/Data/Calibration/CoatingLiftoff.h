#pragma once

#include "CoreTarvik/Data/Calibration/ConductivityCurves.h"

#include <span>
#include <vector>

/// The points of the liftoff wizard of a technique that does not measure conductivity: one under each shim, and one in
/// air. The probe was nulled on the bare material, which is therefore liftoff 0.
struct CoatingLiftoff {
    EcDataPoint nc_liftoff_air_pt;
    std::vector<EcDataPoint> nc_liftoff_cal_pts;
};

/// Liftoff over a non-conductive coating, from how far a point lies along the line that the shims' points follow away
/// from the bare material. No readout offers it: `NCLiftoffCalibrated` stays false.
class CoatingLiftoffCurve {
public:
    /// A point that leaves the liftoff line by more than this is no liftoff.
    static constexpr double nc_liftoff_angle_adjustment_max = 45; // degrees
    static constexpr bool NCLiftoffCalibrated = false;

    /// Not fitted.
    CoatingLiftoffCurve() = default;
    /// Fits the curve when there is a point for every shim; `liftoff_refs` are the shims' thicknesses.
    CoatingLiftoffCurve(const CoatingLiftoff& points, std::span<const double> liftoff_refs);

    /// Whether the wizard's points gave a curve: each thicker shim lies farther along the liftoff line.
    [[nodiscard]] bool fitted() const { return is_fitted; }
    /// In the coating's liftoff unit; not valid off the liftoff line or without a fit.
    [[nodiscard]] CalibratedValue findNCLiftoff(double h, double v) const;

private:
    struct Component {
        double counts = 0; ///< along the liftoff line
        bool in_range = false;
    };
    /// With `follow`, a point clear of the null turns the liftoff line towards itself.
    Component extractNCLiftoffComponent(double h, double v, bool follow);
    [[nodiscard]] Component componentAlong(double h, double v, double degrees) const;

    CalibrationCurve nc_liftoff_curve{CalibrationCurve::Type::Velmar, CalibrationCurve::Mode::Single};
    double nc_liftoff_cal_angle = 0;                // degrees
    double nc_liftoff_angle_adjustment_min_amp = 0; // counts squared
    bool is_fitted = false;
};
