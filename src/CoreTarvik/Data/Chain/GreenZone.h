#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "CoreTarvik/Dsp/OrderedFloatArray.h"

#include <optional>

/// The spike filter applied last, to one coil's display values. Where the signal keeps within a narrow band around the
/// null, each value gives way to the one of its window that lies nearest the null; whatever leaves the band passes
/// unchanged. Only the vertical component decides.
class alignas(64) GreenZone {
public:
    /// `cutoff` is the band's half width in display units.
    GreenZone(int winsize, float cutoff);

    void clear();

    /// Takes the next value, and returns what to show half a window before it.
    /// None until the window is full: the first values of a run are shown as they are.
    [[nodiscard]] std::optional<PlanePoint> push(PlanePoint point);

private:
    int winsize;
    float cutoff;
    int testLag; // slices between the window's end and the test window's
    Dsp::OrderedFloatArray horz;
    Dsp::OrderedFloatArray vert;
    Dsp::OrderedFloatArray test; // the vertical values nearest the window's centre
};
