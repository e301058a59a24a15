#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "CoreTarvik/Model/EcDataPoint.h"

/// Where a stage of the chain finds its input, in counts: the output of the last linear filter before it, or else the
/// samples less their median.
struct StageOutput {
    const EcDataPoint* samples = nullptr;
    const EcDataPoint* median = nullptr;
    const PlaneRings* filtered = nullptr;

    [[nodiscard]] PlanePoint at(int entry) const
    {
        if (filtered)
            return {filtered->horz[entry], filtered->vert[entry]};
        const EcDataPoint sample = median ? samples[entry].less(median[entry]) : samples[entry];
        return {static_cast<float>(sample.h), static_cast<float>(sample.v)};
    }

    /// Lays a run of the ring out straight.
    void read(const RingLayout& run, float* horz, float* vert) const
    {
        run.forEachStretch([&](int first, int entries, int before) {
            for (int offset = 0; offset < entries; ++offset) {
                const PlanePoint point = at(first + offset);
                horz[before + offset] = point.h;
                vert[before + offset] = point.v;
            }
        });
    }
};
