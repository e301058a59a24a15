#pragma once

#include "Instrument/Simulated/SliceLayout.h"

#include <complex>
#include <span>

namespace Simulated {

/// A point of the impedance plane: horizontal is the real part, vertical the imaginary one.
using Phasor = std::complex<double>;

/// Where the scan has got to.
struct Pose {
    double seconds = 0;
    double travelCm = 0; ///< Since the scan began, whichever way the probe went.
};

/// A probe on a test piece. It is made for one list of elements, and at `Pose{}` it rests on sound metal.
class Specimen {
public:
    virtual ~Specimen() = default;

    /// How fast an inspector moves this probe, in cm/s.
    [[nodiscard]] virtual double pace() const { return 0; }
    /// What an axial encoder would measure, in cm.
    [[nodiscard]] virtual double positionCm(double /*travelCm*/) const { return 0; }
    /// What each element picks up, in volts per volt of drive.
    virtual void respond(const Pose& pose, std::span<Phasor> responses) const = 0;
};

} // namespace Simulated
