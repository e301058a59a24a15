#pragma once

#include <complex>
#include <vector>

namespace Simulated {

/// How deep eddy currents reach in a non-magnetic metal, in mm.
[[nodiscard]] double skinDepthMm(double hertz, double percentIacs);

/// An air-cored coil of rectangular cross-section over a non-magnetic half-space, after Dodd and Deeds,
/// "Analytical Solutions to Eddy-Current Probe-Coil Problems", J. Appl. Phys. 39 (1968).
class CoilModel {
public:
    /// In mm. The defaults are the conductivity probe's.
    struct Geometry {
        double innerRadius = 2.5;
        double outerRadius = 4.0;
        double height = 2.0;
        double wearFace = 0.4; ///< Between the winding and what the probe rests on.
    };

    CoilModel() : CoilModel(Geometry{}) {}
    explicit CoilModel(const Geometry& coil);

    /// What the metal adds to the coil's impedance, as a fraction of its reactance in air:
    /// resistance is the real part, reactance the imaginary one.
    [[nodiscard]] std::complex<double> impedanceChange(double hertz, double percentIacs, double liftoffMm) const;

private:
    /// The part of the integrand that depends on the coil alone, at one spatial frequency (per mm).
    struct Node {
        double alpha;
        double weight;
    };
    std::vector<Node> nodes;
};

} // namespace Simulated
