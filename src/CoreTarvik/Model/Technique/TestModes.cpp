/*
 * Picks the test frequencies within a band, steps one frequency or a pair through it, and turns
 * technique settings into those of a swept-frequency, noise or ISO test. The three set-ups share a
 * base that switches off mixing, merging and layers, then override what their test needs; settings
 * they do not touch keep their values.
 */
#include "CoreTarvik/Model/Technique/TestModes.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/Technique/TechniqueSettings.h"
#include "Utilities/Text/Aapp.h"

namespace {

/// To the nearest multiple of the largest of 1, 5, 10, 50 ... 100,000 that is within the tolerance.
int roundWithinTolerance(double value, int tolerance)
{
    // A tolerance below 5 leaves whole numbers. The steps ascend, so the last that fits is the
    // largest: tolerance 2419 gives step 1000, and 74,193.5 becomes 74,000.
    int step = 1;
    for (const int coarser : {5, 10, 50, 100, 500, 1000, 5000, 10'000, 50'000, 100'000})
        if (coarser <= tolerance)
            step = coarser;
    return Base::truncateTo((value + step * 0.5) / step) * step;
}

void setUpTest(TechniqueSettings& settings, const QString& application)
{
    settings.application.set(application);
    settings.name.set("Default");
    settings.buffer_seconds.set(10);
    settings.encodersampling.set(false);
    settings.mix_active.set(false);
    settings.merge_active.set(false);
    settings.layer_channel_source.set(TechniqueSettings::noLayerSource);
    settings.layer_channel_mode.set(LayerMode::RetainShape);
}

} // namespace

std::vector<int> TestBand::sweptFrequencies() const
{
    // Both band edges stay exact; only the 30 values between are rounded, by a tolerance of a
    // tenth of their spacing. A band narrower than 31 Hz repeats values.
    constexpr int intervals = sweptChannels - 1;
    const int width = max - min;
    std::vector<int> frequencies{min};
    for (int i = 1; i < intervals; ++i)
        frequencies.push_back(
            roundWithinTolerance(min + static_cast<double>(width) * i / intervals, width / (10 * intervals)));
    frequencies.push_back(max);
    return frequencies;
}

void TestBand::restart()
{
    current = min;
    current2 = std::min(max, min + step);
}

bool TestBand::advance()
{
    // The end is reported only on the call after `max` was reached. The step must be positive to
    // get there.
    if (current >= max)
        return false;
    current = std::min(max, current + step);
    return true;
}

bool TestBand::advancePair()
{
    if (current >= max && current2 >= max)
        return false;
    // From 10 to 30 by 10 the pairs run 10/20, 10/30, 20/30, 30/30. `current` moves first, as
    // `current2` restarts one step above it.
    current2 += step;
    if (current2 > max) {
        current = std::min(max, current + step);
        current2 = std::min(max, current + step);
    }
    return true;
}

int TestBand::percentDone() const
{
    // An empty band counts as done, which avoids dividing by zero. In a pair run the figure moves
    // only with `current`.
    return max == min ? 100 : Base::roundTo(100 * static_cast<float>(current - min) / static_cast<float>(max - min));
}

void IsoTestSettings::applyTestConditions()
{
    struct Conditions {
        IsoFunction test;
        std::optional<int> gain, drive;
    };
    static constexpr Conditions prescribed[] = {
        {IsoFunction::ExitationFreq, 10, 12},      {IsoFunction::HarmonicDistortion, 10, 6},
        {IsoFunction::OutputVoltage, 10, {}},      {IsoFunction::InputVoltage, 10, 12},
        {IsoFunction::FreqResponse, 10, 12},       {IsoFunction::InstrumentNoise, {}, 12},
        {IsoFunction::CommonModeRejection, 10, 0}, {IsoFunction::Crosstalk, {}, 0},
    };
    // An empty entry keeps the present value, while a drive of 0 is really applied. Tests without
    // a row, such as GainAccuracy, keep both.
    if (const auto row = std::ranges::find(prescribed, test, &Conditions::test); row != std::end(prescribed)) {
        gain = row->gain.value_or(gain);
        drive = row->drive.value_or(drive);
    }
}

void setUpSweptTest(TechniqueSettings& settings)
{
    setUpTest(settings, TR_KEY("Swept Frequency"));
    if (!isOneOf(*settings.probe, ProbeType::Pencil, ProbeType::Conductivity))
        settings.probe.set(ProbeType::Pencil);
    if (*settings.mode == DriveMode::ReflectionPlusAbsolute)
        settings.mode.set(DriveMode::Absolute);
    settings.numfreqs.set(TestBand::sweptChannels);
    settings.samplerate.set(100);
    settings.buffer_cm.set(2);
}

void setUpNoiseTest(TechniqueSettings& settings)
{
    setUpTest(settings, TR_KEY("Noise Testing"));
    settings.rpm.set(0);
}

void setUpIsoTest(TechniqueSettings& settings, const IsoTestSettings& iso)
{
    setUpTest(settings, TR_KEY("Iso Testing"));
    settings.probe.set(ProbeType::Pencil);
    settings.mode.set(iso.test == IsoFunction::CommonModeRejection ? DriveMode::Differential : DriveMode::Reflection);
    settings.numfreqs.set(1);
    settings.multidrivemode.set(MultiDriveConfigMode::Normal);
    settings.samplerate.set(10810);
    // The gain is copied as it stands, so `applyTestConditions()` has to run beforehand for a
    // prescribed gain to arrive here.
    settings.gain.set(iso.gain);
}
