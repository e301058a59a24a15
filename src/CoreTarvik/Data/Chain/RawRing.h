#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "CoreTarvik/Model/EcDataPoint.h"

/// A channel's samples as they arrived, in counts. Every later ring of the channel has the same layout.
struct RawRing {
    RingLayout held;
    RingStorage<EcDataPoint> points;
};
