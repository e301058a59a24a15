#pragma once

#include "Instrument/Simulated/Specimens/Specimen.h"

#include <cstdint>
#include <random>

namespace Simulated {

/// Drive, bridge, amplifier and converter: what turns the coils' responses into counts.
class FrontEnd {
public:
    static constexpr double CountsPerVolt = 3276;

    explicit FrontEnd(std::uint32_t seed) : random(seed) {}

    void configure(const SliceLayout& layout, const BalanceRegisters& registers);

    /// The registers that cancel these responses. Those of unused elements are cleared.
    [[nodiscard]] BalanceRegisters balanceFor(std::span<const Phasor> responses) const;

    /// Writes a pair of words for each element, and sets the bit of each that clipped.
    void convert(std::span<const Phasor> responses, std::span<std::int16_t> pairs, std::span<std::int16_t> saturation);

private:
    struct Path {
        Element element;
        double drive = 0;
        Phasor imbalance; ///< No two coils are wound alike. Per volt of drive.
        Phasor cancelled; ///< Volts at the input.
        Phasor offset;    ///< Counts.
        double noise = 0; ///< Counts, r.m.s.

        [[nodiscard]] Phasor volts(Phasor response) const { return drive * (response + imbalance); }
    };

    /// Close to normal, with a deviation of 1, and the same on every machine.
    [[nodiscard]] double nextNoise();

    std::vector<Path> paths;
    double countsPerInputVolt = CountsPerVolt;
    std::mt19937 random;
};

/// Sets an element's bit among the saturation words.
void markSaturated(const Element& element, std::span<std::int16_t> saturation);

} // namespace Simulated
