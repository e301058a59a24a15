#pragma once

#include <span>
#include <vector>

namespace Dsp {

/// Interpolation along a row of evenly spaced samples.
class Interp {
public:
    /// The line through two samples, `dist` steps beyond `p1` (before `p0` when negative), but only so far as it moves
    /// towards zero: the edge of an array must not invent a signal.
    [[nodiscard]] static float TamedExtrap(float p0, float p1, float dist = 1);

    /// Cubic midpoints: of the first two samples of a row, of the last two, and of the middle two of four.
    [[nodiscard]] static float LeftInterp(float p0, float p1, float p2);
    [[nodiscard]] static float RightInterp(float p0, float p1, float p2);
    [[nodiscard]] static float CentralInterp(float p0, float p1, float p2, float p3);

    /// The segment from `y1` (`mu` 0) to `y2` (`mu` 1).
    [[nodiscard]] static float CatMullInterp(float y0, float y1, float y2, float y3, float mu);
    [[nodiscard]] static float HermiteInterp(float y0, float y1, float y2, float y3, float mu, float tension = 0,
                                             float bias = 0);

    /// An array's transverse row, read where its axial coil `axialCoil` lies. The axial coils are half as far apart.
    [[nodiscard]] static float GetPointTransToAxial(int axialCoil, std::span<const float> transverse);

    /// False for an empty source.
    static bool NearestNeighborResample(std::span<const float> src, std::span<float> dest);

    /// False for fewer than four samples.
    bool CubicUpSample(std::span<const float> src, std::span<float> dest);

private:
    std::vector<float> local_scratchpad;
};

} // namespace Dsp
