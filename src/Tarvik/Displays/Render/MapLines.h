#pragma once

#include "Base/ParallelFor.h"
#include "CoreTarvik/Data/RingWindow.h"
#include "Tarvik/Displays/Render/ScanBlocks.h"

/// Of two values the one of larger magnitude, with its sign: however much a map is reduced, a flaw stays on it.
[[nodiscard]] inline float stronger(float kept, float other)
{
    return std::abs(other) > std::abs(kept) ? other : kept;
}

/// A view's `stronger` value of each coil over fixed blocks of a ring's scans.
using MapBlocks = ScanBlocks<float>;

/// The scans of a map, spread over a number of lines. A line between two scans blends them; one that covers many keeps
/// the `stronger` value of each coil.
class MapLines {
public:
    /// There must be at least two scans and two lines. With `blocks` the lines are reduced from those where they can.
    MapLines(const RingView<float>& scans, int lines, MapBlocks* blocks = nullptr);

    [[nodiscard]] int coils() const { return scans.width; }
    /// The scans behind a line. Line 0 has the oldest.
    [[nodiscard]] Base::Section scansOf(int line) const;
    /// One value for each coil. Lines read at once must be apart.
    void read(int line, std::span<float> values) const;

private:
    [[nodiscard]] double positionOf(int line) const { return line * (scans.length - 1.0) / (lines - 1); }

    RingView<float> scans;
    int lines;
    MapBlocks* blocks;
};

/// Folds the scans `covered` into `values` straight from the samples.
void reduceScans(const RingView<float>& scans, Base::Section covered, std::span<float> values);
