/*
 * Runs a kernel over the stale part of a ring and copies the slices that lack a full window.
 * Workers share the output ring but write separate slices, and each unrolls its input into a
 * buffer of its own, since the kernel needs a contiguous run.
 */
#include "CoreTarvik/Data/Chain/LinearStage.h"

#include "CoreTarvik/Data/Chain/Sections.h"

namespace {

/// A batch stays in the cache while the taps pass over it.
constexpr int batchEntries = 4096;

} // namespace

// A batch spans at least two windows, so less than a third of what is unrolled is overlap with its
// neighbour.
LinearStage::LinearStage(const RingLayout& ring, int window, Kernel kernel)
    : window(window), kernel(std::move(kernel)), batchSlices(std::max(batchEntries / ring.width, 2 * window))
{
    filtered.resize(ring.array_size);
    for (PlaneRings& straight : straightInputs)
        straight.resize(std::min(batchSlices + window, ring.capacity()) * ring.width);
}

int LinearStage::update(const RingLayout& held, const StageOutput& input, int stale)
{
    const int half = window / 2;
    const int first = std::max(0, held.length - stale - half);
    // With a window of 9, 1000 slices held and 20 stale, slices 976 to 995 are filtered, 996 to
    // 999 are copied and 24 is returned. When everything is stale, slices 0 to 3 are copied too.
    const int begin = std::clamp(half, first, held.length);
    const int end = std::max(begin, held.length - half);

    input.copy(held.part(first, begin - first), filtered);
    forEachSection(begin, end, (end - begin) * held.width > parallelAboveEntries,
                   [&](int worker, Base::Section slices) { filter(held, input, slices, straightInputs[worker]); });
    input.copy(held.newest(held.length - end), filtered);
    return held.length - first;
}

void LinearStage::filter(const RingLayout& held, const StageOutput& input, Base::Section slices, PlaneRings& straight)
{
    const int reach = (window - 1) * held.width;
    for (int slice = slices.begin; slice < slices.end; slice += batchSlices) {
        const int count = std::min(batchSlices, slices.end - slice);
        input.straighten(held.part(slice - window / 2, count + window - 1), straight);
        // The output may wrap round the ring while the input is straight, so `before` finds the
        // input that belongs to each stretch.
        held.part(slice, count).forEachStretch([&](int first, int entries, int before) {
            for (const auto component : {&PlaneRings::horz, &PlaneRings::vert})
                kernel(std::span(straight.*component).subspan(before, entries + reach),
                       std::span(filtered.*component).subspan(first, entries));
        });
    }
}
