/*
 * Finds the largest and smallest magnitude per slice across the frequencies, in two rings laid out
 * like that of the first channel. The rings are kept between calls, and the slices that some
 * channel reports as changed are computed again.
 */
#include "CoreTarvik/Data/Derived/SweptFreqMerge.h"

#include <QVarLengthArray>

SweptFreqMerge::Extremes SweptFreqMerge::prepareData(std::span<const std::unique_ptr<ECChannel>> chans)
{
    if (chans.empty())
        return {};
    const RingLayout shown = chans.front()->prepareData();
    if (shown.length == 0 || shown.width != 1)
        return {};

    // A ring of another size holds nothing usable, so the whole window counts as stale.
    int stale = std::ssize(prepared_maxima) == shown.array_size ? 0 : shown.length;
    prepared_maxima.resize(shown.array_size);
    prepared_minima.resize(shown.array_size);
    QVarLengthArray<PreparedWindow, 64> frequencies;
    for (const auto& chan : chans) {
        frequencies.push_back(chan->prepareData());
        stale = std::max(stale, chan->chain().takeChangedSlices(FilterChain::Reader::SweptMerge));
    }

    for (int slice = std::max(0, shown.length - stale); slice < shown.length; ++slice) {
        float largest = 0;
        float smallest = std::numeric_limits<float>::max();
        for (const PreparedWindow& frequency : frequencies) {
            // Squares rank like magnitudes, so two roots per slice are enough. Magnitudes of 3, 5
            // and 4 give a maximum of 5 and a minimum of 3.
            const float squared = frequency.at(slice).squaredMagnitude();
            largest = std::max(largest, squared);
            smallest = std::min(smallest, squared);
        }
        prepared_maxima[shown.index(slice)] = std::sqrt(largest);
        prepared_minima[shown.index(slice)] = std::sqrt(smallest);
    }
    return {{shown, prepared_maxima}, {shown, prepared_minima}};
}
