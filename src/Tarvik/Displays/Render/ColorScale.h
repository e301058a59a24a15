#pragma once

#include "CoreTarvik/Model/Display/CscanPalette.h"
#include "Tarvik/Displays/Render/PixelBuffer.h"

/// A palette worked out in advance, for values from -0.5 to 0.5. Those beyond take the colour at that end.
class ColorScale {
public:
    static constexpr int CACHED_COLORS = 210; ///< on each side of zero

    ColorScale(const CscanPalette& palette, bool interpolate, bool positiveOnly)
    {
        for (int step = 0; step < CACHED_COLORS; ++step) {
            const float value = static_cast<float>(step) / stepsPerUnit;
            table[CACHED_COLORS + step] = palette.GetColor(value, interpolate).argb();
            table[CACHED_COLORS - 1 - step] = palette.GetColor(positiveOnly ? 0 : -value, interpolate).argb();
        }
    }

    [[nodiscard]] Pixel operator()(float value) const
    {
        return table[static_cast<int>(
            std::min(2.0f * CACHED_COLORS - 1, std::max(0.0f, value * stepsPerUnit + CACHED_COLORS)))];
    }

private:
    static constexpr float stepsPerUnit = (CACHED_COLORS - 1) / CscanPalette::fullScale;

    std::array<Pixel, 2 * CACHED_COLORS> table;
};
