/*
 * Plays a group of self-tests against the clock, with nothing running in between. A start request
 * draws the results of all enabled tests at once, and `report` later shows as many of them as the
 * elapsed time allows. The running time is kept as a banked part plus the stretch since the last
 * request, so that a pause or an abort simply stops it growing. The same results therefore appear
 * however often a report is asked for.
 */
#include "Instrument/Simulated/SelfTests.h"

#include "Base/Rounding.h"
#include "Instrument/Simulated/Housekeeping.h"

namespace Simulated {

using namespace std::chrono_literals;

namespace {

// Each test takes this long whatever it measures, so three enabled tests run for 3.6 s.
constexpr Platform::Uptime TestDuration = 1200ms;

struct Check {
    DiagTest test;
    const char* name;
    double low;
    double high;
    const char* unit;
    /// What the simulated unit itself reads, where it has a figure of its own; the others are drawn inside the band.
    double (*own)(const Platform::UnitFile&) = nullptr;
};

// `fpgaCelsius` gives an int, and the `own` pointer needs a function that gives a double.
double fpga(const Platform::UnitFile& settings)
{
    return fpgaCelsius(settings);
}

using enum DiagTest;
// The rows of one test become the readings of one report, in this order. The first row of a test
// is the one that "instrument/failing_test" spoils.
constexpr Check Checks[] = {
    {PowerSupply, "Logic supply", 3.135, 3.465, "V"},
    {PowerSupply, "Analogue supply", 4.75, 5.25, "V"},
    {PowerSupply, "Drive supply, positive", 14.25, 15.75, "V"},
    {PowerSupply, "Drive supply, negative", -15.75, -14.25, "V"},
    {Temperature, "Measurement board", 0, 80, "°C", boardCelsius},
    {Temperature, "FPGA", 0, 90, "°C", fpga},
    {GainDriveAccuracy, "Loop-back at 10 kHz", 0.97, 1.03, "V"},
    {GainDriveAccuracy, "Loop-back at 500 kHz", 0.97, 1.03, "V"},
    {GainDriveAccuracy, "Loop-back at 5 MHz", 0.9, 1.1, "V"},
    {NoiseLevel, "Input 1", 0, 120, "µV"},
    {NoiseLevel, "Input 2", 0, 120, "µV"},
    {NoiseLevel, "Input 3", 0, 120, "µV"},
    {HardwareNull, "Horizontal residue", -5, 5, "mV"},
    {HardwareNull, "Vertical residue", -5, 5, "mV"},
    {Demodulation, "Quadrature", 89.5, 90.5, "°"},
    {Demodulation, "Horizontal to vertical", 0.99, 1.01, ""},
    {ExternalGain, "Step from 10 to 30 dB", 19.8, 20.2, "dB"},
    {ExternalGain, "Step from 30 to 50 dB", 19.8, 20.2, "dB"},
    {ExternalDrive, "Drive at 6 V", 5.82, 6.18, "V"},
    {ExternalDrive, "Drive at 19 V", 18.43, 19.57, "V"},
    {ExternalNoise, "18-pin connector", 0, 150, "µV"},
    {ExternalNoise, "26-pin connector", 0, 150, "µV"},
    {DigitalIo, "Alarm output, high", 4.5, 5.5, "V"},
    {DigitalIo, "Encoder input threshold", 1.2, 2.0, "V"},
    {DigitalIo, "Trigger input threshold", 1.2, 2.0, "V"},
    {FrequencyAccuracy, "Error at 100 kHz", -50, 50, "ppm"},
    {FrequencyAccuracy, "Error at 5 MHz", -50, 50, "ppm"},
    {GainAsFound, "Input 1", -0.3, 0.3, "dB"},
    {GainAsFound, "Input 2", -0.3, 0.3, "dB"},
    {GainAsFound, "Input 3", -0.3, 0.3, "dB"},
    {GainCalibration, "Input 1", -0.1, 0.1, "dB"},
    {GainCalibration, "Input 2", -0.1, 0.1, "dB"},
    {GainCalibration, "Input 3", -0.1, 0.1, "dB"},
    {ArrayCheck, "Weakest coil", 80, 100, "%"},
    {ArrayCheck, "Strongest coil", 100, 120, "%"},
};

} // namespace

SelfTests::SelfTests(const Platform::Clock& clock, const Platform::UnitFile& settings, std::uint32_t seed)
    : clock(clock), settings(settings), random(seed)
{
}

// The time is banked before the phase changes, because `elapsed` depends on the phase. A pause or
// an abort counts only while tests are left to run, so a finished group keeps its result, and an
// abort before the first start does nothing.
void SelfTests::control(const DiagControl& request, bool arrayAttached)
{
    banked = elapsed();
    resumedAt = clock.now();
    const bool unfinished = banked < TestDuration * std::ssize(results);
    switch (request.Action) {
    case DiagAction::START: start(request, arrayAttached); break;
    case DiagAction::PAUSE: phase = phase == Phase::Running && unfinished ? Phase::Paused : phase; break;
    case DiagAction::CONTINUE: phase = phase == Phase::Paused ? Phase::Running : phase; break;
    case DiagAction::ABORT: phase = unfinished ? Phase::Aborted : phase; break;
    }
}

// The results must be complete before the phase is `Running`, as their number sets the total
// duration. The time that `control` has just banked belongs to the previous group and is dropped.
void SelfTests::start(const DiagControl& request, bool arrayAttached)
{
    results.clear();
    const auto enabled = request.TestStates();
    for (int test = 0; test < DiagTestCount; ++test)
        if (enabled[test])
            results.push_back(measure(static_cast<DiagTest>(test), arrayAttached));
    date = request.Date;
    banked = {};
    phase = Phase::Running;
}

SingleReport SelfTests::measure(DiagTest test, bool arrayAttached)
{
    SingleReport result{test, SingleReport::State::Finished, {}};
    bool spoil = settings.number("instrument/failing_test") == static_cast<int>(test);
    for (const Check& check : Checks) {
        if (check.test != test)
            continue;
        // Scatter runs from 0 to 0.2 in steps of 0.005. A good figure thus lies between 0.4 and
        // 0.6 of the band, and a spoiled one between 1.2 and 1.4, above its upper end. For 4.75 to
        // 5.25 V, a scatter of 0.1 gives 5.0 V, or 5.4 V when spoiled.
        const double scatter = static_cast<double>(random() % 41) / 200; // In steps that print as short figures.
        const bool spoiled = std::exchange(spoil, false);
        const double place = scatter + (spoiled ? 1.2 : 0.4);
        // A spoiled check ignores the unit's own figure, which might well lie inside the band.
        double value = check.own && !spoiled ? check.own(settings) : std::lerp(check.low, check.high, place);
        // Zero lies below both array bands, so both readings are out of range.
        if (test == ArrayCheck && !arrayAttached)
            value = 0;
        result.readings.push_back({check.name, value, check.low, check.high, QString::fromUtf8(check.unit)});
    }
    return result;
}

Platform::Uptime SelfTests::elapsed() const
{
    return phase == Phase::Running ? banked + (clock.now() - resumedAt) : banked;
}

// Before the first start only the state is set. An aborted group also reports `Done`, because the
// state is changed only for one that is running or paused. With three tests and 3 s gone, the
// total is 83 %, the first two tests are shown and the third runs at 50 %.
void SelfTests::report(DiagReport& report) const
{
    report.state = DiagReport::State::Done;
    if (phase == Phase::Idle)
        return;

    const Platform::Uptime total = TestDuration * std::ssize(results);
    const Platform::Uptime run = std::min(elapsed(), total);
    const bool finished = run == total;
    if (!finished && phase != Phase::Aborted)
        report.state = phase == Phase::Paused ? DiagReport::State::Paused : DiagReport::State::Running;

    report.Date = date;
    report.PercentTotal = static_cast<int>(100 * run / total);
    // At the very end the remainder is 0, which would read as 0 % instead of 100.
    report.PercentInProgress = finished ? 100 : static_cast<int>(100 * (run % TestDuration) / TestDuration);
    report.TestReports = results;
    // Results whose time has not come lose their readings in the report's copy only; `results`
    // keeps them for later reports.
    for (auto index = run / TestDuration; index < std::ssize(results); ++index) {
        const bool current = index == run / TestDuration && !report.IsDone();
        report.TestReports[index].state = current ? SingleReport::State::Running : SingleReport::State::Waiting;
        report.TestReports[index].readings.clear();
    }
    // Comes last, since the text depends on the state and the test reports set above.
    report.GeneralMessage = message(report);
}

QString SelfTests::message(const DiagReport& report) const
{
    // Checked first, because an aborted group has the state `Done` as well and would otherwise be
    // judged as passed or failed.
    if (phase == Phase::Aborted)
        return "Diagnostics aborted";
    if (!report.IsDone())
        return report.IsPaused() ? "Diagnostics paused" : "Diagnostics running";
    const auto failed = std::ranges::count_if(report.TestReports, &SingleReport::Fail);
    return failed == 0 ? "All tests passed" : "Failed tests = " + QString::number(failed);
}

} // namespace Simulated
