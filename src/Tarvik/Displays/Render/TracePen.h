#pragma once

#include "Tarvik/Displays/Render/PixelBuffer.h"

#include <optional>

/// Draws a connected, smooth trace. Where the trace leaves the picture, it runs along the border in another colour.
class TracePen {
public:
    TracePen(PixelBuffer& picture, Rgb color, Rgb saturation);

    /// The first point after a `lift` only puts the pen down.
    void lineTo(QPointF point)
    {
        // Most samples of a long trace fall on the pixel of the one before.
        if (!pen || std::abs(point.x() - pen->x()) + std::abs(point.y() - pen->y()) >= leastStep)
            advance(point);
    }
    void lift() { pen.reset(); }

private:
    static constexpr double leastStep = 0.75; // pixels

    void advance(QPointF point);
    void drawSegment(QPointF from, QPointF to);
    void drawInside(QPointF from, QPointF to);
    void drawAlongBorder(QPointF from, QPointF to);
    [[nodiscard]] QPointF clamped(QPointF point) const;
    [[nodiscard]] bool shareBorder(QPointF first, QPointF second) const;

    PixelBuffer& picture;
    QSizeF box;
    Pixel color;
    Pixel saturation;
    std::optional<QPointF> pen;
};
