#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Dsp {

/// Median of the last `length` samples. Counts values instead of sorting them,
/// so a push costs the same for a window of 25,001 as for one of 31.
class OrderedShortArray {
public:
    /// With `prefilled` the window starts full of `value`.
    explicit OrderedShortArray(int length, bool prefilled = false, std::int16_t value = 0);

    /// Empties the window and keeps its length.
    void reset();
    void fill(std::int16_t value);

    /// Once the window is full, the oldest sample leaves it.
    void push(std::int16_t sample);

    /// Of an even number of samples, the upper of the middle two. 0 for none.
    [[nodiscard]] std::int16_t median() const { return held ? static_cast<std::int16_t>(middle - binOfZero) : 0; }

    /// The median among the samples, each weighted by its magnitude: it leans to the reading with the probe pressed
    /// home, away from those taken while it was lifted.
    [[nodiscard]] std::int16_t extremeWeightedMedian() const;

    [[nodiscard]] int size() const { return held; }
    [[nodiscard]] bool filled() const { return held == std::ssize(arrivals); }

private:
    static constexpr int bins = 1 << 16;
    static constexpr int binOfZero = bins / 2;

    struct Histogram {
        std::int32_t counts[bins];
        std::uint64_t usedBins[bins / 64];
        std::uint64_t usedWords[bins / 64 / 64];

        void add(unsigned bin, int count);
        void remove(unsigned bin);
        [[nodiscard]] unsigned usedAbove(unsigned bin) const;
        [[nodiscard]] unsigned usedBelow(unsigned bin) const;
    };

    struct Unmap {
        void operator()(Histogram* pages) const;
    };

    /// In pages of its own, so that those of values which never occur take no memory.
    std::unique_ptr<Histogram, Unmap> histogram;
    std::vector<std::uint16_t> arrivals;
    int next = 0;
    int held = 0;
    unsigned middle = binOfZero;
    int belowMiddle = 0;
};

} // namespace Dsp
