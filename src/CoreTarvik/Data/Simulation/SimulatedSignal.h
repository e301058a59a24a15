#pragma once

#include "Base/ParallelFor.h"
#include "CoreTarvik/Model/EcDataPoint.h"

#include <random>
#include <span>

class ECChannel;
class ECData;

/// Draws whole numbers at random.
class Dice {
public:
    /// From `first` up to but not including `end`; `first` when that leaves none.
    [[nodiscard]] int next(int first, int end)
    {
        return end > first ? std::uniform_int_distribution(first, end - 1)(engine) : first;
    }

private:
    std::minstd_rand engine{std::random_device{}()};
};

/// The made-up signal of one raw channel. After a clear come two short indications; then a figure that swells and
/// fades, is strongest in the middle of the array or of the revolution, and turns a little each time.
class SimulatedSignal {
public:
    SimulatedSignal(const ECData& data, const ECChannel& channel, Dice& dice, bool no_noise);

    /// Fills the slice that the channel takes next.
    void write(std::span<EcDataPoint> slice);

private:
    struct Counts {
        int h = 0;
        int v = 0;
    };

    [[nodiscard]] Counts figure(int coil, int lead);
    [[nodiscard]] Counts indication(int lead);
    [[nodiscard]] double bell(int position) const;
    [[nodiscard]] double noise();

    const ECChannel& channel;
    Dice& dice;
    bool noisy;
    bool swept;
    bool transversal;
    Base::Section visible;
    int scanlen;  // slices in a revolution, or coils in a slice
    int phase;    // degrees; sets the frequencies apart
    int evenLead; // slices by which the even coils are ahead of the array's front row
    int oddLead;
    int turnLead;
};
