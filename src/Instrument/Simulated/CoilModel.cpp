/*
 * Computes how a metal half-space changes a coil's impedance, as an integral over spatial
 * frequency. The constructor does the costly part that depends on the coil alone and stores it as
 * weighted nodes, so that each impedanceChange is a single sum over them.
 */
#include "Instrument/Simulated/CoilModel.h"

#include <cmath>
#include <numbers>

namespace Simulated {

namespace {

constexpr double CopperSiemensPerMetre = 58e6; // 100 %IACS
constexpr double VacuumPermeability = 4e-7 * std::numbers::pi;

/// ωμσ, per mm².
double wavenumberSquared(double hertz, double percentIacs)
{
    // The last factor turns per m² into per mm². 60 kHz in 100 %IACS gives about 27.5, hence a
    // skin depth of 0.27 mm.
    return 2 * std::numbers::pi * hertz * VacuumPermeability * CopperSiemensPerMetre * percentIacs / 100 * 1e-6;
}

/// The integral of x·J1(x), by Simpson's rule.
double windingIntegral(double from, double to)
{
    constexpr int Intervals = 16;
    const double step = (to - from) / Intervals;
    double sum = 0;
    for (int i = 0; i <= Intervals; ++i) {
        const double x = from + i * step;
        // Simpson's weights run 1, 4, 2, 4 and so on to 4, 1, which needs an even number of
        // intervals.
        const int weight = i == 0 || i == Intervals ? 1 : 2 + 2 * (i % 2);
        sum += weight * x * std::cyl_bessel_j(1.0, x);
    }
    return sum * step / 3;
}

} // namespace

double skinDepthMm(double hertz, double percentIacs)
{
    return std::sqrt(2 / wavenumberSquared(hertz, percentIacs));
}

CoilModel::CoilModel(const Geometry& coil)
{
    // The steps must resolve the coil's radius, and reach far enough to resolve its winding.
    const double step = 0.1 / coil.outerRadius;
    const double last = 16 / std::min(coil.outerRadius - coil.innerRadius, coil.height);
    double inAir = 0;
    // Starting half a step in avoids dividing by zero at alpha = 0. The default coil gets about
    // 427 nodes, up to 10.7 per mm. The step width is left out of both sums, as it cancels in the
    // division by inAir.
    for (double alpha = step / 2; alpha < last; alpha += step) {
        const double winding = windingIntegral(alpha * coil.innerRadius, alpha * coil.outerRadius);
        const double radial = winding * winding / std::pow(alpha, 6);
        const double axial = std::exp(-alpha * coil.wearFace) * -std::expm1(-alpha * coil.height);
        nodes.push_back({alpha, radial * axial * axial});
        inAir += radial * 2 * (alpha * coil.height + std::expm1(-alpha * coil.height));
    }
    for (Node& node : nodes)
        node.weight /= inAir;
}

std::complex<double> CoilModel::impedanceChange(double hertz, double percentIacs, double liftoffMm) const
{
    const double k2 = wavenumberSquared(hertz, percentIacs);
    std::complex<double> sum;
    for (const auto [alpha, weight] : nodes) {
        const std::complex<double> inMetal = std::sqrt(std::complex(alpha * alpha, k2));
        // The wear face is already in the weight, so lift-off counts from there. Without
        // conductivity inMetal equals alpha and the term vanishes.
        sum += weight * std::exp(-2 * alpha * liftoffMm) * (alpha - inMetal) / (alpha + inMetal);
    }
    return std::complex(0.0, 1.0) * sum;
}

} // namespace Simulated
