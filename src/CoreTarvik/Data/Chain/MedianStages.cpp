/*
 * Computes a median for every raw sample, either over a centred window or over accepted
 * background. The windows persist between updates, so fresh slices must arrive in order and once
 * only, or follow a reset. The work is split by coil; a single coil with a long backlog is split
 * by time instead.
 */
#include "CoreTarvik/Data/Chain/MedianStages.h"

#include "CoreTarvik/Data/Chain/Sections.h"
#include "CoreTarvik/Data/Channel/GainUnits.h"

namespace {

constexpr int workers = Base::WorkerPool::workers;

void forEachCoil(const RingLayout& held, int fresh, const auto& work)
{
    const bool parallel = held.width > 1 && fresh * held.width > parallelAboveEntries;
    forEachSection(0, held.width, parallel, [&](int, Base::Section coils) {
        for (int coil = coils.begin; coil < coils.end; ++coil)
            work(coil);
    });
}

MagConditionalMedian::Limits backgroundLimits(int cutoff)
{
    // Without a cut-off the radius is far beyond any 16-bit sample, and max_delt stays 0, which
    // turns drift tracking off.
    if (cutoff <= 0)
        return {.max_mag = 1.1e9};
    const double share = cutoff / 95.0;
    const double twoVolts = 2 * GainUnits::ONE_VOLT_RAW;
    // The drift limit shrinks with the square: a cut-off of 19 is a share of 0.2, giving 0.4 V
    // around zero but 0.08 V around the median.
    return {share * twoVolts, share * share * twoVolts};
}

} // namespace

RunningMedian::RunningMedian(const RingLayout& ring, int length) : MedianStage(ring), length(length)
{
    while (std::ssize(windows) < (ring.width == 1 ? workers : ring.width))
        windows.emplace_back(length);
}

void RunningMedian::reset()
{
    for (Window& window : windows) {
        window.h.reset();
        window.v.reset();
    }
}

int RunningMedian::update(const RawRing& raw, int fresh)
{
    const RingLayout& held = raw.held;
    const int half = length / 2;
    const bool fromOldest = fresh >= held.length;
    if (fromOldest)
        reset();
    // This is read after a possible reset and before the new samples. The first window speaks for
    // all coils, because they take in the same slices.
    const bool wasFull = windows[0].h.filled();

    // Each worker first has to refill a window from older slices, so splitting one coil pays only
    // when the sections are longer than two windows.
    if (fromOldest && held.width == 1 && held.length / (2 * workers) > length)
        slideInSections(raw);
    else
        forEachCoil(held, fresh, [&](int coil) { slide(raw, windows[coil], coil, held.length - fresh, held.length); });

    // Until a whole window has arrived, the median of what there is stands for every sample.
    const int newestCentre = windows[0].h.filled() ? held.length - 1 - half : 0;
    // With a window of 5, 100 slices held and 10 fresh, sliding has written slices 88 to 97; 98
    // and 99 then repeat 97, and 12 are reported as changed.
    for (int coil = 0; coil < held.width; ++coil)
        medians[held.index(newestCentre, coil)] = {windows[coil].h.median(), windows[coil].v.median()};
    repeatSlice(held, newestCentre, held.newest(held.length - 1 - newestCentre));
    if (wasFull)
        return std::min(held.length, fresh + half);

    // The window has filled for the first time, so the oldest half window, which had only
    // provisional medians, takes the first complete one.
    if (windows[0].h.filled())
        repeatSlice(held, length - 1 - half, held.part(0, length - 1 - half));
    return held.length;
}

EcDataPoint RunningMedian::extremeWeightedMedian(int coil) const
{
    return {windows[coil].h.extremeWeightedMedian(), windows[coil].v.extremeWeightedMedian()};
}

void RunningMedian::slide(const RawRing& raw, Window& window, int coil, int firstSlice, int endSlice)
{
    const RingLayout held = raw.held;
    const int half = length / 2;
    for (int slice = firstSlice; slice < endSlice; ++slice) {
        const EcDataPoint sample = raw.points[held.index(slice, coil)];
        window.h.push(sample.h);
        window.v.push(sample.v);
        if (window.h.filled() && slice >= half)
            medians[held.index(slice - half, coil)] = {window.h.median(), window.v.median()};
    }
}

void RunningMedian::slideInSections(const RawRing& raw)
{
    // A worker writes nothing until its window is full, which is at the first slice of its own section.
    forEachSection(length - 1, raw.held.length, true, [&](int worker, Base::Section section) {
        // With a window of 5, a section from 100 to 199 reads from 96 and writes 98 to 197, and
        // the next section goes on at 198.
        slide(raw, windows[worker], 0, section.begin - (length - 1), section.end);
    });
    // The last worker's window ends on the newest sample. It moves to the front, where the next
    // update carries on with it.
    std::swap(windows.front(), windows.back());
}

void RunningMedian::repeatSlice(const RingLayout& held, int slice, const RingLayout& over)
{
    const EcDataPoint* source = &medians[held.index(slice)];
    over.forEachStretch([&](int first, int entries, int) {
        EcDataPoint* target = &medians[first];
        std::copy_n(source, held.width, target);
        // The filled part doubles with each copy: for one coil and 7 entries it grows from 1 to 2,
        // 4 and 7.
        for (int done = held.width; done < entries; done *= 2)
            std::copy_n(target, std::min(done, entries - done), target + done);
    });
}

ContinuousMedian::ContinuousMedian(const RingLayout& ring, int length, int cutoff) : MedianStage(ring)
{
    while (std::ssize(coils) < ring.width)
        coils.emplace_back(length, backgroundLimits(cutoff), true);
}

void ContinuousMedian::reset()
{
    for (MagConditionalMedian& coil : coils)
        coil.Clear();
}

int ContinuousMedian::update(const RawRing& raw, int fresh)
{
    const RingLayout run = raw.held.newest(fresh);
    forEachCoil(run, fresh, [&](int coil) {
        for (int slice = 0; slice < run.length; ++slice) {
            const int entry = run.index(slice, coil);
            // The sample enters before the median is read, so it counts towards its own null. The
            // window only looks back, so earlier outputs stay as they are and only the fresh
            // slices change.
            coils[coil].tryAdd(raw.points[entry]);
            medians[entry] = coils[coil].Median();
        }
    });
    return run.length;
}
