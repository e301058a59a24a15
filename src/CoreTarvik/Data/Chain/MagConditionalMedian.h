#pragma once

#include "CoreTarvik/Dsp/OrderedShortArray.h"
#include "CoreTarvik/Model/EcDataPoint.h"

#include <optional>

/// The running median of only those samples that look like background, so that an indication does not pull the null.
/// It serves continuous nulling and a conductivity probe's operating point. With size 0 it is off.
class MagConditionalMedian {
public:
    /// A sample is background within `max_mag` counts of zero, or within `max_delt` counts of the median.
    struct Limits {
        double max_mag = 0;
        double max_delt = 0;
    };

    MagConditionalMedian() = default;
    /// A `continuous` median starts full of zeros; any other reads 0 until it is half full.
    MagConditionalMedian(int size, Limits limits, bool continuous);

    /// Empties the window and sets its size.
    void Reset(int size);
    void Clear();

    // A new value empties the window.
    void setSize(int size);
    void setMaxMag(double counts);

    [[nodiscard]] int Size() const { return sz; }
    [[nodiscard]] double MaxMag() const { return limits.max_mag; }
    [[nodiscard]] bool TrackDrift() const { return limits.max_delt > 1e-6; }

    [[nodiscard]] bool test(EcDataPoint point) const;
    void tryAdd(EcDataPoint point);
    [[nodiscard]] EcDataPoint Median() const;

private:
    int sz = 0;
    Limits limits;
    bool continuous = false;
    std::optional<Dsp::OrderedShortArray> med_h;
    std::optional<Dsp::OrderedShortArray> med_v;
};
