/*
 * Sorts acquisition and review display modes by the view that dominates them, and tells which
 * review modes show a map. The functions keep no state and depend on the mode alone, apart from
 * the flag that is2d takes. A mode without its own case counts as Liss, so a new mode must be
 * listed unless that is right for it.
 */
#include "CoreTarvik/State/DisplayKinds.h"

DisplayKind DisplayKinds::of(AcqDisplayMode mode)
{
    using enum AcqDisplayMode;
    switch (mode) {
    case HORZ_WATERFALL_CSCAN:
    case DUAL_HORZ_WATERFALL_CSCAN:
    case ARRAY_MERGE_DISPLAY:
    case DUAL_VERT_WATERFALL_DUAL_CSCAN_SAME_FREQ:
    case DUAL_VERT_WATERFALL_DUAL_CSCAN_DIFF_FREQ:
    case HORZ_WATERFALL_CSCAN_BARCHART: return DisplayKind::Cscan;
    case SWEEP:
    case SWEEP_NO_WATERFALL:
    case SWEEP_LISS_ONLY: return DisplayKind::Sweep;
    case SWEEP_STRIP_ONLY: return DisplayKind::NoLissSweep;
    case VERT_WATERFALL:
    case DUAL_WATERFALL_SAME_FREQ:
    case DUAL_WATERFALL_DIFF_FREQ:
    case BARCHART:
    case SWEPT_FREQ: return DisplayKind::Neither;
    default: return DisplayKind::Liss;
    }
}

DisplayKind DisplayKinds::of(ReviewDisplayMode mode)
{
    using enum ReviewDisplayMode;
    switch (mode) {
    case HORZ_WATERFALL_CSCAN:
    case ARRAY_MERGE_DISPLAY:
    case HORZ_WATERFALL_CSCAN_BARCHART: return DisplayKind::Cscan;
    case SWEEP:
    case SWEEP_NO_WATERFALL: return DisplayKind::Sweep;
    case SWEEP_NO_LISS_NO_WATERFALL: return DisplayKind::NoLissSweep;
    default: return DisplayKind::Liss;
    }
}

bool DisplayKinds::is2d(ReviewDisplayMode mode, bool waterfallLissCounts)
{
    using enum ReviewDisplayMode;
    switch (mode) {
    case HORZ_WATERFALL_CSCAN_LISS:
    case WATERFALL_PROBEINFO:
    case HORZ_STRIP_CSCAN_THREE_LISS: return true;
    // SWEEP is two-dimensional here when waterfalls count, although its kind is Sweep, so callers
    // that treat it apart must test for it first.
    case SWEEP:
    case HORZ_WATERFALL_LISS:
    case HORZ_WATERFALL_CURVE_LISS: return waterfallLissCounts;
    default: return of(mode) == DisplayKind::Cscan;
    }
}
