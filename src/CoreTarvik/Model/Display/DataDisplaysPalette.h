/*
 * Pairs each display colour with a variant for a white background, and the constructor's flag
 * picks one of the two as the object is built. The colours are then plain values that do not
 * follow the flag, so switching contrast takes a new palette.
 */
#pragma once

#include "CoreTarvik/Model/Display/Rgb.h"

/// The fixed colours of the data displays.
class DataDisplaysPalette {
    // Must stay declared before the colours: members initialise in declaration order, and pick
    // reads this flag.
    bool highContrast;

    [[nodiscard]] constexpr Rgb pick(std::uint32_t onBlack, std::uint32_t onWhite) const
    {
        return Rgb::hex(highContrast ? onWhite : onBlack);
    }

public:
    constexpr explicit DataDisplaysPalette(bool highContrast = false) : highContrast(highContrast) {}

    Rgb TextColor = pick(0xFFFFFF, 0x000000);
    Rgb DataColorF1 = pick(0x00FF00, 0x000000);
    Rgb DataColorF2 = pick(0xFFA500, 0x000000);
    Rgb DataColorF3 = pick(0x00FFFF, 0x000000);
    Rgb CursorColor = pick(0xFFFFFF, 0x000000);
    Rgb BackgroundColor = pick(0x000000, 0xFFFFFF);
    Rgb BorderColor = pick(0xFFFFFF, 0x000000);
    Rgb UnderlayColor = pick(0x87CEEB, 0x4169E1);
    Rgb CurveColor = pick(0x808080, 0x696969);
    Rgb GridColor = pick(0x696969, 0x90EE90);
    Rgb ReferenceColor = pick(0x90EE90, 0x696969);
    Rgb AlarmColor = pick(0xFF0000, 0xFF0000);
    Rgb SaturationColor = pick(0xFFFF00, 0xFF8C00);
    Rgb NullColor = pick(0xB0C4DE, 0x2F4F4F);
    Rgb HighlightColor = pick(0x0000FF, 0x0000FF);
    Rgb LissLengthHighlightColor = pick(0x69B3E7, 0x69B3E7);
    Rgb AlarmIdleColor = pick(0xFFFFE0, 0x696969);
};
