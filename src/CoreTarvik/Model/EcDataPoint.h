#pragma once

#include <algorithm>
#include <cstdint>

/// One sample of one coil: the horizontal and vertical parts of its impedance, in counts.
struct EcDataPoint {
    std::int16_t h = 0;
    std::int16_t v = 0;

    /// Relative to `null`, saturating.
    [[nodiscard]] constexpr EcDataPoint less(EcDataPoint null) const
    {
        return {static_cast<std::int16_t>(std::clamp(h - null.h, -32768, 32767)),
                static_cast<std::int16_t>(std::clamp(v - null.v, -32768, 32767))};
    }

    bool operator==(const EcDataPoint&) const = default;
};
