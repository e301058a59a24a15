#pragma once

#include <span>

// Both filters work on slices of `coils` interleaved values and filter each coil on its own. Output slice k comes from
// the window that begins at input slice k, so `input` is longer than `output` by the window less one slice.

namespace Dsp {

/// Finite impulse response, with `tapSpacing` slices between neighbouring taps.
void applyTaps(std::span<const float> input, std::span<float> output, int coils, std::span<const float> taps,
               int tapSpacing);

/// The mean of `length` slices. The sums are exact for whole counts.
void movingAverage(std::span<const float> input, std::span<float> output, int coils, int length);

} // namespace Dsp
