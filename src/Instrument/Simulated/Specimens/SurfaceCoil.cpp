#include "Instrument/Simulated/Specimens/SurfaceCoil.h"

#include "Instrument/Simulated/CoilModel.h"

#include <cmath>
#include <numbers>

namespace Simulated {

namespace {

constexpr double Degree = std::numbers::pi / 180;
constexpr double AlloyPercentIacs = 32;
constexpr double BestHertz = 350'000;
constexpr double BestCoupling = 1.6e-3;
constexpr double BandwidthDecades = 1.3;
constexpr double LagPerDecade = 18 * Degree;
constexpr double FieldDepthMm = 0.45; ///< How far the coil would see without any skin effect.

Phasor clockwise(double radians)
{
    return std::polar(1.0, -radians);
}

} // namespace

SurfaceCoil::SurfaceCoil(int hertz) : skinDepth(skinDepthMm(hertz, AlloyPercentIacs))
{
    const double decades = std::log10(hertz / BestHertz);
    liftoffSignal = -BestCoupling * footprint(decades, BandwidthDecades) * clockwise(LagPerDecade * decades);
}

Phasor SurfaceCoil::flaw(double depthMm, double overlap) const
{
    const double size = -std::expm1(-depthMm / (FieldDepthMm + std::min(skinDepth, 1.0)));
    const double lag = (30 - 50 * std::expm1(-depthMm / (3 * skinDepth))) * Degree;
    // The edge of the field meets only the flaw's mouth, which lags less, so the trace bends as it rises.
    return size * overlap * liftoffSignal * clockwise(lag * (0.7 + 0.3 * overlap));
}

double footprint(double distance, double radius)
{
    const double x = distance / radius;
    return std::abs(x) < 5 ? std::exp(-x * x / 2) : 0;
}

double handWobble(double seconds)
{
    const double turn = 2 * std::numbers::pi * seconds;
    return 0.03 * std::sin(0.43 * turn) + 0.015 * std::sin(1.27 * turn) + 0.006 * std::sin(3.1 * turn);
}

double toAndFro(double travel, double length)
{
    return length - std::abs(std::fmod(travel, 2 * length) - length);
}

} // namespace Simulated
