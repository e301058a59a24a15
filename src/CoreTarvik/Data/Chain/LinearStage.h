#pragma once

#include "Base/ParallelFor.h"
#include "CoreTarvik/Data/Chain/StageOutput.h"

#include <array>
#include <functional>

/// A filter over a window centred on each slice: the moving average or the band filter. Slices within half a window
/// of either end pass through, the newest of them until their window is complete.
class LinearStage {
public:
    /// Filters one component of a straight run of slices; the input is longer by the window less one slice.
    using Kernel = std::function<void(std::span<const float> input, std::span<float> output)>;

    LinearStage(const RingLayout& ring, int window, Kernel kernel);

    /// Follows a change of the newest `stale` input slices. Returns how many of the newest outputs have changed.
    int update(const RingLayout& held, const StageOutput& input, int stale);

    [[nodiscard]] const PlaneRings& output() const { return filtered; }

private:
    void filter(const RingLayout& held, const StageOutput& input, Base::Section slices, PlaneRings& straight);

    int window;
    Kernel kernel;
    int batchSlices;
    PlaneRings filtered;
    std::array<PlaneRings, Base::WorkerPool::workers> straightInputs;
};
