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
        const EcDataPoint sample = countsAt(entry);
        return {static_cast<float>(sample.h), static_cast<float>(sample.v)};
    }

    /// Lays a run of the ring out straight, from the start of `target`.
    void straighten(const RingLayout& run, PlaneRings& target) const;
    /// Writes a run to its own entries of `target`.
    void copy(const RingLayout& run, PlaneRings& target) const;

private:
    [[nodiscard]] EcDataPoint countsAt(int entry) const
    {
        return median ? samples[entry].less(median[entry]) : samples[entry];
    }

    void read(int firstEntry, int entries, PlaneRings& target, int targetEntry) const;
};
