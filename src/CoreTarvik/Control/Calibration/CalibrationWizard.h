#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// What each step of the encoder, conductivity, liftoff and depth-curve wizards does.
class CalibrationWizard : public ControllerDuty {
public:
    explicit CalibrationWizard(ECController& controller);

    /// Opens the conductivity or liftoff wizard from wherever the operator is.
    void beginCurves();
    /// An instrument null has succeeded. Where the wizard was waiting for it, that is a step.
    void nullCompleted();
    /// The value for the depth-curve point that was asked for. It goes to that point, and to nothing once the
    /// calibration that asked for it has ended.
    void valueEntered(std::optional<float> value);
    void clearDepthCurve();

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
};
