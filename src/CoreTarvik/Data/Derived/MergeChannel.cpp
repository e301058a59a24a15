/*
 * Combines the prepared data of two channels into one ring laid out like that of the first.
 * Reading drives it: `prepareData` has both sources prepare themselves, checks that they fit, and
 * merges again the slices that either of them reports as changed. `prepareData2d` does the same
 * with per-revolution rows, and falls back on the slices when a source has no rows. The two paths
 * take their changes under separate reader names, so neither uses up the other's.
 */
#include "CoreTarvik/Data/Derived/MergeChannel.h"

#include "CoreTarvik/Dsp/Interp.h"

namespace {

using Reader = FilterChain::Reader;

// The transverse row is read at the axial coil's position, as the two may differ in coil count.
// The sign is kept, and a tie goes to the axial value.
float stronger(float axial, std::span<const float> transverseRow, int coil)
{
    const float transverse = Dsp::Interp::GetPointTransToAxial(coil, transverseRow);
    return std::abs(transverse) > std::abs(axial) ? transverse : axial;
}

} // namespace

void MergeChannel::init(ECChannel& axialorrefchan, ECChannel& transorabschan, bool abs_reflection_merge)
{
    axial_or_ref = &axialorrefchan;
    trans_or_abs = &transorabschan;
    absreflection = abs_reflection_merge;
    // New sources make the merged ring worthless whatever their own change counts say, so the next
    // `prepareData` starts from slice 0.
    allStale = true;
    merged.resize(axial_or_ref->Raw().held.array_size);
    mergedChanges.resize(merged.size());
    rows.reshape(axial_or_ref->Revolutions());
}

PreparedWindow MergeChannel::prepareData()
{
    const PreparedWindow first = axial_or_ref->prepareData();
    const PreparedWindow second = trans_or_abs->prepareData();
    if (first.length == 0 || !compatible(first, second))
        return {};

    // Taken after the checks above, so that an early return leaves the changes to be merged later.
    // Changes count back from the newest raw slice: with 1000 slices and 30 changed, merging
    // starts at slice 970.
    const int changed = takeChangedSlices(Reader::Merge);
    const int oldestStale = std::exchange(allStale, false) ? 0 : std::max(0, axial_or_ref->NumSlices() - changed);
    for (int slice = oldestStale; slice < first.length; ++slice)
        mergeSlice(first, second, slice);
    mergedChanges.wrote(first.part(oldestStale, std::max(0, first.length - oldestStale)));
    return merged.window(first, &mergedChanges);
}

PreparedWindow MergeChannel::prepareData2d(double trans_pct)
{
    const PreparedWindow first = axial_or_ref->prepareRows(trans_pct);
    const PreparedWindow second = trans_or_abs->prepareRows(trans_pct);
    if (!first || !second)
        return prepareData();

    // No neighbours are involved, because a merged row is made from the same row of both sources.
    rows.update(host.InfoChan(), takeChangedSlices(Reader::MergeRows), 0, [&](const RevolutionRows::Row& row) {
        for (int column = 0; column < first.width; ++column)
            row.set(column, first.entry(row.firstEntry + column) + second.entry(row.firstEntry + column));
    });
    return rows.window(host.InfoChan(), trans_pct, !host.context().acquiring);
}

bool MergeChannel::compatible(const RingLayout& first, const RingLayout& second) const
{
    if (first.length != second.length)
        return false;
    if (absreflection || first.width == 2)
        return first.width == second.width;
    // An axial row of 32 coils goes with 16 transverse coils or with 15.
    return first.width / 2 == second.width || first.width / 2 == second.width + 1;
}

void MergeChannel::mergeSlice(const PreparedWindow& first, const PreparedWindow& second, int slice)
{
    const int entry = first.index(slice);
    // The second source is indexed by its own layout, since its width, and so its entries, can
    // differ from the first one's.
    const auto secondHorz = second.horz.subspan(second.index(slice), second.width);
    const auto secondVert = second.vert.subspan(second.index(slice), second.width);
    for (int coil = 0; coil < first.width; ++coil) {
        const PlanePoint a = first.entry(entry + coil);
        if (absreflection || first.width == 2) {
            const PlanePoint b{secondHorz[coil], secondVert[coil]};
            merged.set(entry + coil, absreflection ? a + b : b.v > a.v ? b : a);
        } else {
            // The axes are chosen separately, so h may come from one source and v from the other.
            merged.set(entry + coil, {stronger(a.h, secondHorz, coil), stronger(a.v, secondVert, coil)});
        }
    }
}

int MergeChannel::takeChangedSlices(Reader reader)
{
    // Both calls run whatever the first returns, so both sources have their changes taken.
    return std::max(axial_or_ref->chain().takeChangedSlices(reader), trans_or_abs->chain().takeChangedSlices(reader));
}
