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

    [[nodiscard]] PlanePoint at(int slice, int coil) const
    {
        if (slew.largest() > 0)
            slice += slewAt(slice, coil);
        const PlanePoint point = filtered.at(held.index(slice, coil));
        if (differenceSlices == 0 && figureSixSlices == 0)
            return point;
        return point - (figureSixSlices ? figureSix(slice, coil) : earlier(slice, coil, differenceSlices));
    }

private:
    [[nodiscard]] int slewAt(int slice, int coil) const
    {
        const int end_offset = held.length - 1 - slice;
        const bool otherRow = oddCoilsInOtherRow && coil % 2 == 1;
        return info.encoderCountingUp(end_offset + 1, end_offset) != otherRow ? slew.pos : slew.neg;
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
