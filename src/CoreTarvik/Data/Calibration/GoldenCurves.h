#pragma once

#include "CoreTarvik/Data/Calibration/ConductivityCurves.h"

#include <array>
#include <functional>

/// The frequencies, in Hz, at which the factory calibrates the conductivity probe.
inline constexpr std::array GoldenFrequencies{60'000, 120'000, 240'000, 480'000};

/// Gives the packaged factory calibration of a frequency in Hz, if there is one.
using GoldenCurveSource = std::function<std::optional<ConductivityCurves>(int hertz)>;

/// The factory calibration of this frequency, or else one that is interpolated between the four.
[[nodiscard]] std::optional<ConductivityCurves> goldenCurvesFor(int hertz, const GoldenCurveSource& packaged);

/// Bends the factory's curves until they pass through the measured points of `levels`, and fills in from them the
/// conductivities and the liftoffs that were not measured.
void shapeWithGoldenCurves(std::vector<LiftoffLevel>& levels, const ConductivityCurves& golden);
