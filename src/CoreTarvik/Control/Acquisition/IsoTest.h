#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// The ISO instrument test shows and keeps only what was measured at the settings that it names: a change of its test,
/// frequency, drive, gain or input drops the data and the results measured before it.
class IsoTest : public ControllerDuty {
public:
    explicit IsoTest(ECController& controller);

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

    /// Those of the live technique, as long as it is that of the test.
    std::optional<Conditions> current;
};
