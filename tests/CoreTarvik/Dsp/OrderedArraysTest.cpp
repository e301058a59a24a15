/*
 * Checks the sliding windows that keep their samples in order. The integer window is compared with
 * a plain sort after each push, and small hand-made windows cover prefilling, weighting and the
 * float window's statistics.
 */
#include "CoreTarvik/Dsp/OrderedFloatArray.h"
#include "CoreTarvik/Dsp/OrderedShortArray.h"

#include <deque>
#include <random>

namespace {

using Dsp::OrderedFloatArray;
using Dsp::OrderedShortArray;

TEST(OrderedShortArray, AgreesWithSortingWhateverTheSpreadOfTheSamples)
{
    std::mt19937 random(1);
    for (const int length : {1, 2, 5, 31, 200}) {
        OrderedShortArray window(length);
        // At a spread of 80000 more than half the samples are clamped to the ends of the 16-bit
        // range, which tests long runs of duplicates.
        for (const int spread : {1, 40, 3000, 80'000}) {
            window.reset();
            std::deque<int> recent;
            for (int push = 0; push < 600; ++push) {
                const int sample = std::clamp(std::uniform_int_distribution(-spread, spread)(random), -32768, 32767);
                window.push(static_cast<std::int16_t>(sample));
                recent.push_back(sample);
                if (std::ssize(recent) > length)
                    recent.pop_front();

                std::vector sorted(recent.begin(), recent.end());
                std::ranges::sort(sorted);
                // With an even number of samples the upper middle one is the median, also while
                // the window is still filling.
                ASSERT_EQ(window.median(), sorted[sorted.size() / 2]) << length << " long, spread " << spread;
                ASSERT_EQ(window.filled(), std::ssize(recent) == length);
            }
        }
    }
}

TEST(OrderedShortArray, APrefilledWindowHoldsItsValueUntilOutvoted)
{
    OrderedShortArray window(5, true, -7);
    // Two of the five -7s are pushed out, and the remaining three still hold the middle; the third
    // 100 takes it.
    window.push(100);
    window.push(100);
    EXPECT_EQ(window.median(), -7);
    window.push(100);
    EXPECT_EQ(window.median(), 100);
}

TEST(OrderedShortArray, TheWeightedMedianIgnoresAMajorityOfReadingsInAir)
{
    OrderedShortArray window(7);
    for (const std::int16_t sample : {2, -1000, 0, -1010, -3, -990, 1})
        window.push(sample);
    // The plain median is -3. Weighted by magnitude the total is 3006, and the running sum 1010,
    // 2010 passes half of it at -1000.
    EXPECT_EQ(window.extremeWeightedMedian(), -1000);
}

TEST(OrderedFloatArray, DescribesTheValuesThatAreStillInTheWindow)
{
    OrderedFloatArray window(6);
    for (const float value : {99.f, 0.f, 4.f, -9.f, -1.f, 8.f, 2.f, 6.f})
        window.add(value);

    // 99 and 0 have dropped out, leaving 4 as the oldest. Sorted, the window is -9, -1, 2, 4, 6,
    // 8, so the even median is (2 + 4) / 2.
    EXPECT_EQ(window.unsortedAt(0), 4);
    EXPECT_EQ(window.unsortedAt(5), 6);
    EXPECT_EQ(window.evenMedian(), 3);
    EXPECT_EQ(window.percentile(0.4), 2);
    EXPECT_EQ(window.percentile(0.6), 4);
    EXPECT_EQ(window.endFarthestNull(), -9);
    EXPECT_EQ(window.pointNearestNull(), -1);
}

} // namespace
