#pragma once

#include "CoreTarvik/Data/Chain/MagConditionalMedian.h"
#include "CoreTarvik/Data/Chain/RawRing.h"

/// A median of each coil's raw samples, with one output for each of them. Its windows carry on from frame to frame.
class MedianStage {
public:
    virtual ~MedianStage() = default;

    /// Forgets the samples seen so far.
    virtual void reset() = 0;

    /// Takes in the newest `fresh` slices. Returns how many of the newest outputs have changed.
    virtual int update(const RawRing& raw, int fresh) = 0;

    [[nodiscard]] const EcDataPoint* output() const { return medians.data(); }

protected:
    explicit MedianStage(const RingLayout& ring) : medians(ring.array_size) {}

    std::vector<EcDataPoint> medians;
};

/// The median of a window centred on each sample: the spike filter's output, and what the median filter subtracts.
/// The first and last half windows repeat the nearest median that has a whole window.
class RunningMedian final : public MedianStage {
public:
    RunningMedian(const RingLayout& ring, int length);

    void reset() override;
    int update(const RawRing& raw, int fresh) override;

    [[nodiscard]] EcDataPoint extremeWeightedMedian(int coil) const;

private:
    struct Window {
        explicit Window(int length) : h(length), v(length) {}

        alignas(64) Dsp::OrderedShortArray h; // a cache line of its own, since neighbours run on other workers
        Dsp::OrderedShortArray v;
    };

    void slide(const RawRing& raw, Window& window, int coil, int firstSlice, int endSlice);
    void slideInSections(const RawRing& raw);
    void repeatSlice(const RingLayout& held, int slice, const RingLayout& over);

    int length;
    std::vector<Window> windows; // one for each coil, or for each worker of a single coil
};

/// Continuous nulling: the median of the background seen so far, starting from zero.
class ContinuousMedian final : public MedianStage {
public:
    /// `cutoff` 95 counts anything within two volts as background; 0 counts everything.
    ContinuousMedian(const RingLayout& ring, int length, int cutoff);

    void reset() override;
    int update(const RawRing& raw, int fresh) override;

private:
    std::vector<MagConditionalMedian> coils;
};
