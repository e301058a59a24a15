#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

class InstrumentSetup;

/// The ISO instrument test shows and keeps only what was measured at the settings that it names. A change of its test,
/// frequency, drive, gain or input drops the data and the results measured before it; while acquiring, the instrument
/// takes the new settings at once and measures on at them.
class IsoTest : public ControllerDuty {
public:
    IsoTest(ECController& controller, InstrumentSetup& setup);

private:
    /// What the figures of a test depend on.
    struct Conditions {
        IsoFunction test;
        int hertz;
        int volts;
        int decibels;
        int input;

        bool operator==(const Conditions&) const = default;
    };

    [[nodiscard]] Conditions conditions() const;
    void followTechnique();
    void forgetResults();
    /// False when the instrument refuses the new settings.
    [[nodiscard]] bool retune();

    InstrumentSetup& setup;
    /// Those of the live technique, as long as it is that of the test.
    std::optional<Conditions> current;
};
