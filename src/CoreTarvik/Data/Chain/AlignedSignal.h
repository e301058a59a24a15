#pragma once

#include "CoreTarvik/Data/Chain/StageOutput.h"
#include "CoreTarvik/Data/Info/InfoChannel.h"

/// An array's coil rows pass a flaw one after the other. A row is read this many slices ahead to line it up with the
/// rest, while the encoder counts up and while it does not.
struct SlewOffset {
    int pos = 0;
    int neg = 0;

    [[nodiscard]] int largest() const { return std::max(pos, neg); }
    bool operator==(const SlewOffset&) const = default;
};

/// The filtered signal in counts with the last two corrections made: the coil rows lined up, and the difference or
/// figure-six filter applied.
struct AlignedSignal {
    RingLayout held;
    StageOutput filtered;
    const InfoChannel& info;
    SlewOffset slew;
    bool oddCoilsInOtherRow = false;

    int differenceSlices = 0;
    /// How far back the figure-six filter's first tap lies; 0 when it is off.
    int figureSixSlices = 0;

    [[nodiscard]] PlanePoint at(int slice, int coil) const { return corrected(sourceSlices(slice)[coil % 2], coil); }

    /// Writes slices to their own entries of `target`.
    void read(int firstSlice, int slices, PlaneRings& target) const
    {
        if (slew.largest() == 0 && !subtractsBackground())
            return filtered.copy(held.part(firstSlice, slices), target);
        for (int slice = firstSlice; slice < firstSlice + slices; ++slice) {
            const std::array sources = sourceSlices(slice);
            const int entry = held.index(slice);
            for (int coil = 0; coil < held.width; ++coil)
                target.set(entry + coil, corrected(sources[coil % 2], coil));
        }
    }

private:
    [[nodiscard]] bool subtractsBackground() const { return differenceSlices > 0 || figureSixSlices > 0; }

    /// Where the even and the odd coils were over the spot that the front row passed at `slice`. Which row comes over
    /// it next is told by the step from `slice` to the one after: that step is held for every slice shown, so a slice
    /// keeps its rows however full the ring grows, and a file, which holds no count before its first slice, lines
    /// that slice up as it was shown.
    [[nodiscard]] std::array<int, 2> sourceSlices(int slice) const
    {
        const int end_offset = held.length - 1 - slice;
        const bool up = slew.pos != slew.neg && info.encoderCountingUp(end_offset, end_offset - 1);
        return {slice + (up ? slew.pos : slew.neg), slice + (up != oddCoilsInOtherRow ? slew.pos : slew.neg)};
    }

    [[nodiscard]] PlanePoint corrected(int slice, int coil) const
    {
        const PlanePoint point = filtered.at(held.index(slice, coil));
        if (!subtractsBackground())
            return point;
        return point - (figureSixSlices ? figureSix(slice, coil) : earlier(slice, coil, differenceSlices));
    }

    /// Before the oldest slice lie zeros, or in a full ring the newest slices.
    [[nodiscard]] PlanePoint earlier(int slice, int coil, int distance) const
    {
        slice -= std::min(distance, held.length - 1);
        if (slice < 0)
            slice += held.capacity();
        return slice < held.length ? filtered.at(held.index(slice, coil)) : PlanePoint{};
    }

    /// The weights add up to 16 but the divisor is 15, so a steady level leaves a fifteenth of itself, inverted.
    [[nodiscard]] PlanePoint figureSix(int slice, int coil) const
    {
        PlanePoint sum;
        int distance = figureSixSlices;
        for (const float weight : {1.0f, 1.5f, 3.0f, 5.0f, 3.0f, 1.5f, 1.0f})
            sum = sum + earlier(slice, coil, distance++) * weight;
        return {sum.h / 15, sum.v / 15};
    }
};
