/*
 * Fills in values between samples with cubic midpoints, and tames the guesses needed at the ends
 * of a row. The end cases make up the missing neighbour with TamedExtrap and then use the same
 * central formula. GetPointTransToAxial reads one such point, while CubicUpSample halves the
 * spacing repeatedly and lets NearestNeighborResample pick the final values.
 */
#include "CoreTarvik/Dsp/Interp.h"

#include <algorithm>
#include <cmath>

namespace Dsp {
namespace {

bool sameSign(float a, float b)
{
    // Zero has no sign, so it matches nothing, not even another zero.
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

/// Halfway between samples `left` and `left + 1` of a row of `count`.
float midpoint(int left, int count, const auto& sample)
{
    if (left == 0)
        return Interp::LeftInterp(sample(0), sample(1), sample(2));
    if (left == count - 2)
        return Interp::RightInterp(sample(left - 1), sample(left), sample(left + 1));
    return Interp::CentralInterp(sample(left - 1), sample(left), sample(left + 1), sample(left + 2));
}

} // namespace

float Interp::TamedExtrap(float p0, float p1, float dist)
{
    const float base = dist >= 0 ? p1 : p0;
    if (!sameSign(p0, p1))
        return base;
    const float extended = base + (p1 - p0) * dist;
    // One step on, 4 and 3 give 2; 4 and 1 would cross zero and give 0; 3 and 4 would grow and
    // stay at 4.
    if (!sameSign(extended, base))
        return 0;
    return std::abs(extended) < std::abs(base) ? extended : base;
}

float Interp::LeftInterp(float p0, float p1, float p2)
{
    return CentralInterp(TamedExtrap(p0, p1, -1), p0, p1, p2);
}

float Interp::RightInterp(float p0, float p1, float p2)
{
    return CentralInterp(p0, p1, p2, TamedExtrap(p1, p2, 1));
}

float Interp::CentralInterp(float p0, float p1, float p2, float p3)
{
    // The weights are -1, 9, 9 and -1 sixteenths and add up to 1: samples 0, 1, 2 and 3 give 1.5.
    return (9 * (p2 + p1) - (p0 + p3)) * 0.0625f;
}

float Interp::CatMullInterp(float y0, float y1, float y2, float y3, float mu)
{
    return HermiteInterp(y0, y1, y2, y3, mu);
}

float Interp::HermiteInterp(float y0, float y1, float y2, float y3, float mu, float tension, float bias)
{
    const auto slope = [&](float before, float at, float after) {
        // With tension and bias 0 this is half the difference between the two outer samples; a
        // tension of 1 makes the curve level at both ends.
        return ((at - before) * (1 + bias) + (after - at) * (1 - bias)) * (1 - tension) / 2;
    };
    const float mu2 = mu * mu;
    const float mu3 = mu2 * mu;
    return (2 * mu3 - 3 * mu2 + 1) * y1 + (mu3 - 2 * mu2 + mu) * slope(y0, y1, y2) + (mu3 - mu2) * slope(y1, y2, y3) +
           (3 * mu2 - 2 * mu3) * y2;
}

float Interp::GetPointTransToAxial(int axialCoil, std::span<const float> transverse)
{
    const int count = static_cast<int>(transverse.size());
    // The clamp lets rows of one or two samples through midpoint and TamedExtrap, which ask for
    // neighbours that such rows lack. An empty row is not allowed.
    const auto sample = [&](int index) { return transverse[std::clamp(index, 0, count - 1)]; };

    // A row of 15 begins level with the first axial coil; every other row begins level with the second.
    const int halfSteps = count == 15 ? axialCoil : axialCoil - 1;
    if (halfSteps < 0)
        return TamedExtrap(sample(0), sample(1), -0.5f);
    if (halfSteps > 2 * (count - 1))
        return TamedExtrap(sample(count - 2), sample(count - 1), (axialCoil - 2 * count + 1) * 0.5f);
    // In a row of 16, axial coil 4 is at half step 3, between samples 1 and 2, and coil 5 is on
    // sample 2.
    return halfSteps % 2 ? midpoint(halfSteps / 2, count, sample) : sample(halfSteps / 2);
}

bool Interp::NearestNeighborResample(std::span<const float> src, std::span<float> dest)
{
    if (src.empty())
        return false;
    // The step maps first to first and last to last: five samples into three take 0, 2 and 4. A
    // single destination value takes the first sample.
    const float step = dest.size() > 1 ? static_cast<float>(src.size() - 1) / (dest.size() - 1) : 0;
    for (std::size_t index = 0; index < dest.size(); ++index)
        dest[index] = src[std::min(src.size() - 1, static_cast<std::size_t>(0.5f + index * step))];
    return true;
}

bool Interp::CubicUpSample(std::span<const float> src, std::span<float> dest)
{
    if (src.size() < 4)
        return false;
    int known = static_cast<int>(src.size());
    int stride = 1;
    // For 4 samples and 10 wanted values the stride becomes 4 and the row 13 long.
    while ((known - 1) * stride + 1 < std::ssize(dest))
        stride *= 2;

    std::vector<float>& row = local_scratchpad;
    row.resize((known - 1) * stride + 1);
    for (int index = 0; index < known; ++index)
        row[index * stride] = src[index];
    // Before each pass, the known samples lie at multiples of the stride. Midpoints are computed
    // from those alone, so the order within a pass does not matter.
    for (; stride > 1; stride /= 2, known = 2 * known - 1) {
        for (int left = 0; left < known - 1; ++left)
            row[left * stride + stride / 2] = midpoint(left, known, [&](int index) { return row[index * stride]; });
    }
    return NearestNeighborResample(row, dest);
}

} // namespace Dsp
