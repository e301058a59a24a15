#pragma once

#include "Tarvik/Displays/Render/DirectLissajous.h"

/// A trace of this many samples goes over itself so often that smoothing its edges no longer shows.
inline constexpr int denseTraceSamples = 12'000;

/// Draws one coil's trace in solid pixels, shared among the workers. It leaves out every step that begins or ends
/// outside the picture, and is true when there was none.
[[nodiscard]] bool drawDenseTrace(PixelBuffer& picture, const PreparedWindow& window, int coil,
                                  const PlaneMapping& mapping, Pixel color);

/// `box` reaches from the first pixel to the last.
[[nodiscard]] inline bool liesIn(QPointF point, QSizeF box)
{
    return point.x() >= 0 && point.x() <= box.width() && point.y() >= 0 && point.y() <= box.height();
}
