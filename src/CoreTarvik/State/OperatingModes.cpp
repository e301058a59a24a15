/*
 * Swaps the technique and, for review, the probe record that the application works on, and puts
 * them back when the mode ends. The live technique is copied to `cached_live` on leaving the live
 * mode only, so passing from a test to review or to another test keeps the same copy. The ISO and
 * swept-frequency steps change the technique or the plot scale within limits and then have the
 * controller refresh.
 */
#include "CoreTarvik/State/OperatingModes.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/State/AppState.h"

namespace {

constexpr double smallestSweptScale = 0.01;

} // namespace

std::optional<OperatingMode> testOf(ToolsFunction tool)
{
    switch (tool) {
    case ToolsFunction::SweptFrequency: return OperatingMode::SweptFrequency;
    case ToolsFunction::NoiseTesting: return OperatingMode::NoiseTest;
    case ToolsFunction::IsoTesting: return OperatingMode::IsoTest;
    default: return std::nullopt;
    }
}

TarvoProbeInfo& OperatingModes::attachedProbe()
{
    // In review `state.ProbeInfo()` holds the recording's probe, so a probe plugged in meanwhile
    // is noted in `cached_probe`, which `exitReview` puts back.
    return mode == OperatingMode::Review ? cached_probe : state.ProbeInfo();
}

void OperatingModes::enterReview()
{
    if (mode == OperatingMode::Live)
        cached_live.assign(state.Technique(), true);
    // Opening a second recording from review keeps the cached probe, since `state.ProbeInfo()` is
    // then the first recording's.
    if (mode != OperatingMode::Review)
        cached_probe.assign(state.ProbeInfo());
    mode = OperatingMode::Review;

    state.ProbeInfo().assign(state.Data().ProbeInfo());
    state.Technique().assign(state.Data().Technique(), true);
    controller.TestTechnique(true);
    state.setToolsState(ToolsFunction::Idle);
    state.updateAppState();
}

void OperatingModes::exitReview()
{
    if (mode != OperatingMode::Review)
        return;
    mode = OperatingMode::Live;
    state.setReviewFileName({});
    state.ProbeInfo().assign(cached_probe);
    state.Technique().assign(cached_live, true);
    controller.TestTechnique(true);
    state.updateAppState();
}

void OperatingModes::enterTest(OperatingMode test)
{
    if (mode == test)
        return;
    // A test starts from the live technique and the attached probe, never from a recording's.
    if (mode == OperatingMode::Review)
        state.ExitReviewMode();
    TarvoTechnique& technique = state.Technique();
    if (mode == OperatingMode::Live) {
        // Must come before the test's set-up overwrites the technique.
        controller.SaveSetupNow();
        cached_live.assign(technique, true);
    }
    mode = test;

    if (test == OperatingMode::SweptFrequency)
        technique.initSweptFreqMode();
    else if (test == OperatingMode::NoiseTest)
        technique.initNoiseTestMode();
    else
        technique.initIsoTestMode();
    // Its set-up and balance are kept under the test's own names, apart from those of the technique set aside.
    technique.setCachedApplication(technique.Application());
    technique.setCachedName(technique.Name());
    state.Data().init(technique, state.ProbeInfo());
    state.Data().clearUnderlayData();
    emit state.changed();
}

std::optional<OperatingMode> OperatingModes::exitTest()
{
    if (!inTestMode())
        return std::nullopt;
    const OperatingMode ended = std::exchange(mode, OperatingMode::Live);
    state.Technique().assign(cached_live, true);
    return ended;
}

void OperatingModes::stepIsoFrequency(int direction)
{
    const std::int64_t hertz = state.Technique().IsoFreq();
    // From 10,000,000 Hz a step up gives 100,000,000 and is held at 10,000,000; from 10 Hz a step
    // down gives 1 and is held at 10.
    state.Technique().setIsoFreq(
        static_cast<int>(std::clamp<std::int64_t>(direction > 0 ? hertz * 10 : hertz / 10, 10, 10'000'000)));
    controller.Refresh();
}

void OperatingModes::stepIsoDrive(int direction)
{
    constexpr std::array volts{6, 12, 19};
    const auto present = std::ranges::find(volts, state.Technique().IsoDrive());
    // A drive outside the list is left as it is. From 19, the last, +1 gives index 3, held at 2.
    if (present != volts.end())
        state.Technique().setIsoDrive(
            volts.at(std::clamp<std::ptrdiff_t>(present - volts.begin() + direction, 0, volts.size() - 1)));
    controller.Refresh();
}

void OperatingModes::stepIsoGain(int direction)
{
    state.Technique().setIsoGain(std::clamp(state.Technique().IsoGain() + 6 * direction, 10, 52));
    controller.Refresh();
}

void OperatingModes::stepSweptScale(int direction, int holdStep)
{
    if (sweptfreq_autoscale)
        return;
    // A `holdStep` of 5 gives 1.1, so a scale of 1 becomes 1.1 or about 0.91. A product too large
    // for a double is dropped and the old scale stays.
    const double factor = 1 + holdStep / 50.0;
    const double scale = direction > 0 ? swept_scale * factor : swept_scale / factor;
    if (std::isfinite(scale))
        swept_scale = std::max(scale, smallestSweptScale);
    controller.Refresh();
}

void OperatingModes::toggleSweptAutoScale()
{
    sweptfreq_autoscale = !sweptfreq_autoscale;
    state.updateAppState();
    controller.Refresh();
}
