/*
 * Simulates a coil that spins in a hole while it moves in and out. `respond` turns travel into
 * depth and time into revolutions, then adds a lift-off part from the edges, joint and run-out to
 * a crack part. It writes one response per coil, in the order of the constructor's elements.
 */
#include "Instrument/Simulated/Specimens/BoltHole.h"

#include <numbers>

namespace Simulated {

namespace {

constexpr double OvershootCm = 0.12; ///< How far the coil leaves the hole at either end.
constexpr double StartCm = 0.18;
constexpr double CoilRadiusCm = 0.035;
constexpr double CoilRadiusTurns = 0.022;
constexpr double HalfSpacingTurns = 0.02;
constexpr double AirLiftoff = 1.0;
constexpr double JointLiftoff = 0.45;
constexpr double Eccentricity = 0.04;
constexpr double PairMismatch = 0.04;

/// From 0 well before an edge to 1 well past it.
double past(double distanceCm)
{
    return std::erfc(-distanceCm / CoilRadiusCm) / 2;
}

} // namespace

BoltHole::BoltHole(std::span<const Element> elements, int rpm) : turnsPerSecond(rpm / 60.0)
{
    for (const Element& element : elements)
        coils.emplace_back(element.sensing, SurfaceCoil(element.hertz));
}

double BoltHole::positionCm(double travelCm) const
{
    // Shifts the path so that depth runs from -0.12 to 0.92 cm. Zero travel gives 0.30 - 0.12 =
    // 0.18, the start depth, above the joint and the crack.
    return toAndFro(travelCm + StartCm + OvershootCm, BottomCm + 2 * OvershootCm) - OvershootCm;
}

void BoltHole::respond(const Pose& pose, std::span<Phasor> responses) const
{
    const double depth = positionCm(pose.travelCm);
    const double turn = pose.seconds * turnsPerSecond;
    const double inMetal = past(depth) * past(BottomCm - depth);
    const double layers = AirLiftoff * (1 - inMetal) + JointLiftoff * footprint(depth - JointCm, CoilRadiusCm);
    const double runOut = Eccentricity * inMetal * std::sin(2 * std::numbers::pi * turn);
    const double alongCrack = past(depth - CrackTopCm) * past(CrackBottomCm - depth);

    const auto crackUnder = [&](const SurfaceCoil& coil, double offset) {
        // Wraps to the nearest pass of the crack: at turn 2.30 the distance is -0.05, not 1.95.
        const double away = std::remainder(turn + offset - CrackTurn, 1.0);
        return coil.flaw(CrackDepthMm, alongCrack * footprint(away, CoilRadiusTurns));
    };
    std::ranges::transform(coils, responses.begin(), [&](const auto& wired) {
        const auto& [sensing, coil] = wired;
        if (sensing == Sensing::Absolute)
            return crackUnder(coil, 0) + coil.liftoff(layers + runOut);
        // The two halves pass the crack one after the other, so it gives two swings of opposite
        // sign.
        return crackUnder(coil, HalfSpacingTurns) - crackUnder(coil, -HalfSpacingTurns) +
               coil.liftoff(PairMismatch * layers + runOut / 2);
    });
}

} // namespace Simulated
