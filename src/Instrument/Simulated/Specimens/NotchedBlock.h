#pragma once

#include "Instrument/Simulated/Specimens/SurfaceCoil.h"

#include <array>

namespace Simulated {

/// A pencil or bobbin probe passing to and fro over a reference block with three notches.
class NotchedBlock final : public Specimen {
public:
    struct Notch {
        double atCm;
        double depthMm;
    };
    static constexpr std::array<Notch, 3> Notches{{{1, 0.2}, {2, 0.5}, {3, 1.0}}};
    static constexpr double LengthCm = 4;

    explicit NotchedBlock(std::span<const Element> elements);

    [[nodiscard]] double pace() const override { return 1.6; }
    [[nodiscard]] double positionCm(double travelCm) const override { return toAndFro(travelCm, LengthCm); }
    void respond(const Pose& pose, std::span<Phasor> responses) const override;

private:
    std::vector<std::pair<Sensing, SurfaceCoil>> coils;
};

} // namespace Simulated
