#pragma once

#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "CoreTarvik/State/Functions.h"

class AppState;
class ControllerCommands;

enum class OperatingMode { Live, Review, SweptFrequency, NoiseTest, IsoTest };

/// The test that the tools run in `tool`, if any.
[[nodiscard]] std::optional<OperatingMode> testOf(ToolsFunction tool);

/// Review and the three test modes. Each puts a technique of its own in place of the live one, which is kept here,
/// unsaved edits and all, until the mode ends.
class OperatingModes {
public:
    OperatingModes(AppState& state, ControllerCommands& controller) : state(state), controller(controller) {}

    [[nodiscard]] OperatingMode current() const { return mode; }
    [[nodiscard]] bool inTestMode() const { return mode != OperatingMode::Live && mode != OperatingMode::Review; }
    /// Meaningful outside the live mode only.
    [[nodiscard]] const TarvoTechnique& techniqueSetAside() const { return cached_live; }
    /// The record of the probe that is plugged in, which during review is not the one on show.
    [[nodiscard]] TarvoProbeInfo& attachedProbe();

    void enterReview();
    /// Only the controller's one way out of review calls this, so that the data set leaves the recording too.
    void exitReview();
    void enterTest(OperatingMode test);
    /// Only the controller's one way out of a test calls this, once acquisition has stopped, so that the data set
    /// leaves the test too. Gives the test that has ended; none outside a test.
    std::optional<OperatingMode> exitTest();

    // The keys of the ISO tests, each by +1 or -1.
    void stepIsoFrequency(int direction);
    void stepIsoDrive(int direction);
    void stepIsoGain(int direction);

    // The swept-frequency plot: fitted to the curves, or scaled by hand.
    [[nodiscard]] bool sweptAutoScale() const { return sweptfreq_autoscale; }
    [[nodiscard]] double sweptScale() const { return swept_scale; }
    /// By a factor of 1 + `holdStep` / 50 up or down, never below 1/100; only while the plot is scaled by hand.
    void stepSweptScale(int direction, int holdStep);
    void toggleSweptAutoScale();

private:
    AppState& state;
    ControllerCommands& controller;

    OperatingMode mode = OperatingMode::Live;
    TarvoTechnique cached_live;
    TarvoProbeInfo cached_probe;
    bool sweptfreq_autoscale = true;
    double swept_scale = 1;
};
