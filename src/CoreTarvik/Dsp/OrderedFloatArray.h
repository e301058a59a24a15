#pragma once

#include <vector>

namespace Dsp {

/// The last `length` display values, kept in order of size as well as of arrival. Meant for short windows.
/// Every statistic of an empty window is 0.
class OrderedFloatArray {
public:
    explicit OrderedFloatArray(int length = 1) { reset(length); }

    /// Empties the window and sets its length.
    void reset(int length);
    void clear();

    /// Once the window is full, the oldest value leaves it.
    void add(float value);

    [[nodiscard]] int size() const { return static_cast<int>(sorted.size()); }
    [[nodiscard]] bool filled() const { return sorted.size() == arrivals.size(); }

    /// In order of arrival; 0 is the oldest.
    [[nodiscard]] float unsortedAt(int index) const;

    /// Of an even number of values, the upper of the middle two.
    [[nodiscard]] float median() const;
    /// Of an even number of values, the mean of the middle two.
    [[nodiscard]] float evenMedian() const;
    /// The value of the rank nearest to `fraction` (0 to 1) of the way from the smallest to the largest.
    [[nodiscard]] float percentile(double fraction) const;

    [[nodiscard]] float endFarthestNull() const;
    [[nodiscard]] float pointNearestNull() const;

private:
    std::vector<float> arrivals;
    std::vector<float> sorted;
    int next = 0;
};

} // namespace Dsp
