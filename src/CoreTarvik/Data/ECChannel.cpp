/*
 * Keeps one channel's raw ring and feeds it to the filter chain. Samples come in through
 * `grabPacket`, which picks the channel's words out of an instrument block; a mix computes its
 * samples from its two sources instead. After a change to the ring the filter chain has to be
 * told, either of new slices or to drop what it has cached. `updateRows` later arranges the
 * prepared slices by revolution for display.
 */
#include "CoreTarvik/Data/ECChannel.h"

#include "Base/Log.h"
#include "Base/Rounding.h"

namespace {

constexpr Base::Logger Log{"ECChannel"};

/// The conductivity wizard locks the operating point from its step after this one.
constexpr int lastUnlockedWizardStep = 3;

bool operatingPointLocked(const AcquisitionContext& context)
{
    return context.configuringConductivity ? context.wizardStep > lastUnlockedWizardStep : context.vessimoActive;
}

} // namespace

Base::Section ECChannel::CoilRange::of(int coils) const
{
    if (coils < 3)
        return {0, coils};
    const auto nearest = [&](double pct) { return std::clamp(Base::roundTo((coils - 1) * pct), 0, coils - 1); };
    // The section is half open, hence the 1 added to the last coil. With 32 coils, fractions of
    // 0.1 and 0.9 round to coils 3 and 28, giving the section from 3 to 29.
    return {nearest(pre), nearest(post) + 1};
}

ECChannel::ECChannel(const ChannelHost& host) : ProcessedChannel(host), depth(host)
{
    filterChain.attach(raw);
}

bool ECChannel::init(const Config& wanted, int firstSample)
{
    // An equal configuration keeps the data. The test for storage makes the first call allocate
    // even if the wanted configuration equals the default one.
    if (wanted == config && !raw.points.empty())
        return false;
    config = wanted;

    const int entries = config.bufferSlices * config.coils;
    raw.held = {.width = config.coils, .array_size = entries};
    if (entries != std::ssize(raw.points))
        raw.points = RingStorage<EcDataPoint>(entries);
    if (config.coils != std::ssize(packetoffsets)) {
        packetoffsets.clear();
        // A sample is two words, h and then v, so with a first sample of 4 the coils start at
        // words 8, 10, 12 and so on.
        for (int coil = 0; coil < config.coils; ++coil)
            packetoffsets.push_back(2 * (firstSample + coil));
    }

    coilSettings.resize(config.coils);
    filterChain.attach(raw);
    filterChain.setExpectedScanlen(ExpectedScanlen());
    rows.reshape(config.revolutions);
    return true;
}

void ECChannel::setSlewOffset(SlewOffset slew)
{
    filterChain.setSlewOffset(slew, hasStaggeredCoils());
}

void ECChannel::setFilterStuff(const FilterParams& settings, const FilterRates& rates)
{
    filter_settings = settings;
    band_in_use = settings.bandInUse(rates.autoLowPassHz, rates.autoHighPassHz);
    filterChain.setPlan(FilterPlan::from(settings, rates, config.bufferSlices));
}

bool ECChannel::updateCoilMapping(std::span<const int> mapping)
{
    // The size is checked first, so the minimum is not sought in an empty mapping. The old mapping
    // stays in force after a refusal.
    if (std::ssize(mapping) != NumCoils() || std::ranges::min(mapping) < 0) {
        Log.error("Received bad coil mapping!");
        return false;
    }
    std::ranges::transform(mapping, packetoffsets.begin(), [](int sample) { return 2 * sample; });
    return true;
}

void ECChannel::grabPacket(std::span<const std::int16_t> block, int shortsPerSlice, CoilRange visible)
{
    // Words beyond the last whole slice are dropped: 25 words at 10 a slice are 2 slices.
    const int slices = static_cast<int>(block.size() / shortsPerSlice);
    if (IsMix())
        return followSources(slices);

    const bool tracksAir = cond_op_point.Size() > 0;
    const bool subtractAir = tracksAir && operatingPointLocked(host.context());
    // While the reading in air is tracked, the visible range is ignored and the whole array is
    // kept.
    const Base::Section kept = (tracksAir ? CoilRange{} : visible).of(NumCoils());
    const int sign = config.type == ChanType::KellTrans ? -1 : 1;

    const std::int16_t* words = block.data();
    appendSlices(slices, [&](std::span<EcDataPoint> slice) {
        for (int coil = 0; coil < std::ssize(slice); ++coil) {
            const int word = packetoffsets[coil];
            EcDataPoint sample;
            // A hidden coil, or one whose words lie outside the slice, is stored as a zero sample,
            // so the ring keeps its width.
            if (coil >= kept.begin && coil < kept.end && word + 1 < shortsPerSlice)
                sample = {static_cast<std::int16_t>(sign * words[word]),
                          static_cast<std::int16_t>(sign * words[word + 1])};
            // The sample is offered before anything is subtracted, so the median is built from
            // unreduced readings.
            if (tracksAir)
                cond_op_point.tryAdd(sample);
            slice[coil] = subtractAir ? sample.less(cond_op_point.Median()) : sample;
        }
        words += shortsPerSlice;
    });
}

void ECChannel::followSources(int slices)
{
    // The sources must already hold the new slices, because the mix takes over the primary's ring
    // position. Turbo mixing is left to `remix`.
    mixNewest(slices, false);
    filterChain.incomingData(slices);
}

void ECChannel::clear(bool nulls_too)
{
    // The stored points stay in memory; without a length they are no longer part of the ring.
    raw.held.start_loc = raw.held.length = 0;
    restart(nulls_too);
}

void ECChannel::resetToDefaults()
{
    coilSettings.resetToDefaults();
    depth.len_depth_curve_settings.clearCalPts();
    depth.pct_depth_curve_settings.clearCalPts();
    depth.UpdateDepthCurve({});
}

PlanePoint ECChannel::preparedDp(EcDataPoint point) const
{
    // The null is left in while the median filter is active, unless filters are disabled
    // altogether.
    const bool subtractNull = host.FiltersDisabled() || !filter_settings.median_active;
    return {coilSettings[0].prepareHorz(point.h, point.v, subtractNull),
            coilSettings[0].prepareVert(point.h, point.v, subtractNull)};
}

void ECChannel::setMixInfo(const ECChannel* pri, const ECChannel* sub)
{
    mix_pri = pri;
    // A mix without a secondary uses its primary in both roles, so the mixing code has two sources
    // to read. A null primary turns the channel back into an ordinary one.
    mix_sub = pri && !sub ? pri : sub;
    remix();
}

void ECChannel::setMix(const Mix& settings)
{
    mix = settings;
    remix();
}

void ECChannel::remix()
{
    if (!IsMix())
        return;
    mixNewest(mix_pri->NumSlices(), TurboMixing);
    // Old samples have changed in place, which a count of new slices could not express, so the
    // cached results go as a whole.
    filterChain.clearCachedData();
}

void ECChannel::SuppressSignal(const RingLayout& footprint)
{
    if (!IsMix())
        return;
    // Without a fit the present mix stays as it is.
    if (const auto fitted = Mix::fit(mix_pri->raw, mix_sub->raw, footprint, TurboMixing))
        setMix(*fitted);
}

EcDataPoint ECChannel::conductivityCalDp()
{
    if (NumSlices() == 0)
        return {};
    const int middle = NumCoils() / 2;
    // Coil 2 of 5, for instance. If the filter chain has no steady reading to give, the newest raw
    // sample stands in.
    return filterChain.steadyReading(middle).value_or(ReadOnlyRawData().at(NumSlices() - 1, middle));
}

PreparedWindow ECChannel::updateRows(const PreparedWindow& slices, double trans_pct)
{
    const InfoChannel& info = host.InfoChan();
    // A row here depends on its own revolution alone, hence 0 neighbours.
    rows.update(info, filterChain.takeChangedSlices(FilterChain::Reader::Rows), 0, [&](const RevolutionRows::Row& row) {
        const RingLayout revolution = *info.getEnclosedTrigSlices(row.nth);
        for (int column = 0; column < std::ssize(row.horz); ++column)
            row.set(column, slices.entry(rows.slotOf(revolution, column)));
    });
    return rows.window(info, trans_pct, !host.context().acquiring);
}

void ECChannel::mixNewest(int slices, bool turbo)
{
    // The mix takes the primary's layout, so an entry means the same slice and coil in both rings.
    // This relies on equal buffer sizes, which come from configuring the mix like its primary.
    raw.held = mix_pri->raw.held;
    mix.apply(mix_pri->raw, mix_sub->raw, raw, slices, turbo);
}
