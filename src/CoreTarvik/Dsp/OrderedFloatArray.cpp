/*
 * Keeps the same values twice, in a ring by arrival and in a sorted list. The ring tells add which
 * value must leave, and the statistics read the sorted list.
 */
#include "CoreTarvik/Dsp/OrderedFloatArray.h"

#include "Base/Rounding.h"

#include <algorithm>

namespace Dsp {

void OrderedFloatArray::reset(int length)
{
    arrivals.resize(std::max(1, length));
    sorted.reserve(arrivals.size());
    clear();
}

void OrderedFloatArray::clear()
{
    // The ring keeps its old values; the size of the sorted list alone tells how many count.
    sorted.clear();
    next = 0;
}

void OrderedFloatArray::add(float value)
{
    // A NaN has no place in the order, and could not be found again when its turn came to leave.
    if (std::isnan(value))
        value = 0;
    // The oldest value must go before the new one overwrites its place in the ring.
    if (filled())
        sorted.erase(std::ranges::lower_bound(sorted, arrivals[next]));
    sorted.insert(std::ranges::upper_bound(sorted, value), value);
    arrivals[next] = value;
    next = next + 1 == std::ssize(arrivals) ? 0 : next + 1;
}

float OrderedFloatArray::unsortedAt(int index) const
{
    // After 5, 6, 7 and 8 in a window of 3, the ring holds 8, 6, 7 and index 0 gives 6.
    return arrivals[filled() ? (next + index) % size() : index];
}

float OrderedFloatArray::median() const
{
    return sorted.empty() ? 0 : sorted[size() / 2];
}

float OrderedFloatArray::evenMedian() const
{
    return sorted.empty() ? 0 : (sorted[(size() - 1) / 2] + sorted[size() / 2]) * 0.5f;
}

float OrderedFloatArray::percentile(double fraction) const
{
    return sorted.empty() ? 0 : sorted[Base::roundTo(std::clamp(fraction, 0.0, 1.0) * (size() - 1))];
}

float OrderedFloatArray::endFarthestNull() const
{
    if (sorted.empty())
        return 0;
    // The largest magnitude is at one end of the order; a tie gives the upper end.
    return std::abs(sorted.front()) > std::abs(sorted.back()) ? sorted.front() : sorted.back();
}

float OrderedFloatArray::pointNearestNull() const
{
    if (sorted.empty())
        return 0;
    const auto above = std::ranges::lower_bound(sorted, 0.0f);
    if (above == sorted.begin())
        return *above;
    const float below = *std::prev(above);
    // On a tie the value above zero wins: -2 and 2 give 2.
    return above == sorted.end() || -below < *above ? below : *above;
}

} // namespace Dsp
