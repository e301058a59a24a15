#pragma once

#include "Base/ParallelFor.h"
#include "CoreTarvik/Data/RingWindow.h"

/// Of two values the one of larger magnitude, with its sign: however much a map is reduced, a flaw stays on it.
[[nodiscard]] inline float stronger(float kept, float other)
{
    return std::abs(other) > std::abs(kept) ? other : kept;
}

/// The scans of a map, spread over a number of lines. A line between two scans blends them; one that covers many keeps
/// the `stronger` value of each coil.
class MapLines {
public:
    /// There must be at least two scans and two lines.
    MapLines(const RingView<float>& scans, int lines) : scans(scans), lines(lines) {}

    [[nodiscard]] int coils() const { return scans.width; }
    /// The scans behind a line. Line 0 has the oldest.
    [[nodiscard]] Base::Section scansOf(int line) const;
    /// One value for each coil.
    void read(int line, std::span<float> values) const;

private:
    [[nodiscard]] double positionOf(int line) const { return line * (scans.length - 1.0) / (lines - 1); }

    RingView<float> scans;
    int lines;
};
