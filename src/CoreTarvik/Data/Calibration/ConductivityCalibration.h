#pragma once

#include "CoreTarvik/Data/Calibration/CoatingLiftoff.h"
#include "CoreTarvik/Data/Calibration/GoldenCurves.h"

class ECData;
class TarvoTechnique;

/// A data set's conductivity calibration: the points that the wizard takes from the first channel, the curves through
/// them, and the drift correction that goes with them.
class ConductivityCalibration {
public:
    explicit ConductivityCalibration(ECData& data) : data(data) {}

    /// Without a source, the curves are fitted to the operator's points alone.
    void setGoldenSource(GoldenCurveSource source);
    /// The factory's curves for the conductivity probe at the first channel's frequency; null when there are none.
    [[nodiscard]] const ConductivityCurves* loadGoldenConductivityCurves();

    /// As of the last `calibrateConductivity`.
    [[nodiscard]] const ConductivityCurves& curves() const { return fitted; }
    [[nodiscard]] const ConductivityPoints& points() const { return taken.conductivity; }
    [[nodiscard]] const CoatingLiftoff& coating() const { return taken.coating; }
    /// As of the last `calibrateNCLiftoff`.
    [[nodiscard]] const CoatingLiftoffCurve& coatingCurve() const { return coatingFit; }
    /// What a set-up of the data set's technique holds; `checkCurveValidity` must follow.
    void setPoints(ConductivityPoints conductivity, CoatingLiftoff coating);
    /// Drops the points, and the fit through them, unless this technique took them or a set-up of its own supplied
    /// them. The readings of another technique's fit, and another balance, would be wrong.
    void keepOnlyFor(const TarvoTechnique& technique);
    /// Drops them whatever took them: the techniques, their set-ups and balances are gone.
    void forget() { discard({}); }
    /// Drops the conductivity and liftoff points unless `other` has the coupons and shims of the data set's
    /// technique, as their files hold them: read by their places in the lists, points taken on the one would say on
    /// the other what the coupons and shims now at those places read. `other` is the technique as edited, or the one
    /// that a set-up just read was saved with. True when the lists differ. What a wizard keeps to go back to stays.
    bool keepOnlyForReferences(const TarvoTechnique& other);

    struct Reading {
        CalibratedValue conductivity; ///< %IACS
        CalibratedValue liftoff;      ///< Mils.
    };
    /// Of a point of a channel's `conductivityData`.
    [[nodiscard]] Reading read(double h, double v) const;

    // The wizard
    /// The probe has just been nulled in air.
    void collectCondAirPt();
    void collectCondCalPt(int level, int material);
    void collectNCLiftoffAirPt();
    void collectNCLiftoffCalPt(int index);
    /// Keeps the calibration that the wizard starts from.
    void cacheCurveStuff() { cached = taken; }
    /// Goes back to it.
    void unCacheCurveStuff();

    /// Fits the curves. True when that gives a whole calibration.
    bool calibrateConductivity();
    /// Fits the liftoff over a coating, for a technique that does not measure conductivity.
    void calibrateNCLiftoff();
    /// Discards points that were taken with other settings or references than the technique has now.
    void checkCurveValidity();
    void stopDriftCorrection();

private:
    /// Where a technique is stored, which its edits leave as it is.
    struct Owner {
        QString application;
        QString name;

        static Owner of(const TarvoTechnique& technique);
        bool operator==(const Owner&) const = default;
    };

    struct Points {
        ConductivityPoints conductivity;
        CoatingLiftoff coating;
        Owner owner;
    };

    void discard(Owner next);
    /// Follows the reading in air, which lies within `limit` counts of the null.
    void startDriftCorrection(double limit);

    ECData& data;
    Points taken;
    std::optional<Points> cached;
    ConductivityCurves fitted;
    CoatingLiftoffCurve coatingFit;
    bool adjusted_first_cond_cal_pt = false;

    GoldenCurveSource goldenSource;
    std::optional<int> goldenHertz;
    std::optional<ConductivityCurves> golden;
};
