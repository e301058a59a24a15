/*
 * Turns a channel's filter settings into a plan in slices, leaving the stages that are switched
 * off at their defaults. Lengths depend on the sampling rate and the buffer, so a change of either
 * can call for a new plan.
 */
#include "CoreTarvik/Data/Chain/FilterPlan.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/FilterSettings.h"

#include <algorithm>

namespace {

int medianLength(const FilterParams& settings, const FilterRates& rates, int bufferSlices)
{
    // At 40 samples per centimetre, 2.5 cm are 100 slices, which oddWindow makes 101.
    const int wanted = Base::roundTo(rates.encoder_sampling ? settings.median_cm * rates.samplespercm
                                                            : rates.samplespersec / settings.median_hz);
    return oddWindow(wanted, bufferSlices);
}

Dsp::HiLoFilter bandFilter(const FilterParams& settings, const FilterRates& rates)
{
    const FilterParams::Band band = settings.bandInUse(rates.autoLowPassHz, rates.autoHighPassHz);
    const int low = band.highPass.value_or(Dsp::HiLoFilter::NONE);
    const int high = band.lowPass.value_or(Dsp::HiLoFilter::NONE);
    // Scaling by ten before rounding keeps one decimal: 12.34 samples per centimetre are passed as
    // 123.
    return {rates.encoder_sampling ? Base::roundTo(rates.samplespercm * 10) : rates.samplespersec, low, high,
            settings.hilobp_sharpness};
}

} // namespace

int oddWindow(int slices, int bufferSlices)
{
    // The upper bound is odd as well, so the cut cannot make the length even: in a buffer of 500,
    // 600 becomes 499. The buffer must hold at least one slice.
    return std::clamp(slices | 1, 1, (bufferSlices - 1) | 1);
}

FilterPlan FilterPlan::from(const FilterParams& settings, const FilterRates& rates, int bufferSlices)
{
    // An active stage gets at least 1, because 0 would switch it off.
    const auto fitted = [&](int length) { return std::clamp(length, 1, bufferSlices); };

    FilterPlan plan;
    if (settings.preSpikeActive())
        plan.spike = fitted(settings.spike_length);
    if (settings.median_active)
        plan.median = medianLength(settings, rates, bufferSlices);
    if (settings.median_active && settings.median_continuous)
        plan.continuousCutoff = settings.median_continuous_cutoff;
    if (settings.ma_active)
        plan.average = fitted(settings.ma_length);
    if (settings.hp_active || settings.lp_active)
        plan.band = bandFilter(settings, rates);
    if (settings.cc_active)
        plan.difference = settings.cc_rate;
    if (settings.postSpikeActive()) {
        plan.greenZone = fitted(settings.spike_length);
        plan.greenZoneCutoff = settings.greenzone_cutoff / 10;
    }
    return plan;
}
