#pragma once

#include "CoreTarvik/Model/Technique/TechniqueTypes.h"

#include <optional>

/// The settings that decide which channels a technique has, and the rules by which they do.
struct ChannelLayout {
    ProbeType probe;
    DriveMode mode;
    ArrayAssembly assembly;
    int numFreqs;
    MultiDriveConfigMode multiDrive; ///< `Normal` wherever there is no choice.

    [[nodiscard]] bool isMultiDrive() const { return mode == DriveMode::ReflectionPlusAbsolute; }
    [[nodiscard]] bool mixAllowed() const;
    /// `mode` when the probe supports it, else the one that takes its place.
    [[nodiscard]] DriveMode supportedMode(MotorType motor) const;

    [[nodiscard]] int rawCount() const;
    [[nodiscard]] ChanType typeOf(int raw) const;
    [[nodiscard]] int coilsOf(int raw) const;
    /// Whether the channel runs on the frequency of the one before it.
    [[nodiscard]] bool followsPrevious(int raw) const;

    // These take the number of raw channels that there are, which a file or a test mode may have chosen.

    /// The place of a channel's sister in its own list, raw or mix.
    [[nodiscard]] std::optional<int> sisterOf(int index, bool isMix, int rawChans) const;
    [[nodiscard]] int firstSourceOf(int mix) const;
    [[nodiscard]] int secondSourceOf(int mix, int rawChans) const;
    /// Which of the frequencies a raw channel runs on, from 0. The channels of one frequency stand together, those of
    /// the first frequency first.
    [[nodiscard]] int frequencyOf(int raw, int rawChans) const;
};
