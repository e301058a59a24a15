#pragma once

#include "CoreTarvik/Model/EcDataPoint.h"

#include <cstdint>
#include <random>

class ECChannel;
class ECData;

/// Makes up slices for a data set that has no instrument: a slowly turning figure with two short indications and a
/// little noise, or for conductivity a reading that eases towards a chosen point.
class DataSimulator {
public:
    explicit DataSimulator(ECData& data) : data(data) {}

    /// Returns the axial encoder's travel in counts.
    int simulateData(int newslices, bool no_noise = false);

    /// The reading that a conductivity probe settles at.
    EcDataPoint conductivity_data_pt;
    /// While it is not 0, a rotating scanner stands still.
    int liftoff_level = 0;

    /// Draws whole numbers.
    class Dice {
    public:
        /// From `first` up to but not including `end`; `first` when that leaves none.
        [[nodiscard]] int next(int first, int end);

    private:
        std::minstd_rand engine{std::random_device{}()};
    };

private:
    int simulateInfo(int newslices);
    void simulateChannel(ECChannel& channel, int newslices, bool no_noise);

    ECData& data;
    Dice dice;
    EcDataPoint last_simulated;
};
