/*
 * Runs two window filters over interleaved coils by stepping through the input in whole slices, so
 * that values of different coils never mix. applyTaps sums every window afresh, many outputs at a
 * time, while movingAverage carries a running sum along each coil.
 */
#include "CoreTarvik/Dsp/LinearFilters.h"

#include <algorithm>
#include <cstddef>

// The loader picks the widest version that the processor runs. It does so before the thread sanitizer has started.
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define WIDEST_VECTORS [[gnu::target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")]]
#else
#define WIDEST_VECTORS
#endif

namespace Dsp {
namespace {

/// `lanes` neighbouring outputs at once, their sums staying in registers from the first tap to the last.
template <int lanes>
[[gnu::always_inline]] inline void sumTaps(const float* input, float* output, std::span<const float> taps,
                                           std::size_t stride)
{
    float sums[lanes] = {};
    for (const float tap : taps) {
        for (int lane = 0; lane < lanes; ++lane)
            sums[lane] += tap * input[lane];
        input += stride;
    }
    std::copy_n(sums, lanes, output);
}

} // namespace

WIDEST_VECTORS void applyTaps(std::span<const float> input, std::span<float> output, int coils,
                              std::span<const float> taps, int tapSpacing)
{
    constexpr int lanes = 64;
    // Output and input places differ by multiples of this stride, which keeps to one coil. Blocks
    // of outputs may therefore begin in the middle of a slice.
    const std::size_t stride = static_cast<std::size_t>(coils) * tapSpacing;
    if (output.size() < lanes) {
        for (std::size_t at = 0; at < output.size(); ++at)
            sumTaps<1>(&input[at], &output[at], taps, stride);
        return;
    }
    for (std::size_t block = 0; block < output.size(); block += lanes) {
        // The last block is moved back to end with the output: for 100 outputs the blocks begin at
        // 0 and 36. Places 36 to 63 are computed twice, so the output must not overlap the input.
        const std::size_t at = std::min(block, output.size() - lanes);
        sumTaps<lanes>(&input[at], &output[at], taps, stride);
    }
}

void movingAverage(std::span<const float> input, std::span<float> output, int coils, int length)
{
    const std::size_t reach = static_cast<std::size_t>(length - 1) * coils;
    for (int coil = 0; coil < coils; ++coil) {
        // Double precision keeps whole counts exact, so no rounding error builds up along the run.
        double sum = 0;
        for (std::size_t at = coil; at < reach; at += coils)
            sum += input[at];
        for (std::size_t at = coil; at < output.size(); at += coils) {
            sum += input[at + reach];
            output[at] = static_cast<float>(sum / length);
            // The oldest value is read again after the output is written, so filtering in place
            // would spoil the sum.
            sum -= input[at];
        }
    }
}

} // namespace Dsp
