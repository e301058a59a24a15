#pragma once

#include <cstdint>

/// One sample of one coil: the horizontal and vertical parts of its impedance, in counts.
struct EcDataPoint {
    std::int16_t h = 0;
    std::int16_t v = 0;

    bool operator==(const EcDataPoint&) const = default;
};
