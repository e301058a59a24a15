#include "Instrument/Simulated/Specimens/NotchedBlock.h"

namespace Simulated {

namespace {

constexpr double CoilRadiusCm = 0.09;
constexpr double HalfSpacingCm = 0.08; ///< Of a differential pair.
constexpr double PairMismatch = 0.25;  ///< The share of lift-off that a differential pair fails to cancel.

Phasor notchesUnder(const SurfaceCoil& coil, double atCm)
{
    Phasor sum;
    for (const auto& notch : NotchedBlock::Notches)
        if (const double overlap = footprint(atCm - notch.atCm, CoilRadiusCm); overlap > 0)
            sum += coil.flaw(notch.depthMm, overlap);
    return sum;
}

} // namespace

NotchedBlock::NotchedBlock(std::span<const Element> elements)
{
    for (const Element& element : elements)
        coils.emplace_back(element.sensing, SurfaceCoil(element.hertz));
}

void NotchedBlock::respond(const Pose& pose, std::span<Phasor> responses) const
{
    const double at = positionCm(pose.travelCm);
    // The tip rests on the block, so rocking either way lifts the coil. Auto Rotate takes its direction from that.
    const double wobble = std::abs(handWobble(pose.seconds));
    std::ranges::transform(coils, responses.begin(), [&](const auto& wired) {
        const auto& [sensing, coil] = wired;
        if (sensing == Sensing::Absolute)
            return notchesUnder(coil, at) + coil.liftoff(wobble);
        return notchesUnder(coil, at + HalfSpacingCm) - notchesUnder(coil, at - HalfSpacingCm) +
               coil.liftoff(PairMismatch * wobble);
    });
}

} // namespace Simulated
