#pragma once

#include <deque>

namespace PcLink {

/// Weighted statistics of recent measurements. Its owner guards it.
class CommsMath {
public:
    void AddValue(double value, double weight);
    /// Keeps the newest `maxCount`.
    void TrimList(int maxCount);

    [[nodiscard]] int Count() const { return static_cast<int>(samples.size()); }
    /// Zero when nothing has any weight.
    [[nodiscard]] double CalculateMean() const;
    /// Of a single value, its square root. Needs at least one.
    [[nodiscard]] double CalculateStdDeviation() const;

private:
    struct Sample {
        double value;
        double weight;
    };
    std::deque<Sample> samples;
};

} // namespace PcLink
