/*
 * Copies a run of ring entries into float planes, from the last filter's output or else from
 * counts less their median. Both public methods cut the run into unbroken stretches for `read`;
 * only the place each stretch lands differs.
 */
#include "CoreTarvik/Data/Chain/StageOutput.h"

void StageOutput::straighten(const RingLayout& run, PlaneRings& target) const
{
    run.forEachStretch([&](int first, int entries, int before) { read(first, entries, target, before); });
}

void StageOutput::copy(const RingLayout& run, PlaneRings& target) const
{
    run.forEachStretch([&](int first, int entries, int) { read(first, entries, target, first); });
}

void StageOutput::read(int firstEntry, int entries, PlaneRings& target, int targetEntry) const
{
    float* horz = &target.horz[targetEntry];
    float* vert = &target.vert[targetEntry];
    // Filtered values are floats already and are copied in bulk; counts are converted one by one.
    if (filtered) {
        std::copy_n(&filtered->horz[firstEntry], entries, horz);
        std::copy_n(&filtered->vert[firstEntry], entries, vert);
        return;
    }
    for (int offset = 0; offset < entries; ++offset) {
        const EcDataPoint sample = countsAt(firstEntry + offset);
        horz[offset] = sample.h;
        vert[offset] = sample.v;
    }
}
