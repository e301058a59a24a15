#pragma once

#include "CoreTarvik/Data/Calibration/CalibrationCurve.h"
#include "CoreTarvik/Model/EcDataPoint.h"
#include "CoreTarvik/Model/Materials/Material.h"

/// What the operator's conductivity calibration took: all that is stored of it.
struct ConductivityPoints {
    std::vector<Material> cond_refs;
    std::vector<double> liftoff_refs; ///< Mils.

    // The instrument's settings at the time.
    int cond_freq = 0;
    float cond_drive = 0;
    int cond_gain = 0;

    /// By level, then by reference material. Level 0 is the bare material, level n lies under the nth shim.
    /// The probe was nulled in air, so air is the origin.
    std::vector<std::vector<EcDataPoint>> cond_cal_pts;

    /// Grows the lists as needed.
    void setConductivityCalPoint(int level, int material, EcDataPoint point);
    /// Whether there is a point for every material at every level.
    [[nodiscard]] bool complete() const;
};

/// The conductivity curve of one liftoff. Conductivity is in %IACS, angles in degrees, magnitudes in counts.
struct LiftoffLevel {
    explicit LiftoffLevel(double mils);

    double liftoff;              ///< Mils.
    CalibrationCurve cond_theta; ///< Conductivity of an angle.
    CalibrationCurve theta_cond; ///< Angle of a conductivity.
    CalibrationCurve mag_cond;   ///< Magnitude of a conductivity.

    void add(double conductivity, double angle, double magnitude);
};

/// The way that one reference material's point takes towards air as the probe is lifted.
struct LiftoffPath {
    double conductivity = 0;
    CalibrationCurve x_mag; ///< Horizontal counts at a magnitude.
    CalibrationCurve y_mag; ///< Vertical counts at a magnitude.
};

/// A reading, and whether the calibration can vouch for it.
struct CalibratedValue {
    double value = 0;
    bool valid = false;
};

/// Reads conductivity and liftoff from a point of the impedance plane. Two or three of the operator's points are enough
/// when the probe's factory ("golden") curves supply the shape between them.
class ConductivityCurves {
public:
    struct Counts {
        double h = 0;
        double v = 0;
    };

    /// Not calibrated.
    ConductivityCurves() = default;
    /// Fits the curves to the points. Lists that do not fit each other leave it not calibrated. `golden` may be null.
    ConductivityCurves(ConductivityPoints points, const ConductivityCurves* golden);
    /// A ready-made calibration.
    ConductivityCurves(ConductivityPoints references, std::vector<LiftoffLevel> levels);

    [[nodiscard]] bool conductivityCalibrated() const;
    [[nodiscard]] const ConductivityPoints& points() const { return taken; }
    /// By rising liftoff: the operator's levels, and the factory's between and beyond them.
    [[nodiscard]] const std::vector<LiftoffLevel>& levels() const { return curves; }
    /// One for each reference material; none without a shim.
    [[nodiscard]] const std::vector<LiftoffPath>& paths() const { return liftoffPaths; }
    /// The turn of the plane that keeps the curves' angles clear of 0 and 360.
    [[nodiscard]] double thetaOffset() const { return cond_theta_offset; }
    /// The nearest to air that the calibration reaches, in counts.
    [[nodiscard]] double smallestMagnitude() const { return curves.empty() ? 0 : curves.back().mag_cond.RangeMin(); }

    [[nodiscard]] double conductivityAngle(double h, double v) const;
    [[nodiscard]] static double conductivityMag(double h, double v);
    [[nodiscard]] Counts conductivityAngleMagToDataPoint(double angle, double magnitude) const;
    /// The same, rounded and kept within the converter's range.
    [[nodiscard]] EcDataPoint rawPointAt(double angle, double magnitude) const;

    /// %IACS
    [[nodiscard]] CalibratedValue findConductivity(double angle, double magnitude) const;
    /// Mils, given what `findConductivity` found.
    [[nodiscard]] CalibratedValue findLiftoff(double conductivity, double magnitude) const;

    /// The curve of any liftoff, interpolated across the levels.
    [[nodiscard]] LiftoffLevel generateLevelForLiftoff(double mils) const;

private:
    [[nodiscard]] double conductivityOf(std::size_t material) const;
    /// The liftoff at which the metal no longer shows.
    [[nodiscard]] double airLiftoff() const { return taken.cond_freq < 100'000 ? 12'000 : 6'000; }
    [[nodiscard]] double determineConductivityAngleOffset(const ConductivityCurves* golden) const;
    void traceLiftoffPaths();

    ConductivityPoints taken;
    double cond_theta_offset = 0;
    std::vector<LiftoffLevel> curves;
    std::vector<LiftoffPath> liftoffPaths;
};
