#pragma once

#include "CoreTarvik/Data/Calibration/CalibrationCurve.h"
#include "CoreTarvik/Data/Services/AlarmChecker.h"

class FilterSettings;
struct FilterParams;

/// The filters and mixes of a data set's channels, by channel index, and the delay that they cause.
class FilterControl {
public:
    /// A rotating scanner's automatic cut-offs in Hz, by surface speed in inches per second.
    struct CutoffCurves {
        CalibrationCurve lp_settings;
        CalibrationCurve hp_settings;
    };

    explicit FilterControl(ECData& data) : data(data) {}

    /// Returns the channels that took the settings: none for the layer channel, both sources for a merge.
    ChannelIndices setFilterStuff(int chan, const FilterSettings& settings);
    /// The same for a raw or mix channel alone, leaving the technique as it is.
    void apply(int chan, const FilterParams& settings);

    /// While disabled, every channel is shown unfiltered.
    [[nodiscard]] bool Disabled() const { return filters_disabled; }
    void setDisabled(bool disabled);

    /// The rate at which the instrument really samples.
    void updateInternalSampleRate(int rate);

    /// The bore that a rotating scanner turns in, which sets its surface speed.
    [[nodiscard]] double HoleDiameterInches() const { return hole_diameter_inches; }
    void setHoleDiameterInches(double inches);

    /// Without curves, both automatic cut-offs are 0.
    [[nodiscard]] const std::optional<CutoffCurves>& Cutoffs() const { return cutoffs; }
    void setCutoffs(std::optional<CutoffCurves> curves);
    [[nodiscard]] int DetermineLowPassFilterCutoff(double inchespersec) const;
    [[nodiscard]] int DetermineHighPassFilterCutoff(double inchespersec) const;
    /// Inches per second in the present hole.
    [[nodiscard]] double surfaceSpeed(int rpm) const;

    /// The newest slices that some channel's filters have not settled yet.
    [[nodiscard]] int alarm_filter_delay_offset() const;
    /// The slices that the filters need before their output means anything.
    [[nodiscard]] int alarm_min_numslices() const;
    /// The slew, and while acquiring the filters' delay too.
    [[nodiscard]] int CombinedFilterSlewOffset() const;
    [[nodiscard]] std::chrono::milliseconds FilterDelayOffsetMilliseconds() const;

    void ClearMix(int chan);
    /// Fits the mix so that the signal in the calibration footprint cancels.
    void suppressSignal(int chan);

private:
    struct Lag {
        int delay = 0;
        int need = 0;
    };

    [[nodiscard]] Lag lag() const;
    void reapplyAll();

    ECData& data;
    bool filters_disabled = false;
    double hole_diameter_inches = 0.25;
    std::optional<CutoffCurves> cutoffs;
};
