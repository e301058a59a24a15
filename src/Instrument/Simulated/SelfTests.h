#pragma once

#include "Instrument/Diagnostics.h"
#include "Platform/Clock.h"
#include "Platform/UnitFile.h"

#include <random>

namespace Simulated {

/// Runs a group of self-tests by the clock. The temperatures are the unit's own, so that a board over its limit fails;
/// the other figures are drawn inside their bands, and "instrument/failing_test" makes one of them fail.
class SelfTests {
public:
    SelfTests(const Platform::Clock& clock, const Platform::UnitFile& settings, std::uint32_t seed);

    /// Without an array attached, the array check finds no coil to answer.
    void control(const DiagControl& request, bool arrayAttached);
    void report(DiagReport& report) const;

private:
    enum class Phase { Idle, Running, Paused, Aborted };

    void start(const DiagControl& request, bool arrayAttached);
    [[nodiscard]] SingleReport measure(DiagTest test, bool arrayAttached);
    [[nodiscard]] Platform::Uptime elapsed() const;
    [[nodiscard]] QString message(const DiagReport& report) const;

    const Platform::Clock& clock;
    const Platform::UnitFile& settings;
    std::mt19937 random;

    Phase phase = Phase::Idle;
    QDate date;
    std::vector<SingleReport> results; ///< Drawn at the start, and revealed as their time comes.
    Platform::Uptime banked{};         ///< Run before the last pause.
    Platform::Uptime resumedAt{};
};

} // namespace Simulated
