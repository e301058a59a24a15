#pragma once

#include "CoreTarvik/Data/RingWindow.h"

/// The figures of an ISO instrument test, from the circle that the test signal draws. Sizes are in display units.
struct IsoAnalysis {
    /// The phase test analyses one turn, at a sample for each degree.
    static constexpr int phaseSamples = 360;

    float Hpp = 0, Vpp = 0, Diam = 0;
    float Bal = 0; ///< How far the circle's centre lies from the null point.
    // In degrees; 0 outside the phase test.
    double Angle = 0; ///< The mean turn from one sample to the next.
    double PDev = 0;  ///< The largest deviation from an even turn.
    double ODev = 0;  ///< The deviation from a right angle after 90 samples.

    /// Of the `samples` before the newest. None when there are not that many.
    [[nodiscard]] static std::optional<IsoAnalysis> of(const PreparedWindow& signal, int samples, bool phaseTest);
};
