/*
 * Finds the running median from a histogram of all 16-bit values instead of a sorted copy. Two
 * levels of bitmaps mark the bins in use, so the neighbour of a bin is found without scanning
 * counts, and a ring of arrivals tells which bin loses a sample when the window is full. After a
 * push, `belowMiddle` is the number of held samples in bins under `middle`; the step to the new
 * median relies on that count being exact.
 */
#include "CoreTarvik/Dsp/OrderedShortArray.h"

#include <algorithm>
#include <bit>
#include <new>

#include <sys/mman.h>

namespace Dsp {
namespace {

constexpr std::uint64_t bit(unsigned index)
{
    return std::uint64_t{1} << index % 64;
}

constexpr std::uint64_t bitsAbove(unsigned index)
{
    // For index 63 the one zero bit of the mask lands on bit 63 and the result is 0, with no shift
    // by 64.
    return ~std::uint64_t{1} << index % 64;
}

constexpr std::uint64_t bitsBelow(unsigned index)
{
    return bit(index) - 1;
}

constexpr unsigned highestBit(std::uint64_t word)
{
    // The word must not be 0; both callers test for that first.
    return 63 - std::countl_zero(word);
}

} // namespace

inline void OrderedShortArray::Histogram::add(unsigned bin, int count)
{
    counts[bin] += count;
    usedBins[bin / 64] |= bit(bin);
    usedWords[bin / 64 / 64] |= bit(bin / 64);
}

// Whether a bin empties is a coin toss on noise, so there is no branch on it.
inline void OrderedShortArray::Histogram::remove(unsigned bin)
{
    const unsigned word = bin / 64;
    usedBins[word] &= ~(std::uint64_t{--counts[bin] == 0} << bin % 64);
    usedWords[word / 64] &= ~(std::uint64_t{usedBins[word] == 0} << word % 64);
}

inline unsigned OrderedShortArray::Histogram::usedAbove(unsigned bin) const
{
    unsigned word = bin / 64;
    std::uint64_t found = usedBins[word] & bitsAbove(bin);
    if (!found) {
        unsigned group = word / 64;
        std::uint64_t words = usedWords[group] & bitsAbove(word);
        // No bound is needed: `push` asks only when the rank lies beyond the middle bin, so a used
        // bin exists above it.
        while (!words)
            words = usedWords[++group];
        word = group * 64 + std::countr_zero(words);
        found = usedBins[word];
    }
    return word * 64 + std::countr_zero(found);
}

inline unsigned OrderedShortArray::Histogram::usedBelow(unsigned bin) const
{
    unsigned word = bin / 64;
    std::uint64_t found = usedBins[word] & bitsBelow(bin);
    if (!found) {
        unsigned group = word / 64;
        std::uint64_t words = usedWords[group] & bitsBelow(word);
        while (!words)
            words = usedWords[--group];
        word = group * 64 + highestBit(words);
        found = usedBins[word];
    }
    return word * 64 + highestBit(found);
}

void OrderedShortArray::Unmap::operator()(Histogram* pages) const
{
    munmap(pages, sizeof(Histogram));
}

OrderedShortArray::OrderedShortArray(int length, bool prefilled, std::int16_t value) : arrivals(std::max(1, length))
{
    void* zeros = mmap(nullptr, sizeof(Histogram), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (zeros == MAP_FAILED)
        throw std::bad_alloc();
    // A huge page would give memory to long runs of bins that no sample touches.
    madvise(zeros, sizeof(Histogram), MADV_NOHUGEPAGE);
    histogram.reset(static_cast<Histogram*>(zeros));
    if (prefilled)
        fill(value);
}

void OrderedShortArray::reset()
{
    // Until the window is full its samples lie in slots 0 to `held` - 1, so undoing them from the
    // end clears the histogram without a pass over all bins.
    while (held > 0)
        histogram->remove(arrivals[--held]);
    next = 0;
    belowMiddle = 0;
}

void OrderedShortArray::fill(std::int16_t value)
{
    reset();
    middle = value + binOfZero;
    held = static_cast<int>(arrivals.size());
    std::ranges::fill(arrivals, middle);
    histogram->add(middle, held);
}

void OrderedShortArray::push(std::int16_t sample)
{
    Histogram& values = *histogram;
    const int length = static_cast<int>(arrivals.size());
    const unsigned bin = sample + binOfZero;
    unsigned at = middle;
    int below = belowMiddle + (bin < at);

    if (held == length) {
        // The oldest sample must be counted out before its slot is overwritten below.
        below -= arrivals[next] < at;
        values.remove(arrivals[next]);
    } else {
        ++held;
    }
    arrivals[next] = static_cast<std::uint16_t>(bin);
    next = next + 1 == length ? 0 : next + 1;
    values.add(bin, 1);

    // One sample in and one out move the median by one used bin at most.
    const int rank = held / 2;
    // With 7, 1, 9 in a full window of 3, pushing 2 drops 7 and makes `below` 2, above rank 1. The
    // next used bin down is that of 2, `below` returns to 1, and 2 is the median of 1, 2, 9.
    if (below > rank) {
        at = values.usedBelow(at);
        below -= values.counts[at];
    } else if (below + values.counts[at] <= rank) {
        below += values.counts[at];
        at = values.usedAbove(at);
    }
    middle = at;
    belowMiddle = below;
}

std::int16_t OrderedShortArray::extremeWeightedMedian() const
{
    std::vector<int> samples;
    std::int64_t totalWeight = 0;
    for (int index = 0; index < held; ++index)
        totalWeight += std::abs(samples.emplace_back(arrivals[index] - binOfZero));
    std::ranges::sort(samples);

    std::int64_t weight = 0;
    // Samples 1, 2 and 10 weigh 13 in total. The running weight is 1, 3, then 13, so 10 is
    // returned where the plain median is 2.
    for (const int sample : samples) {
        weight += std::abs(sample);
        if (2 * weight >= totalWeight)
            return static_cast<std::int16_t>(sample);
    }
    return 0;
}

} // namespace Dsp
