#pragma once

#include <cstdint>

/// One sample of one coil: the two components of its impedance, in raw counts. Arithmetic wraps, as the hardware's
/// does.
struct EcDataPoint {
    std::int16_t h = 0;
    std::int16_t v = 0;

    constexpr void subtract(EcDataPoint other)
    {
        h = static_cast<std::int16_t>(h - other.h);
        v = static_cast<std::int16_t>(v - other.v);
    }

    constexpr void invert() { *this = {static_cast<std::int16_t>(-h), static_cast<std::int16_t>(-v)}; }

    [[nodiscard]] constexpr std::int64_t sqmag() const { return sqdist({}); }
    [[nodiscard]] constexpr std::int64_t sqdist(EcDataPoint other) const
    {
        const std::int64_t dh = h - other.h, dv = v - other.v;
        return dh * dh + dv * dv;
    }

    bool operator==(const EcDataPoint&) const = default;
};
