/*
 * Keeps one sorted window for each component and lets a sample into both or neither, so their
 * sizes agree. Whether a sample enters depends on the median of those accepted before it.
 */
#include "CoreTarvik/Data/Chain/MagConditionalMedian.h"

namespace {

bool within(double h, double v, double radius)
{
    return h * h + v * v <= radius * radius;
}

} // namespace

MagConditionalMedian::MagConditionalMedian(int size, Limits limits, bool continuous)
    : limits(limits), continuous(continuous)
{
    Reset(size);
}

void MagConditionalMedian::Reset(int size)
{
    sz = std::max(0, size);
    for (auto* window : {&med_h, &med_v}) {
        if (sz > 0)
            window->emplace(sz, continuous);
        else
            window->reset();
    }
}

void MagConditionalMedian::Clear()
{
    for (auto* window : {&med_h, &med_v}) {
        if (*window)
            continuous ? (*window)->fill(0) : (*window)->reset();
    }
}

void MagConditionalMedian::setSize(int size)
{
    if (size != sz)
        Reset(size);
}

void MagConditionalMedian::setMaxMag(double counts)
{
    // Samples accepted under the old limit may not meet the new one, so the window starts again;
    // an unchanged limit keeps it.
    if (std::exchange(limits.max_mag, counts) != counts)
        Clear();
}

bool MagConditionalMedian::test(EcDataPoint point) const
{
    if (within(point.h, point.v, limits.max_mag))
        return true;
    const EcDataPoint median = Median();
    // This lets the null drift beyond max_mag: with limits of 100 and 30 and a median of (90, 0),
    // a sample of (115, 0) is accepted because it lies only 25 away.
    return TrackDrift() && within(point.h - median.h, point.v - median.v, limits.max_delt);
}

void MagConditionalMedian::tryAdd(EcDataPoint point)
{
    if (sz > 0 && test(point)) {
        med_h->push(point.h);
        med_v->push(point.v);
    }
}

EcDataPoint MagConditionalMedian::Median() const
{
    if (sz == 0 || med_h->size() < std::max(1, sz / 2))
        return {};
    return {med_h->median(), med_v->median()};
}
