/*
 * Places each element's coil on a plate and works out what it picks up as the probe passes the
 * flaws. The constructor fixes the geometry once through `coilOf`. `respond` then sets each
 * response to its lift-off and adds `signalOf` for the flaws near the probe. Coils keep the order
 * of the elements, so an index means the same in both lists.
 */
#include "Instrument/Simulated/Specimens/FlawedPlate.h"

namespace Simulated {

namespace {

constexpr double ReachCm = 3.5;   ///< No coil feels a flaw that is further than this from the probe.
constexpr double CrossTalk = 0.3; ///< How well a row sees the cracks that the other row is made for.

/// How strongly, and with which sign, this wiring answers to the flaw's direction.
double affinity(Sensing sensing, const FlawedPlate::Flaw& flaw)
{
    const bool axial = flaw.widthCm == 0;
    const bool transverse = flaw.lengthCm == 0;
    switch (sensing) {
    case Sensing::AxialRow: return transverse ? CrossTalk : 1;
    case Sensing::TransverseRow: return axial ? CrossTalk : 1;
    // Gives 1 for an axial crack, -1 for a transverse one and 0 for a pit, where both flags are
    // false.
    case Sensing::CrossCoil: return axial - transverse;
    default: return 1;
    }
}

double outside(double distance, double extent)
{
    return std::max(0.0, std::abs(distance) - extent / 2);
}

} // namespace

FlawedPlate::FlawedPlate(std::span<const Element> elements, const ArrayProbe& probe)
{
    // Has to be known before the first coil is built, because cross coils move the rows back to
    // half way between them.
    const bool withCrossCoils = std::ranges::count(elements, Sensing::CrossCoil, &Element::sensing) > 0;
    for (const Element& element : elements)
        coils.push_back(coilOf(element, probe, withCrossCoils));
}

FlawedPlate::Coil FlawedPlate::coilOf(const Element& element, const ArrayProbe& probe, bool withCrossCoils)
{
    const bool odd = element.coil % 2 == 1;
    const double axialRow = withCrossCoils ? probe.crossCoilSpacing / 2 : probe.rowSpacing / 2;
    double width = probe.reflectionWidth;
    double pitches = element.coilsInRow - 1;
    double place = element.coil;
    double behind = 0;

    switch (element.sensing) {
    case Sensing::Absolute:
        width = probe.absoluteWidth;
        behind = odd ? probe.rowSpacing : 0;
        break;
    case Sensing::Differential: break;
    case Sensing::AxialRow: behind = axialRow; break;
    case Sensing::TransverseRow:
        // Level with every other axial coil: the even ones in a row of 15, else the odd ones.
        place = 2 * element.coil + (element.coilsInRow == 15 ? 0 : 1);
        // The pitch is that of the axial row, with 62 or 30 coils. In a row of 14, coil 13 gets
        // place 27 on a scale from 0 to 29.
        pitches = element.coilsInRow == 30 ? 61 : 29;
        behind = axialRow - probe.rowSpacing / 2;
        break;
    case Sensing::CrossCoil:
        width = probe.crossCoilWidth / 2;
        behind = odd ? probe.crossCoilSpacing : 0;
        break;
    }
    const double pitch = width / pitches;
    // Centres the row on the probe's middle line. 64 coils over 4.3942 cm have a pitch of 0.0697
    // cm, so their radius is raised to 0.08.
    return {element.sensing, SurfaceCoil(element.hertz), behind, place * pitch - width / 2, std::max(0.08, pitch)};
}

Phasor FlawedPlate::signalOf(const Flaw& flaw, const Coil& coil, double probeCm)
{
    const double along = footprint(outside(probeCm - coil.behindCm - flaw.alongCm, flaw.lengthCm), coil.radiusCm);
    // `footprint` returns exactly 0 from five radii on, so comparing with 0 works and skips the
    // sideways part.
    if (along == 0)
        return {};
    const auto seenFrom = [&](double acrossCm) {
        const double across = footprint(outside(acrossCm - flaw.acrossCm, flaw.widthCm), coil.radiusCm);
        return across > 0 ? coil.pickup.flaw(flaw.depthMm, along * across) : Phasor();
    };
    // A flaw that both halves feel equally cancels out.
    if (coil.sensing == Sensing::Differential)
        return seenFrom(coil.acrossCm + coil.radiusCm) - seenFrom(coil.acrossCm - coil.radiusCm);
    return affinity(coil.sensing, flaw) * seenFrom(coil.acrossCm);
}

void FlawedPlate::respond(const Pose& pose, std::span<Phasor> responses) const
{
    const double at = positionCm(pose.travelCm);
    const double lift = handWobble(pose.seconds) / 2;
    const double tiltPerCm = handWobble(0.7 * pose.seconds) / 6;
    // Assigns instead of adding, so it must run before the flaws are summed and replaces whatever
    // the caller left in the span.
    for (std::size_t i = 0; i < coils.size(); ++i)
        responses[i] = coils[i].pickup.liftoff(lift + tiltPerCm * coils[i].acrossCm);

    for (const Flaw& flaw : Flaws)
        if (std::abs(at - flaw.alongCm) < ReachCm)
            for (std::size_t i = 0; i < coils.size(); ++i)
                responses[i] += signalOf(flaw, coils[i], at);
}

} // namespace Simulated
