#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <optional>

// The searches behind every measurement, whether of the measurement box or of the live impedance plane.

/// Some coils of some slices.
struct SearchArea {
    /// All coils.
    explicit SearchArea(const PreparedWindow& window) : SearchArea(window, 0, window.width - 1) {}
    SearchArea(const PreparedWindow& window, int firstCoil, int lastCoil)
        : window(window), firstCoil(firstCoil), lastCoil(lastCoil)
    {
    }

    PreparedWindow window;
    int firstCoil;
    int lastCoil;

    [[nodiscard]] bool empty() const { return !window || window.length <= 0 || firstCoil > lastCoil; }

    /// Calls `visit(entry)`, slice by slice from the oldest.
    void forEachEntry(const auto& visit) const
    {
        for (int slice = 0; slice < window.length; ++slice)
            for (int coil = firstCoil; coil <= lastCoil; ++coil)
                visit(window.index(slice, coil));
    }
};

/// The two ends of a measurement, as entries of the window's rings.
struct SignalEnds {
    int peak = 0;
    std::optional<int> base; ///< None is the null point.

    /// From the base to the peak, in display units.
    [[nodiscard]] PlanePoint difference(const PreparedWindow& window) const;
};

/// The first entries that hold the least and the greatest value.
struct Extremes {
    int lowest = 0;
    int highest = 0;
};
/// `values` is one of the window's rings, and the area is not empty.
[[nodiscard]] Extremes findExtremes(const SearchArea& area, std::span<const float> values);

/// The ends that a measurement type asks for; for `CursorInfo` the peak is the area's centre.
/// None for an empty area, and for peak to peak when the signal does not move.
[[nodiscard]] std::optional<SignalEnds> findSignalEnds(const SearchArea& area, MeasurementType type);

/// Degrees from 0 to below 360, clockwise from the left.
[[nodiscard]] float phaseOf(PlanePoint point);
