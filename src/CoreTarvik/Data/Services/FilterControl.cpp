/*
 * Hands filter settings to the channels together with the sampling rates and cutoffs they depend
 * on, and reports how far the filtered signal lags. Settings reach a channel through apply, which
 * derives the cutoffs from the surface speed. The sample rate, hole diameter and cutoff curves
 * feed into that, so changing one of them stores the new value first and then reapplies all raw
 * and mix channels. The lag is read from the channels' current filter plans, so it reflects what
 * was last applied.
 */
#include "CoreTarvik/Data/Services/FilterControl.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"

#include <numbers>

namespace {

/// Conductivity is read from the moving average, and calibrated on the spike filter's window.
constexpr FilterParams conductivityFilters{
    .spike_active = true, .spike_length = 31, .ma_active = true, .ma_length = 101};

constexpr int longestSharpness = 3;

} // namespace

// A merge has no filters of its own here: the settings go to its sources, whose indices are
// returned.
ChannelIndices FilterControl::setFilterStuff(int chan, const FilterSettings& settings)
{
    data.clearMeasurement();
    const ChannelIndices changed = data.sourceChans(chan);
    for (const int source : changed) {
        apply(source, settings);
        // The technique keeps the settings as asked for, even where apply gives the channel the
        // conductivity filters instead.
        data.Technique().GetChan(source)->assignFilterParams(settings);
    }
    return changed;
}

void FilterControl::apply(int chan, const FilterParams& settings)
{
    const TarvoTechnique& technique = data.Technique();
    // Without rotation the curves are read at speed 0.
    const double speed = data.isRotating() ? surfaceSpeed(technique.Rpm()) : 0;
    const bool forced = technique.IsConductivity() && !technique.IsSweptFrequency();
    data.channel(chan).setFilterStuff(forced ? conductivityFilters : settings,
                                      {technique.EncoderSampling(), technique.InternalSampleRate(),
                                       technique.SamplesPerCm(), DetermineLowPassFilterCutoff(speed),
                                       DetermineHighPassFilterCutoff(speed)});
}

void FilterControl::setDisabled(bool disabled)
{
    // Setting the same state again keeps the caches and the measurement. After a real change the
    // cached results belong to the other state and must go.
    if (std::exchange(filters_disabled, disabled) == disabled)
        return;
    data.clearMeasurement();
    for (ProcessedChannel* channel : data.processedChannels())
        channel->chain().clearCachedData();
}

void FilterControl::updateInternalSampleRate(int rate)
{
    if (rate == data.Technique().InternalSampleRate())
        return;
    // Must come before reapplying, because apply reads the rate back from the technique.
    data.Technique().setInternalSampleRate(rate);
    reapplyAll();
}

void FilterControl::setHoleDiameterInches(double inches)
{
    // Written as a negation so that a NaN diameter is turned away too: its comparison is false.
    if (!(std::abs(inches - hole_diameter_inches) > 1e-8))
        return;
    hole_diameter_inches = inches;
    reapplyAll();
    for (const auto& channel : data.channels()) {
        // Reapplying alone may hand over identical settings, for example when there are no curves
        // and both cutoffs stay 0. These chains are therefore invalidated explicitly.
        if (channel->chain().plan().difference == FilterPlan::figureSix)
            channel->chain().invalidateAll();
    }
}

void FilterControl::setCutoffs(std::optional<CutoffCurves> curves)
{
    cutoffs = std::move(curves);
    reapplyAll();
}

int FilterControl::DetermineLowPassFilterCutoff(double inchespersec) const
{
    return cutoffs ? Base::roundTo(cutoffs->lp_settings.getAnswer(inchespersec)) : 0;
}

int FilterControl::DetermineHighPassFilterCutoff(double inchespersec) const
{
    return cutoffs ? Base::roundTo(cutoffs->hp_settings.getAnswer(inchespersec)) : 0;
}

double FilterControl::surfaceSpeed(int rpm) const
{
    // Circumference times revolutions per second: 0.5 inches at 1200 rpm gives about 31.4 inches
    // per second.
    return hole_diameter_inches * std::numbers::pi * rpm / 60;
}

int FilterControl::alarm_filter_delay_offset() const
{
    return lag().delay;
}

int FilterControl::alarm_min_numslices() const
{
    return lag().need;
}

int FilterControl::CombinedFilterSlewOffset() const
{
    // The slew counts in review as well, the filter delay only while acquiring: slew 6 and delay
    // 20 give 26, or 6 in review.
    return data.slew_cant_process() + (data.context().acquiring ? alarm_filter_delay_offset() : 0);
}

std::chrono::milliseconds FilterControl::FilterDelayOffsetMilliseconds() const
{
    // A delay of 50 slices at 2000 per second is 25 ms. The rate is held to at least 1 to avoid
    // dividing by zero.
    return std::chrono::milliseconds(
        Base::roundTo(alarm_filter_delay_offset() * 1000.0 / std::max(1, data.Technique().SampleRate())));
}

void FilterControl::ClearMix(int chan)
{
    for (const int source : data.sourceChans(chan))
        data.channel(source).ClearMix();
}

void FilterControl::suppressSignal(int chan)
{
    for (const int source : data.sourceChans(chan)) {
        ECChannel& channel = data.channel(source);
        channel.SuppressSignal(data.DetermineCalibrationFootprint(channel.Raw().held, false));
    }
}

// Delays of successive stages add up, while the need is the longest single window. With spike 31,
// median 51, average 101 and a band of 200, the delay is 25 + 50 + 100 = 175 and the need 200. The
// two maxima may come from different channels.
FilterControl::Lag FilterControl::lag() const
{
    if (filters_disabled || data.Technique().IsConductivity())
        return {};
    const int footprint =
        Dsp::HiLoFilter::SamplingFootprint(data.Technique().InternalSampleRate(), longestSharpness).slices();

    Lag largest;
    for (const auto& channel : data.channels()) {
        const FilterPlan& plan = channel->chain().plan();
        // The spike filter and the median both work on the raw samples, so their delays overlap.
        const int medians = std::max({plan.spike, plan.greenZone, plan.continuousCutoff ? 0 : plan.median});
        // The band's window is at least the sampling footprint, but no longer than the buffer,
        // which could never fill it.
        const int band = plan.band ? std::min(data.BufferSlices(), std::max(footprint, plan.band->SampleWindow())) : 0;
        largest.delay = std::max(largest.delay, medians / 2 + plan.average / 2 + band / 2);
        largest.need = std::max({largest.need, medians, plan.average, band});
    }
    return largest;
}

// Each channel gets its own present settings again, only with fresh rates and cutoffs. The
// technique's stored settings are not written.
void FilterControl::reapplyAll()
{
    for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan)
        apply(chan, data.channel(chan).Filters());
}
