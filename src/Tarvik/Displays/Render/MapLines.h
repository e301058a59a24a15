#pragma once

#include "Base/ParallelFor.h"
#include "CoreTarvik/Data/RingWindow.h"

/// Of two values the one of larger magnitude, with its sign: however much a map is reduced, a flaw stays on it.
[[nodiscard]] inline float stronger(float kept, float other)
{
    return std::abs(other) > std::abs(kept) ? other : kept;
}

/// A view's `stronger` value of each coil over fixed blocks of a ring's scans, kept from frame to frame, so that a line
/// that covers many scans reads a few blocks and only its ragged ends from the samples. A block is redone once the ring
/// tells that any of its entries has been written since.
class MapBlocks {
public:
    /// Readies the blocks for lines of `scansPerLine` scans of `scans`, before any line is read. Forgets them all when
    /// the ring, the layout of its scans or the best size of a block has changed.
    void follow(const RingView<float>& scans, int scansPerLine);
    /// Whether the blocks serve `scans`.
    [[nodiscard]] bool serve(const RingView<float>& scans) const { return scansPerBlock > 0 && key == keyOf(scans); }
    /// Folds the scans `covered` into `values`. Lines read at once must cover scans apart.
    void reduce(const RingView<float>& scans, Base::Section covered, std::span<float> values);

private:
    struct Key {
        const float* ring = nullptr;
        const RingChanges* changes = nullptr;
        int array_size = 0, width = 0, phase = 0;

        bool operator==(const Key&) const = default;
    };
    [[nodiscard]] static Key keyOf(const RingView<float>& scans)
    {
        return {scans.values.data(), scans.changes, scans.array_size, scans.width, scans.start_loc % scans.width};
    }
    [[nodiscard]] const float* block(const RingView<float>& scans, int index, int firstScan, int count);

    Key key;
    int scansPerBlock = 0;
    std::vector<float> reductions;        ///< `width` values for each block
    std::vector<std::uint64_t> reducedAt; ///< as `RingChanges::now` gave it
};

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
