#pragma once

#include "CoreTarvik/Data/Simulation/SimulatedSignal.h"

/// Makes up slices for a data set that has no instrument: encoder counts, revolutions, now and then a saturated or
/// too-fast slice, and each channel's samples. A full buffer plays again.
class DataSimulator {
public:
    explicit DataSimulator(ECData& data) : data(data) {}

    /// Returns the axial encoder's travel in counts.
    int simulateData(int newslices, bool no_noise = false);

    /// At the nominal speed; 0 when nothing turns.
    [[nodiscard]] static int revolutionSlices(const ECData& data);

    /// The reading that a conductivity probe settles at.
    EcDataPoint conductivity_data_pt;
    /// While it is not 0, a rotating scanner gives no triggers.
    int liftoff_level = 0;

private:
    int simulateInfo(int newslices);
    void simulateChannel(ECChannel& channel, int newslices, bool no_noise);

    ECData& data;
    Dice dice;
    EcDataPoint last_simulated;
};
