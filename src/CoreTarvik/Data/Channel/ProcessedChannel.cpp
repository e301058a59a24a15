/*
 * Prepares display values as slices or revolution rows, and sets nulls from the current signal.
 * Rows are always built from freshly prepared slices.
 */
#include "CoreTarvik/Data/Channel/ProcessedChannel.h"

#include "Base/Rounding.h"

PreparedWindow ProcessedChannel::prepareData2d(double trans_pct)
{
    const PreparedWindow revolutions = prepareRows(trans_pct);
    return revolutions ? revolutions : prepareData();
}

PreparedWindow ProcessedChannel::prepareRows(double trans_pct)
{
    const PreparedWindow slices = prepareData();
    // The slices are prepared even when no rows can follow. Rows need a window one value wide.
    if (!rows || slices.width != 1 || slices.length == 0)
        return {};
    return updateRows(slices, trans_pct);
}

void ProcessedChannel::balanceData(int end_offset)
{
    const bool filtered = !host.FiltersDisabled() && filterChain.plan() != FilterPlan{};
    AlignedSignal signal = filterChain.signal();
    if (!filtered)
        signal.slew = {};
    // Of 100 slices, offset 0 picks slice 99. An offset past the oldest gives a negative slice and
    // nulls of 0.
    const int slice = (filtered ? filterChain.shownSlices() : NumSlices()) - 1 - end_offset;
    coilSettings.edit([&](ChannelSettings& settings, int coil) {
        const PlanePoint level = slice >= 0 ? signal.at(slice, coil) : PlanePoint{};
        settings.null_h = Base::roundTo<std::int16_t>(level.h);
        settings.null_v = Base::roundTo<std::int16_t>(level.v);
    });
}

void ProcessedChannel::restart(bool nulls_too)
{
    filterChain.clearCachedData();
    rows.invalidate();
    if (nulls_too)
        coilSettings.setNulls({});
}
