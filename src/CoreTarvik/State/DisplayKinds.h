#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

/// The view that dominates a display mode, and that the position keys therefore move.
enum class DisplayKind { Liss, Cscan, Sweep, NoLissSweep, Neither };

namespace DisplayKinds {

[[nodiscard]] DisplayKind of(AcqDisplayMode mode);
[[nodiscard]] DisplayKind of(ReviewDisplayMode mode);

/// Whether the mode shows a map of the part. A waterfall beside an impedance plane is one only if
/// `waterfallLissCounts`.
[[nodiscard]] bool is2d(ReviewDisplayMode mode, bool waterfallLissCounts);

} // namespace DisplayKinds
