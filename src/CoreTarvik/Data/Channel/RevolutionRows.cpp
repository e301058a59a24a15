/*
 * Keeps one fixed-width row per revolution in a ring and works out which rows need rewriting. A
 * trigger's row depends only on its running number, so it stays put as others arrive.
 */
#include "CoreTarvik/Data/Channel/RevolutionRows.h"

#include "Base/Rounding.h"

RevolutionShape RevolutionShape::of(double slicesPerSecond, double bufferSeconds, int rpm)
{
    const double perSecond = rpm / 60.0;
    // At 600 rpm, 2000 slices per second make 200 per revolution, cut to 100 columns; a 4 s buffer
    // gets 60 rows. Testing `rpm` first avoids a division by zero.
    const int scanlen = rpm < 1 ? 0 : Base::roundTo(slicesPerSecond / perSecond);
    if (scanlen < 1)
        return {};
    return {scanlen, std::min(maxWidth, scanlen), std::max(1, Base::roundTo(bufferSeconds * perSecond * 1.5))};
}

void RevolutionRows::reshape(const RevolutionShape& wanted)
{
    shape = wanted;
    rings.resize(shape.width * shape.rows);
    changes.resize(rings.size());
    invalidate();
}

PreparedWindow RevolutionRows::window(const InfoChannel& info, double trans_pct, bool withNewestRow) const
{
    RingLayout shown = layout(info);
    shown.length = std::max(0, shown.length - (withNewestRow ? 0 : 1));
    // At 0.25 and width 100 the start moves back 25 entries, bringing column 25 to the middle.
    shown.start_loc =
        shown.wrapped(shown.start_loc - Base::roundTo((0.5 - std::clamp(trans_pct, 0.0, 1.0)) * shape.width));
    return rings.window(shown, &changes);
}

int RevolutionRows::slotOf(const RingLayout& revolution, int column) const
{
    const float stride = static_cast<float>(revolution.length) / shape.width;
    return revolution.index(Base::roundTo(column * stride));
}

RingLayout RevolutionRows::layout(const InfoChannel& info) const
{
    const int held = shape.rowsHeld(info);
    // With 130 triggers, 60 held and 60 rows, the oldest row is 10. The shape must have rows.
    const int oldest = static_cast<int>((info.totalTrigs() - held) % shape.rows);
    return {oldest * shape.width, shape.width, held, rings.size()};
}

int RevolutionRows::takeStaleRows(const InfoChannel& info, int staleSlices)
{
    // Records the count as seen, so the caller must write the rows returned. A first call or a
    // count that fell redoes everything.
    const auto seen = std::exchange(seenTrigs, info.totalTrigs());
    if (!seen || *seen > info.totalTrigs())
        return shape.rows;
    const int added = static_cast<int>(std::min<std::int64_t>(info.totalTrigs() - *seen, shape.rows));
    return std::max(added, staleSlices > 0 ? info.trigsFromEnd(staleSlices - 1).number : 0);
}
