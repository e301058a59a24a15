/*
 * Computes a channel's samples from how far its buffer has come, so the signal keeps no position
 * of its own. The constructor settles the scan length, the phase and the leads; write then gives
 * every visible coil a slowly turning figure and, unless the frequency is swept, the indication
 * due at that slice. The lead shifts both, so staggered rows meet the same event at different
 * slices.
 */
#include "CoreTarvik/Data/Simulation/SimulatedSignal.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"

#include <numbers>

namespace {

using std::numbers::pi;

constexpr int quietSlices = 270;
constexpr double figureCounts = 50;

double radians(double degrees)
{
    return degrees * pi / 180;
}

/// Sharpens a sine wave into short pulses of either sign.
double pulse(double wave)
{
    return std::copysign(std::pow(wave, 4), wave);
}

} // namespace

// The initialiser of phase reads swept, so swept must stay declared before it.
SimulatedSignal::SimulatedSignal(const ECData& data, const ECChannel& channel, Dice& dice, bool no_noise)
    : channel(channel), dice(dice), noisy(!no_noise), swept(data.Technique().IsSweptFrequency()),
      transversal(channel.Type() == ChanType::ArrayTransversal),
      visible(data.cursor().visibleCoils().of(channel.NumCoils())),
      scanlen(DataSimulator::revolutionSlices(data) > 0 ? DataSimulator::revolutionSlices(data) : channel.NumCoils()),
      phase(data.isArray() ? 0 : channel.firstPacketOffset() / (swept ? 2 : 6))
{
    const SlewOffset slew = EncoderServices::AxialSlewOffset(channel.Type(), data.Technique(), data.ProbeInfo(), true);
    const bool staggered = channel.NumCoils() > 1 && channel.hasStaggeredCoils();
    turnLead = transversal || channel.Type() == ChanType::ArrayAxial ? -slew.pos : 0;
    evenLead = staggered ? -slew.pos : turnLead;
    oddLead = staggered ? -slew.neg : turnLead;
}

void SimulatedSignal::write(std::span<EcDataPoint> slice)
{
    const int sign = channel.Type() == ChanType::KellTrans ? -1 : 1;
    // Coils outside the visible section keep this zero.
    std::ranges::fill(slice, EcDataPoint{});
    for (int coil = visible.begin; coil < visible.end; ++coil) {
        const int lead = coil % 2 == 0 ? evenLead : oddLead;
        const Counts shape = figure(coil, lead);
        const Counts flaw = swept ? Counts{} : indication(lead);
        slice[coil] = {static_cast<std::int16_t>(sign * (shape.h + flaw.h)),
                       static_cast<std::int16_t>(sign * (shape.v + flaw.v))};
    }
}

SimulatedSignal::Counts SimulatedSignal::figure(int coil, int lead)
{
    const int scan = channel.BufferEnd() / scanlen;
    // While quiet, both waves are 0. That leaves the coil's offset and the noise, or nothing at
    // all on a transversal channel, whose result is multiplied by the waves.
    const bool quiet = !swept && channel.NumSlices() < quietSlices;
    const double waveA = quiet ? 0 : std::sin(radians(2.0 * (lead + phase + scan) - 15));
    const double waveB = quiet ? 0 : std::sin(radians(2.0 * (lead + phase + scan)));

    const int position = channel.Revolutions().width >= 1 ? channel.BufferEnd() % scanlen : coil;
    const auto x = static_cast<float>(-figureCounts * pulse(waveA) * bell(position) + noise());
    // The vertical part peaks a tenth of a scan earlier: with a scan length of 101, at position 40
    // instead of 50.
    const auto y =
        static_cast<float>(noise() - figureCounts * pulse(waveB) * bell((position + scanlen / 10) % scanlen));

    // The integer division makes the angle jump by 20 degrees every 360 scans. With no lead or
    // phase, scan 89 gives 0 and scan 90 gives 20 degrees. It uses turnLead, not the coil's own
    // lead, so that a whole slice turns together.
    const double turn = radians(20 * ((scan + turnLead + phase + quietSlices) / 360));
    const Counts turned{Base::truncateTo(coil + x * std::cos(turn) + y * std::sin(turn)),
                        Base::truncateTo(x * std::sin(turn) - coil - y * std::cos(turn))};
    if (!transversal)
        return turned;
    return {Base::truncateTo(turned.h * std::pow(waveA, 6)), Base::truncateTo(turned.v * std::pow(waveB, 6))};
}

SimulatedSignal::Counts SimulatedSignal::indication(int lead)
{
    const int slice = channel.NumSlices() + lead;
    // Dividing whole numbers leaves 0, 1 or 2 extra counts for a tenths limit of 30.
    const auto rough = [&](int counts, int tenths) { return counts + (noisy ? dice.next(0, tenths) / 10 : 0); };
    // With no lead, both windows, slices 41 to 59 and 91 to 109, fall within the quiet start, so
    // the indications stand alone.
    if (slice > 40 && slice < 60)
        return {rough(60, 30), -rough(60, 30)};
    if (slice > 90 && slice < 110)
        return {-60, -20};
    return {};
}

double SimulatedSignal::bell(int position) const
{
    if (scanlen < 2)
        return 1;
    // The even powers keep the result from going negative. At a scan length of 101, a power of 12
    // gives 1 at position 50 but about 0.016 at position 25.
    return std::pow(std::sin(pi * (position - (transversal ? 0.25 : 0)) / (scanlen - 1)), transversal ? 4 : 12);
}

/// One sample in eight is pulled down by up to a few counts.
double SimulatedSignal::noise()
{
    if (!noisy || dice.next(0, 8) != 0)
        return 0;
    return -0.01 * dice.next(0, channel.NumCoils() > 1 ? 400 : 200);
}
