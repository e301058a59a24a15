#pragma once

#include "Instrument/Simulated/Specimens/Specimen.h"

#include <numbers>

namespace Simulated {

/// The test bench's generator in place of a probe. It runs a little off the carrier, so the reading circles the origin.
class SignalGenerator final : public Specimen {
public:
    static constexpr double Volts = 0.01;

    /// The beat is set to one degree per slice.
    explicit SignalGenerator(int sampleRate) : beatHertz(sampleRate / 360.0) {}

    /// In volts: a generator does not follow the drive.
    void respond(const Pose& pose, std::span<Phasor> responses) const override
    {
        std::ranges::fill(responses, std::polar(Volts, 2 * std::numbers::pi * beatHertz * pose.seconds));
    }

private:
    double beatHertz;
};

} // namespace Simulated
