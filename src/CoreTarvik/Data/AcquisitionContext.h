#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "Platform/Clock.h"

#include <QString>

#include <optional>

class DisplayOptions;

/// All that a data set may know of the instrument around it. Its owner supplies a fresh one whenever it is asked; a
/// data set on a worker thread gets a copy that never changes.
struct AcquisitionContext {
    /// With the operator's preferences filled in; the rest is for the owner to set.
    [[nodiscard]] static AcquisitionContext from(const DisplayOptions& options);

    bool acquiring = false;
    bool performingMeasurements = false;
    bool sweepDisplay = false;    ///< The controller shows a sweep display.
    bool reviewDisplay2d = false; ///< The review display mode of the data set's technique is two-dimensional.
    /// While a live calibration waits for its defect: how long it waits in all.
    std::optional<std::chrono::milliseconds> liveCalibrationTimeout;

    bool configuringConductivity = false;
    bool configuringLiftoff = false;
    int wizardStep = 0;
    bool vessimoActive = false; ///< A conductivity probe's operating point is locked.

    /// Those of the live technique, when switched on: readings outside them alarm. %IACS and mils.
    struct Limits {
        double min = 0;
        double max = 0;
    };
    std::optional<Limits> conductivityAlarm;
    std::optional<Limits> liftoffAlarm;

    Platform::Uptime now{};
    QString fpgaVersion;

    // The operator's preferences
    AngleModes angleMode = AngleModes::ASME;
    LengthUnit lengthUnit = LengthUnit::INCH;
    LiftoffUnit liftoffUnit = LiftoffUnit::MILS;
    DepthUnit depthUnit = DepthUnit::MILS;
    ScaleUnit scaleUnit = ScaleUnit::DB;
    MeasurementType measType = MeasurementType::VPP;
    MeasurementMode measMode = MeasurementMode::ScaledVolts;
    bool zoomed = false;
    float acqCscanSec = 1;
    float acqCscanCm = 25.4f;
    float acqLissActiveSec = 1;
};
