/*
 * Carries raw counts through the optional filters to display values and redoes only what has
 * changed. The behind-by counts say how many of the newest slices a step still has to redo:
 * incomingData raises them, and a filter that looks ahead hands on a wider count than it was
 * given. The work is done on demand: prepareData calls signal, which calls filterThroughAverage,
 * and the result lands in one ring of display values. attach has to come first, because the ring
 * layout is read through the attached ring. A reader should take its count after prepareData,
 * which widens it.
 */
#include "CoreTarvik/Data/Chain/FilterChain.h"

#include "CoreTarvik/Data/Chain/Sections.h"
#include "CoreTarvik/Dsp/LinearFilters.h"
#include "CoreTarvik/Model/ChannelSettings.h"

#include <numbers>

namespace {

PlanePoint shown(const ChannelSettings& coil, PlanePoint counts, bool subtractNull)
{
    return {coil.prepareHorz(counts.h, counts.v, subtractNull), coil.prepareVert(counts.h, counts.v, subtractNull)};
}

/// Turns whole slices of counts into display values.
void showInPlace(std::span<const ChannelSettings> coils, bool subtractNull, float* horz, float* vert, int entries)
{
    const auto show = [&](const ChannelSettings& coil, int entry) {
        // Both components are read before either is overwritten, because each result depends on
        // both counts.
        const PlanePoint point = shown(coil, {horz[entry], vert[entry]}, subtractNull);
        horz[entry] = point.h;
        vert[entry] = point.v;
    };
    if (coils.size() == 1) {
        // A copy stays in registers, so that the loop is vectorised.
        const ChannelSettings only = coils[0];
        for (int entry = 0; entry < entries; ++entry)
            show(only, entry);
        return;
    }
    for (int entry = 0; entry < entries;) {
        // A slice lies in memory coil by coil. The inner loop advances without a check, so the
        // entries must be a multiple of the number of records.
        for (const ChannelSettings& coil : coils)
            show(coil, entry++);
    }
}

} // namespace

void FilterChain::attach(const RawRing& ring)
{
    raw = &ring;
    // An empty plan drops the stages, whose rings were sized for the previous ring. When the plan
    // is already empty this returns early, which is why the cached data is cleared again below.
    setPlan({});
    prepared.resize(held().array_size);
    preparedChanges.resize(prepared.size());
    clearCachedData();
}

void FilterChain::setPlan(FilterPlan wanted)
{
    if (wanted == filters)
        return;
    filters = std::move(wanted);
    spike.reset();
    median.reset();
    average.reset();
    band.reset();
    greenZones.clear();

    const int coils = held().width;
    if (filters.spike)
        spike.emplace(held(), filters.spike);
    // The cut-off is tested for presence and not for value, so a cut-off of 0 still selects
    // continuous nulling.
    if (filters.continuousCutoff)
        median = std::make_unique<ContinuousMedian>(held(), filters.median, *filters.continuousCutoff);
    else if (filters.median)
        median = std::make_unique<RunningMedian>(held(), filters.median);
    if (filters.average)
        average.emplace(held(), filters.average, [coils, length = filters.average](auto input, auto output) {
            Dsp::movingAverage(input, output, coils, length);
        });
    if (filters.band)
        band.emplace(held(), filters.band->SampleWindow(), [coils, design = *filters.band](auto input, auto output) {
            Dsp::applyTaps(input, output, coils, design.Coefs(), design.SampleIncrement());
        });
    // Workers run at the same time and a zone carries a sliding window, so each worker needs its
    // own.
    while (filters.greenZone && std::ssize(greenZones) < Base::WorkerPool::workers)
        greenZones.emplace_back(filters.greenZone, filters.greenZoneCutoff);
    // The new stages have no output yet, so the whole buffer has to pass through them.
    clearCachedData();
}

void FilterChain::setSlewOffset(SlewOffset offset, bool oddCoilsInOtherRow)
{
    staggeredCoils = oddCoilsInOtherRow;
    // Slew acts after the counts are filtered, so a new offset leaves the stages' output valid and
    // makes only the display values stale.
    if (std::exchange(slew, offset) != offset)
        invalidateAll();
}

void FilterChain::incomingData(int slices)
{
    // The count is capped at the held length: with 1000 slices held, a stage that is 990 behind
    // and gets 30 more is 1000 behind.
    const auto fallBehind = [&](int& behindBy) { behindBy += std::min(slices, held().length - behindBy); };
    fallBehind(raw_behind_by);
    fallBehind(hilobp_behind_by);
    fallBehind(prepared_data_behind_by);
    std::ranges::for_each(readers_behind_by, fallBehind);
}

void FilterChain::clearCachedData()
{
    // The medians carry windows from frame to frame and must forget them. The average and the band
    // filter recompute from their input, so a full behind-by count is enough for them.
    if (spike)
        spike->reset();
    if (median)
        median->reset();
    raw_behind_by = hilobp_behind_by = held().length;
    readers_behind_by.fill(held().length);
    invalidateAll();
}

void FilterChain::invalidateAll()
{
    prepared_data_behind_by = held().length;
    awaiting_prepared_data_refresh = false;
}

void FilterChain::invalidatePreparedData()
{
    if (!host.context().acquiring)
        return invalidateAll();
    // At least what was stale already and at most the whole buffer: with 20 slices stale, 300 on
    // screen and 5000 held, 300 are redone now. The flag remembers that older ones are still
    // waiting.
    prepared_data_behind_by = std::clamp(host.slicesOnScreen(), prepared_data_behind_by, held().length);
    awaiting_prepared_data_refresh = true;
}

void FilterChain::RevalidatePreparedData()
{
    if (awaiting_prepared_data_refresh)
        invalidateAll();
}

PreparedWindow FilterChain::prepareData(std::span<const ChannelSettings> coils)
{
    // This comes first because it raises prepared_data_behind_by to cover what the filters have
    // changed.
    const AlignedSignal source = signal();
    if (prepared_data_behind_by > 0) {
        // Slew lets a change reach back as far as it holds slices back, and the green zone half a window farther.
        const bool flattened = filters.greenZone && !host.FiltersDisabled();
        const int reachBack = flattened ? filters.greenZone / 2 : 0;
        // With 1000 slices held, 10 of them held back by slew, 20 stale and a green zone of 9, the
        // start is 990 - 20 - 4 = 966.
        const int first = std::max(0, shownSlices() - std::exchange(prepared_data_behind_by, 0) - reachBack);
        flattened ? displayThroughGreenZone(source, coils, first) : display(source, coils, first);
        preparedChanges.wrote(held().part(first, std::max(0, shownSlices() - first)));
        // Readers count back from the newest held slice, so those that slew holds back are
        // included. The larger count stays, for a reader that has not asked since an earlier
        // frame.
        for (int& behindBy : readers_behind_by)
            behindBy = std::max(behindBy, held().length - first);
    }
    return prepared.window(held().part(0, shownSlices()), &preparedChanges);
}

int FilterChain::takeChangedSlices(Reader reader)
{
    return std::exchange(readers_behind_by[static_cast<int>(reader)], 0);
}

AlignedSignal FilterChain::signal()
{
    AlignedSignal source{held(), {.samples = raw->points.data()}, host.InfoChan(), slew, staggeredCoils};
    // The stages' own counts are left untouched here, so the filters can catch up when they are
    // next enabled.
    if (host.FiltersDisabled())
        return source;

    filterThroughAverage();
    source.filtered = averagedCounts();
    int changed = std::exchange(hilobp_behind_by, 0);
    if (band) {
        if (changed > 0)
            changed = band->update(held(), source.filtered, changed);
        source.filtered = {.filtered = &band->output()};
    }
    // The larger count wins, because the display may already be stale farther back for another
    // reason, such as a new slew.
    prepared_data_behind_by = std::max(prepared_data_behind_by, changed);

    if (filters.difference == FilterPlan::figureSix)
        source.figureSixSlices = figureSixSlices();
    else if (held().length > 1)
        source.differenceSlices = std::max(0, filters.difference);
    return source;
}

int FilterChain::shownSlices() const
{
    return std::max(0, held().length - std::max(slew.largest(), host.slew_cant_process()));
}

PreparedWindow FilterChain::averaged()
{
    if (!average)
        return {};
    // Changes found here are noted in hilobp_behind_by, so a later call of signal still passes
    // them on.
    filterThroughAverage();
    return average->output().window(held());
}

std::optional<EcDataPoint> FilterChain::steadyReading(int coil)
{
    if (!spike)
        return {};
    filterThroughAverage();
    return spike->extremeWeightedMedian(coil);
}

void FilterChain::filterThroughAverage()
{
    const int fresh = std::exchange(raw_behind_by, 0);
    if (fresh == 0)
        return;
    // Spike filter and median both read the raw samples, so the larger of their counts goes on.
    // Once their windows are full, 10 fresh slices become 12 after a spike length of 5 and 60
    // after a median of 101; an average over 9 then makes that 64.
    int changed = spike ? spike->update(*raw, fresh) : fresh;
    if (median)
        changed = std::max(changed, median->update(*raw, fresh));
    if (average)
        changed = average->update(held(), counts(), changed);
    hilobp_behind_by = std::max(hilobp_behind_by, changed);
}

StageOutput FilterChain::counts() const
{
    return {.samples = spike ? spike->output() : raw->points.data(), .median = median ? median->output() : nullptr};
}

StageOutput FilterChain::averagedCounts() const
{
    return average ? StageOutput{.filtered = &average->output()} : counts();
}

/// The median and the difference filters find their own zero.
bool FilterChain::subtractsNull() const
{
    const bool differencing = filters.difference < 0 || (filters.difference > 0 && held().length > 1);
    return host.FiltersDisabled() || (!median && !differencing);
}

int FilterChain::figureSixSlices() const
{
    const double slicesPerInch = expected_scanlen / (host.HoleDiameterInches() * std::numbers::pi);
    // In a hole of 0.5 inches, 400 slices a turn are about 255 per inch, which gives 6.
    return slicesPerInch < 200 ? 2 : slicesPerInch > 400 ? 10 : 6;
}

void FilterChain::display(const AlignedSignal& source, std::span<const ChannelSettings> coils, int firstSlice)
{
    const int end = shownSlices();
    const bool subtractNull = subtractsNull();
    const bool parallel = (end - firstSlice) * held().width > parallelAboveEntries;
    forEachSection(firstSlice, end, parallel, [&](int, Base::Section section) {
        // The counts are read into the display ring and converted where they lie. The conversion
        // needs contiguous entries, so it runs stretch by stretch.
        source.read(section.begin, section.size(), prepared);
        source.held.part(section.begin, section.size()).forEachStretch([&](int first, int entries, int) {
            showInPlace(coils, subtractNull, &prepared.horz[first], &prepared.vert[first], entries);
        });
    });
}

/// The green zone takes its context from the stages before it and never from its own output, so neither the seams
/// between frames nor those between workers show.
void FilterChain::displayThroughGreenZone(const AlignedSignal& source, std::span<const ChannelSettings> coils,
                                          int firstSlice)
{
    const int end = shownSlices();
    // An even window looks one slice farther ahead than behind: 8 gives 4 ahead and 3 behind,
    // which matches the centre that push returns.
    const int ahead = filters.greenZone / 2;
    const int behind = filters.greenZone - 1 - ahead;
    const bool subtractNull = subtractsNull();
    const bool parallel = (end - firstSlice) * held().width > parallelAboveEntries;
    forEachSection(firstSlice, end, parallel, [&](int worker, Base::Section section) {
        GreenZone& zone = greenZones[worker];
        for (int coil = 0; coil < source.held.width; ++coil) {
            zone.clear();
            // For a window of 9 and a section from 100 to 199, slices 96 to 203 are pushed. The
            // window fills at 104, which yields slice 100, and 203 yields 199, so no worker writes
            // into another's section.
            for (int slice = std::max(0, section.begin - behind); slice < std::min(end, section.end + ahead); ++slice) {
                const PlanePoint point = shown(coils[coil], source.at(slice, coil), subtractNull);
                // The plain value remains where no full window is centred, at either end of the
                // shown slices. It must be written first, since a window of 1 puts its centre on
                // this same slice.
                if (slice >= section.begin && slice < section.end)
                    prepared.set(source.held.index(slice, coil), point);
                if (const auto centre = zone.push(point))
                    prepared.set(source.held.index(slice - ahead, coil), *centre);
            }
        }
    });
}
