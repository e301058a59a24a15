#pragma once

#include "CoreTarvik/Model/Technique/TechniqueTypes.h"

#include <vector>

struct TechniqueSettings;

/// The band that the swept-frequency and the noise test cover, and how far the noise test has come. All in Hz.
struct TestBand {
    static constexpr int sweptChannels = 32;

    int min = 50'000;
    int max = 800'000;
    int step = 10'000;
    int current = 50'000;
    int current2 = 50'000;

    /// Evenly spread over the band, at round values.
    [[nodiscard]] std::vector<int> sweptFrequencies() const;

    void restart();
    /// False when the band is done.
    bool advance();
    /// The second frequency runs up the band for each step of the first.
    bool advancePair();
    [[nodiscard]] int percentDone() const;
};

/// What the ISO test applies, and what its display has measured.
struct IsoTestSettings {
    IsoFunction test = IsoFunction::ExitationFreq;
    int freq = 10;  ///< Hz
    int drive = 12; ///< V
    int gain = 10;  ///< dB
    int input = 0;

    float diam = 0, angle = 0, phase = 0, ortho = 0, bal = 0;

    /// Sets the gain and the drive where the test prescribes them.
    void applyTestConditions();
};

// Turn a technique's settings into those of a test. Its channels are for the caller to follow up.
void setUpSweptTest(TechniqueSettings& settings);
void setUpNoiseTest(TechniqueSettings& settings);
void setUpIsoTest(TechniqueSettings& settings, const IsoTestSettings& iso);
