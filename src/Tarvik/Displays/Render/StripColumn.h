#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "Tarvik/Displays/Render/PixelBuffer.h"
#include "Tarvik/Displays/Render/ScanBlocks.h"

struct ValueRange {
    float least;
    float greatest;
};

/// Of one coil. There must be at least one scan.
[[nodiscard]] ValueRange rangeOf(const RingView<float>& scans, int coil);
/// Of one coil over the scans `covered`, from `blocks` where they serve that coil.
[[nodiscard]] ValueRange rangeOf(const RingView<float>& scans, Base::Section covered, int coil,
                                 ScanBlocks<ValueRange>& blocks);

/// Paints one pixel's width of a strip chart as a run with soft ends.
class StripColumn {
public:
    StripColumn(int pixels, Rgb background, Rgb color, Rgb saturation);

    /// `top` and `bottom` count from `first`. A run that goes beyond an end is marked there.
    void draw(Pixel* first, std::ptrdiff_t step, double top, double bottom) const;

private:
    int pixels;
    Pixel background, color, saturation;
    std::array<Pixel, 2> shades; ///< inner, outer
};
