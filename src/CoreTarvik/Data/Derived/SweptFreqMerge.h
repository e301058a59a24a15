#pragma once

#include "CoreTarvik/Data/ECChannel.h"

/// The largest and the smallest signal magnitude of each slice, over all the frequencies of a sweep.
class SweptFreqMerge {
public:
    /// Both are empty without data, or for channels of several coils.
    struct Extremes {
        RingView<float> maxima;
        RingView<float> minima;
    };

    Extremes prepareData(std::span<const std::unique_ptr<ECChannel>> chans);

private:
    std::vector<float> prepared_maxima;
    std::vector<float> prepared_minima;
};
