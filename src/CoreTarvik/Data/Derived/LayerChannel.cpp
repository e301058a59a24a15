/*
 * Turns the smoothed slices of a raw channel into rows that show how a revolution differs from its
 * neighbours. `init` ties the channel to its source and sets the smoothing; `updateRows` then
 * redoes the stale rows when they are read. For a row, `compare` fills the shared `columns`
 * buffer, the shaper turns that into the row, and an overlay may be added on top. The two
 * calibrations measure the prepared slices and write the outcome to the coil settings.
 */
#include "CoreTarvik/Data/Derived/LayerChannel.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/Display/Angles.h"

#include <numbers>

namespace {

/// The revolutions on each side that a revolution is compared with.
constexpr int neighbours = 2;

constexpr double calibratedHeight = 0.2;
constexpr float calibratedAngle = 90;

} // namespace

void LayerChannel::init(const ECChannel& source, ECChannel* overlay, int samplespersec, int rpm, LayerMode mode)
{
    overlaydata = overlay;
    layermode = mode;
    // 2400 samples per second at 600 rpm are 240 samples a turn, so a quarter is 60. The product
    // is formed in 64 bits so that it cannot overflow, and a speed below 1 counts as 1 to avoid
    // dividing by zero.
    const int quarterRevolution = Base::saturateTo<int>(std::int64_t{samplespersec} * 60 / std::max(1, rpm) / 4);
    coilSettings.resize(source.NumCoils());
    filterChain.attach(source.Raw());
    filterChain.setPlan({.spike = oddWindow(quarterRevolution, source.Raw().held.capacity())});
    rows.reshape(source.Revolutions());
}

void LayerChannel::calibrateRotation(const Footprint& footprint)
{
    RevalidatePreparedData();
    const PreparedWindow shown = prepareData();
    const RingLayout slices = footprint(shown);
    if (slices.length < 1)
        return;

    double h = 0;
    double v = 0;
    for (int slice = 0; slice < slices.length; ++slice) {
        h += shown.horz[slices.index(slice)];
        v += shown.vert[slices.index(slice)];
    }
    // Sums serve as well as means here, because a common factor does not change the angle. Sums of
    // -1 for h and 1 for v measure 45 degrees; if the rounding leaves that as it is, 45 is added
    // to the present rotation.
    const auto degrees = static_cast<float>(std::atan2(v, -h) * 180 / std::numbers::pi);
    const float measured = Angles::AppropriatelyRoundedAngle(degrees, host.context().angleMode);
    coilSettings.setRotation(coilSettings.getRotation() + calibratedAngle - measured);
}

void LayerChannel::calibrateScale(const Footprint& footprint)
{
    // The height has to be measured at unit scale, or the old scale would enter into the new one.
    // A typical height of 0.05 then gives a scale of 4, while an empty footprint or a height of 0
    // leaves the scale at 1.
    coilSettings.setScale(1, 1);
    RevalidatePreparedData();
    const PreparedWindow shown = prepareData();
    const RingLayout slices = footprint(shown);
    if (slices.length < 1)
        return;

    std::vector<float> heights;
    for (int slice = 0; slice < slices.length; ++slice)
        heights.push_back(shown.vert[slices.index(slice)]);
    // Added in rising order, the values go into the window without moving any other.
    std::ranges::sort(heights);
    Dsp::OrderedFloatArray ordered(slices.length);
    for (const float height : heights)
        ordered.add(height);

    const float typical = ordered.percentile(ordered.evenMedian() > 0 ? 0.6 : 0.4);
    if (typical != 0) {
        const auto scale = static_cast<float>(calibratedHeight / std::abs(typical));
        coilSettings.setScale(scale, scale);
        RevalidatePreparedData();
    }
}

PreparedWindow LayerChannel::updateRows(const PreparedWindow& slices, double trans_pct)
{
    const InfoChannel& info = host.InfoChan();
    int stale = filterChain.takeChangedSlices(FilterChain::Reader::Rows);
    PreparedWindow overlay;
    if (overlaydata) {
        overlay = overlaydata->prepareRows(trans_pct);
        // A row depends on both channels, so the longer of the two stale stretches is redone.
        stale = std::max(stale, overlaydata->chain().takeChangedSlices(FilterChain::Reader::Overlay));
    }

    rows.update(info, stale, neighbours, [&](const RevolutionRows::Row& row) {
        shaper.shape(layermode, compare(slices, row.nth), row);
        for (int column = 0; overlay && column < overlay.width; ++column)
            row.set(column, PlanePoint{row.horz[column], row.vert[column]} + overlay.entry(row.firstEntry + column));
    });
    return rows.window(info, trans_pct, false);
}

std::span<const LayerShaper::Column> LayerChannel::compare(const PreparedWindow& slices, int nth)
{
    const InfoChannel& info = host.InfoChan();
    const auto used = std::span(columns).first(rows.Shape().width);
    // The buffer is a member that the next call overwrites, so the returned span has to be used up
    // before then.
    std::ranges::fill(used, LayerShaper::Column{});
    for (int step = -neighbours; step <= neighbours; ++step) {
        // At either end of the data, the last revolution there is stands in for those beyond it.
        const RingLayout revolution = *info.getEnclosedTrigSlices(std::clamp(nth + step, 0, info.NumTrigs() - 2));
        for (int index = 0; index < std::ssize(used); ++index) {
            const PlanePoint point = slices.entry(rows.slotOf(revolution, index));
            if (step == 0)
                used[index].level = point;
            // The weights, 4 for the revolution itself and -1 for each of its four neighbours, add
            // up to zero, so a signal that repeats from turn to turn cancels. With 0.5 here and
            // 0.4 in the neighbours, the contrast is 2.0 - 1.6 = 0.4.
            used[index].contrast = used[index].contrast + point * (step == 0 ? 2 * neighbours : -1);
        }
    }
    return used;
}
