/*
 * Simulates the electronics between coil responses and 16-bit samples. configure builds one path
 * for each element of the layout and must come before the other two calls, whose responses follow
 * the same order. balanceFor finds the registers that null the given responses, but they act on
 * convert only once they are passed to configure.
 */
#include "Instrument/Simulated/FrontEnd.h"

#include "Base/Rounding.h"

#include <numbers>

namespace Simulated {

namespace {

constexpr double Degree = std::numbers::pi / 180;
constexpr double InputNoiseVolts = 60e-6;
constexpr double NoiseCornerHertz = 2000;
constexpr double ConverterNoiseCounts = 0.4;
constexpr double BalanceStepVolts = 50e-6;
constexpr double FullScale = 32767;

/// Small enough that an un-nulled probe stays on the screen; an array's coils are matched more closely still.
Phasor imbalanceOf(const Element& element)
{
    const double size = element.coilsInRow > 1 ? 2.5e-5 : 1.2e-4;
    // Position turns the phase only in an array, as the comparison multiplies it by 0 or 1. Ten
    // times the frequency adds one radian.
    return std::polar(size, 3.9 + 2.4 * element.position * (element.coilsInRow > 1) + std::log10(element.hertz));
}

Phasor carrierOf(const BalanceRegisters::PerFrequency& balance)
{
    // Registers come back from a file, so they may hold anything.
    const bool sound = std::isfinite(balance.afBalAmplitude) && std::isfinite(balance.afBalPhase);
    // A NaN or infinite register cancels nothing, instead of spreading into every count of its
    // element.
    return sound ? double{balance.afBalAmplitude} * std::polar(1.0, balance.afBalPhase * Degree) : Phasor();
}

} // namespace

void FrontEnd::configure(const SliceLayout& layout, const BalanceRegisters& registers)
{
    const BasicConfig& basic = layout.setup().basic;
    countsPerInputVolt = CountsPerVolt * std::pow(10.0, basic.gain / 20.0);
    paths.clear();
    for (const Element& element : layout.elements()) {
        const auto& balance = registers.records[element.record()].frequencies[element.frequencySlot];
        // Noise rises towards low frequencies: 85 µV at 2 kHz, and at most three times the base,
        // 180 µV, from 250 Hz down.
        const double inputNoise = InputNoiseVolts * std::sqrt(1 + std::min(8.0, NoiseCornerHertz / element.hertz));
        paths.push_back({.element = element,
                         .drive = basic.isoOverride ? 1.0 : element.drive,
                         .imbalance = imbalanceOf(element),
                         .cancelled = carrierOf(balance),
                         .offset = Phasor(balance.aiDemodBalOffsetR, balance.aiDemodBalOffsetI),
                         .noise = std::hypot(inputNoise * countsPerInputVolt, ConverterNoiseCounts)});
    }
}

BalanceRegisters FrontEnd::balanceFor(std::span<const Phasor> responses) const
{
    BalanceRegisters registers;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Taken before any cancellation, so the result replaces the present registers and does not
        // add to them.
        const Phasor volts = paths[i].volts(responses[i]);
        BalanceRegisters::Record& record = registers.records[paths[i].element.record()];
        record.abBalHighResolution = std::abs(volts) < 0.1;

        auto& balance = record.frequencies[paths[i].element.frequencySlot];
        balance.afBalAmplitude =
            static_cast<float>(Base::roundEven(std::abs(volts) / BalanceStepVolts) * BalanceStepVolts);
        balance.afBalPhase = static_cast<float>(std::arg(volts) / Degree);
        // Uses the carrier as stored, so that the offset also takes up its rounding. For 0.12 mV
        // the carrier is 0.10 mV, and the 0.02 mV left are about 6.6 counts at 40 dB.
        const Phasor remainder = (volts - carrierOf(balance)) * countsPerInputVolt;
        balance.aiDemodBalOffsetR = Base::roundTo(remainder.real());
        balance.aiDemodBalOffsetI = Base::roundTo(remainder.imag());
    }
    return registers;
}

void FrontEnd::convert(std::span<const Phasor> responses, std::span<std::int16_t> pairs,
                       std::span<std::int16_t> saturation)
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Path& path = paths[i];
        // The carrier comes off in volts before the gain, the offset in counts after it, so an
        // offset fits only the gain at which it was found.
        const Phasor counts = (path.volts(responses[i]) - path.cancelled) * countsPerInputVolt - path.offset;
        const double h = counts.real() + path.noise * nextNoise();
        const double v = counts.imag() + path.noise * nextNoise();
        pairs[2 * i] = Base::roundTo<std::int16_t>(h);
        pairs[2 * i + 1] = Base::roundTo<std::int16_t>(v);
        // Tested before rounding and on either component. Bits are only set here, so clearing the
        // words is up to the caller.
        if (std::max(std::abs(h), std::abs(v)) >= FullScale)
            markSaturated(path.element, saturation);
    }
}

double FrontEnd::nextNoise()
{
    constexpr double DeviationOfFourBytes = 147.8;
    const auto bits = static_cast<std::uint32_t>(random());
    // The sum of four bytes has a mean of 510 and runs from 0 to 1020, so the noise stays within
    // about ±3.45.
    const std::uint32_t sum = (bits & 255) + (bits >> 8 & 255) + (bits >> 16 & 255) + (bits >> 24);
    return (sum - 510.0) / DeviationOfFourBytes;
}

void markSaturated(const Element& element, std::span<std::int16_t> saturation)
{
    std::int16_t& word = saturation[element.record() / 16];
    // Record 37 is bit 5 of word 2. Elements that share a record at different frequencies share
    // the bit.
    word = static_cast<std::int16_t>(word | 1 << element.record() % 16);
}

} // namespace Simulated
