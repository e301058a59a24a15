#pragma once

#include "CoreTarvik/Dsp/HiLoFilter.h"

#include <optional>

struct FilterParams;

/// What turns a filter's hertz and centimetres into slices.
struct FilterRates {
    bool encoder_sampling = false;
    int samplespersec = 0;
    float samplespercm = 0;
    int autoLowPassHz = 0; ///< for a cut-off that is set to automatic
    int autoHighPassHz = 0;
};

/// The stages that a channel runs, in their order. Lengths are in slices and fit the buffer; 0 is off.
struct FilterPlan {
    static constexpr int figureSix = -1;

    int spike = 0;
    int median = 0;
    /// Set for continuous nulling: the median then follows only what looks like background. 0 accepts every sample.
    std::optional<int> continuousCutoff;
    int average = 0;
    std::optional<Dsp::HiLoFilter> band;
    /// Subtract the value this many slices earlier, or `figureSix`.
    int difference = 0;
    /// The spike filter applied last, within `greenZoneCutoff` display units of the null.
    int greenZone = 0;
    float greenZoneCutoff = 0;

    [[nodiscard]] static FilterPlan from(const FilterParams& settings, const FilterRates& rates, int bufferSlices);

    bool operator==(const FilterPlan&) const = default;
};

/// `slices` made odd, so that the window has a centre, and cut to what the buffer holds.
[[nodiscard]] int oddWindow(int slices, int bufferSlices);
