#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

#include <QByteArray>

/// What each step of the encoder, conductivity, liftoff and depth-curve wizards does.
///
/// A wizard that acquires is taken whole or not at all: whatever ends it other than Done, it ends as Cancel does, and
/// the set-up and the lists of references from before it stand, in memory and on disk.
class CalibrationWizard : public ControllerDuty {
public:
    explicit CalibrationWizard(ECController& controller);

    /// Opens the conductivity or liftoff wizard from wherever the operator is.
    void beginCurves();
    /// Ends a wizard that acquires as Cancel does, and tells the operator `why`.
    void abandon(const char* why);
    /// Acquisition has stopped. Unless the wizard stopped it, its points can no longer be completed.
    void acquisitionStopped();
    /// The data set now holds another technique's set-up, to which the wizard's points would not belong.
    void dataSetReplaced();
    /// An instrument null has succeeded. Where the wizard was waiting for it, that is a step.
    void nullCompleted();
    /// False once the conductivity or liftoff wizard has taken its null: a null after it would put the points on
    /// either side of it in different frames, and the curves fitted to them would read wrongly.
    [[nodiscard]] bool allowsNull() const;
    /// The value for the depth-curve point that was asked for. It goes to that point, and to nothing once the
    /// calibration that asked for it has ended.
    void valueEntered(std::optional<float> value);
    void clearDepthCurve();
    /// Other coupons or shims than those that the conductivity or liftoff points were taken on leave the technique to
    /// be calibrated again, and the set-up stored with it holds them no longer either. A wizard's Cancel gives both
    /// back.
    void referencesEdited();

private:
    void changedCalibrationFunction();
    void forceDisplayMode();

    void incWizardStep();
    void decWizardStep();
    void cancelWizard();
    void finishWizard();
    void setUnsetDepthCurveCalPoint();
    void depthCurveChanged();

    void advanceEncoder();
    void advanceCurves();
    /// False when the wizard cannot go on.
    [[nodiscard]] bool startLiveView();
    void collectPoint();
    void fitCurves();
    void showReferences();
    void stopLiveView();
    void returnToProbePanel();

    [[nodiscard]] bool configuringCurves() const;
    [[nodiscard]] int nullStep() const;

    /// The reference whose point is being typed.
    struct AwaitedPoint {
        int chan;
        int reference;
    };
    std::optional<AwaitedPoint> awaitedPoint;
    /// Its own stops are no interruption.
    bool stoppingItself = false;
    /// A technique's coupons and shims, names and all, and the set-up stored with it, which holds what was measured
    /// on them.
    struct References {
        std::vector<Material> coupons;
        std::vector<double> shims;
        QString defaultSetup;

        static References of(const TarvoTechnique& technique);
        void giveBackTo(TarvoTechnique& technique) const;
    };
    /// What a conductivity or liftoff wizard changes, as it was when the wizard began: the data set-up, and the
    /// reference lists of the live technique and of the data set's. Every end but Done puts them back.
    struct CurvesBefore {
        QByteArray setup;
        References live;
        References shown;
    };
    std::optional<CurvesBefore> curvesBefore;
    /// What the encoder wizard measures into the data set's copy of the probe record, as it was when the wizard began.
    /// Only Done hands the measurement on to the attached probe; every other end puts this back.
    struct EncoderTest {
        std::optional<float> countsPerCm;
        std::optional<int> start;
        std::optional<int> end;
    };
    std::optional<EncoderTest> encoderBefore;
    [[nodiscard]] EncoderTest encoderTest() const;
    void restoreEncoderTest(const EncoderTest& test);
};
