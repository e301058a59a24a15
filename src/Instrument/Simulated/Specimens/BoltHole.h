#pragma once

#include "Instrument/Simulated/Specimens/SurfaceCoil.h"

namespace Simulated {

/// A rotating probe fed in and out of a hole through two plates. The lower plate is cracked.
class BoltHole final : public Specimen {
public:
    // Depths in cm below the upper plate's face.
    static constexpr double JointCm = 0.4;
    static constexpr double BottomCm = 0.8;
    static constexpr double CrackTopCm = 0.42;
    static constexpr double CrackBottomCm = 0.66;
    static constexpr double CrackTurn = 0.35; ///< Of a revolution after the trigger.
    static constexpr double CrackDepthMm = 0.9;

    BoltHole(std::span<const Element> elements, int rpm);

    [[nodiscard]] double pace() const override { return 0.25; }
    /// The coil's depth.
    [[nodiscard]] double positionCm(double travelCm) const override;
    void respond(const Pose& pose, std::span<Phasor> responses) const override;

private:
    std::vector<std::pair<Sensing, SurfaceCoil>> coils;
    double turnsPerSecond;
};

} // namespace Simulated
