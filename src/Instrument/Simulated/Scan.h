#pragma once

#include "Instrument/Simulated/FrontEnd.h"

#include <chrono>
#include <memory>

namespace Simulated {

/// A probe on its specimen under one configuration: the slices that fall due as time passes.
class Scan {
public:
    Scan(SliceLayout layout, int sampleRate, std::unique_ptr<Specimen> specimen, FrontEnd& frontEnd);

    [[nodiscard]] const SliceLayout& layout() const { return words; }
    /// With encoder sampling, the highest that the hardware keeps up.
    [[nodiscard]] int sampleRate() const { return rate; }
    [[nodiscard]] int rpm() const;
    /// Since the scan was made, whichever way the probe went.
    [[nodiscard]] double distanceCm() const { return distance; }

    /// In cm/s; none is the inspector's own pace.
    void setSpeed(std::optional<double> cmPerSecond) { chosenSpeed = cmPerSecond; }
    /// What the encoder wheel really counts. With none, it is just as the set-up takes it to be.
    void setWheel(std::optional<double> countsPerCm) { wheelCountsPerCm = countsPerCm; }
    /// Makes every element read these counts, until it is given none.
    void hold(std::optional<Phasor> counts) { held = counts; }
    void replaceSpecimen(std::unique_ptr<Specimen> other) { specimen = std::move(other); }

    /// Puts the probe back where it rests on sound metal. The encoders do not notice.
    void rewind();
    void presetEncoders();
    /// Rewinds, and gives the registers that make every element read zero there.
    [[nodiscard]] BalanceRegisters balance();

    /// Appends the slices of this much more time. The part of a slice that is left over is carried.
    void advance(std::chrono::duration<double> time, std::vector<std::int16_t>& block);

private:
    [[nodiscard]] double speed() const;
    void writeSlice(std::span<std::int16_t> slice);
    void writeHeld(std::span<std::int16_t> pairs, std::span<std::int16_t> saturation) const;
    [[nodiscard]] bool passesIndexMark();

    SliceLayout words;
    int rate;
    std::unique_ptr<Specimen> specimen;
    FrontEnd& frontEnd;
    std::vector<Phasor> responses;
    std::optional<double> chosenSpeed;
    std::optional<double> wheelCountsPerCm;
    std::optional<Phasor> held;

    Pose pose;
    double slicesOwed = 0;
    double distance = 0;
    double axialCount = 0;
    std::int64_t revolution = -1;
};

} // namespace Simulated
