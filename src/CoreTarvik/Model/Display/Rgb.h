#pragma once

#include <cstdint>

/// An opaque colour.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    /// From 0xRRGGBB.
    [[nodiscard]] static constexpr Rgb hex(std::uint32_t value)
    {
        return {std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
    }

    /// As a 32-bit pixel, 0xFFRRGGBB.
    [[nodiscard]] constexpr std::uint32_t argb() const { return 0xFF000000u | r << 16 | g << 8 | b; }

    bool operator==(const Rgb&) const = default;
};
