#pragma once

#include "Instrument/Simulated/Specimens/Specimen.h"

namespace Simulated {

/// What a small coil picks up from an aluminium alloy at one frequency, in volts per volt of drive. Near the probe's
/// best frequency lift-off points left and flaws point up from it, the further clockwise the deeper they are.
class SurfaceCoil {
public:
    explicit SurfaceCoil(int hertz);

    /// A lift-off of 1 is as large as the deepest crack.
    [[nodiscard]] Phasor liftoff(double amount) const { return amount * liftoffSignal; }
    /// `overlap` is how much of the coil's field the flaw disturbs, from 0 to 1.
    [[nodiscard]] Phasor flaw(double depthMm, double overlap) const;

private:
    double skinDepth;
    Phasor liftoffSignal;
};

/// The share of a coil's field that is felt at this distance from its centre.
[[nodiscard]] double footprint(double distance, double radius);

/// The lift-off of a probe held by hand: a slow, uneven rocking that starts at zero.
[[nodiscard]] double handWobble(double seconds);

/// The position after `travel` along a path that turns round at 0 and at `length`.
[[nodiscard]] double toAndFro(double travel, double length);

} // namespace Simulated
