#pragma once

#include <QPointF>
#include <QRectF>

/// How scans and coils lie in a view. Scans run along a wide view, the newest at the right, with the first coil at the
/// bottom; they run up a tall one, with the first coil at the right.
struct ScanAxes {
    QSize size;
    bool wide = true;
    bool scansReversed = false;
    bool coilsReversed = false;

    /// `age` is 0 at the newest scan shown and 1 at the oldest; `across` is 0 at the first coil and 1 at the last.
    struct Position {
        double age = 0;
        double across = 0;
    };

    [[nodiscard]] int alongPixels() const { return wide ? size.width() : size.height(); }
    [[nodiscard]] int acrossPixels() const { return wide ? size.height() : size.width(); }

    [[nodiscard]] QPointF pixel(Position at) const
    {
        const double along = flipped(at.age, scansReversed != wide) * (alongPixels() - 1);
        const double across = flipped(at.across, !coilsReversed) * (acrossPixels() - 1);
        return wide ? QPointF(along, across) : QPointF(across, along);
    }

    [[nodiscard]] Position position(QPointF pixel) const
    {
        const QPointF alongAcross = wide ? pixel : pixel.transposed();
        return {flipped(alongAcross.x() / std::max(1, alongPixels() - 1), scansReversed != wide),
                flipped(alongAcross.y() / std::max(1, acrossPixels() - 1), !coilsReversed)};
    }

    [[nodiscard]] QRectF area(Position from, Position to) const { return QRectF(pixel(from), pixel(to)).normalized(); }
    /// The pixels from one position to another, both included.
    [[nodiscard]] QRect pixels(Position from, Position to) const
    {
        const QRectF between = area(from, to);
        return {between.topLeft().toPoint(), between.bottomRight().toPoint()};
    }

    /// Where a line across the view begins among its pixels, and the step from one of the line's pixels to the next.
    struct Line {
        std::ptrdiff_t first;
        std::ptrdiff_t step;
    };
    /// Line 0 shows the oldest scan.
    [[nodiscard]] Line line(int number) const
    {
        const std::ptrdiff_t along = scansReversed != wide ? number : alongPixels() - 1 - number;
        const std::ptrdiff_t across = coilsReversed ? 0 : acrossPixels() - 1;
        const std::ptrdiff_t step = (wide ? size.width() : 1) * (coilsReversed ? 1 : -1);
        return {wide ? across * size.width() + along : along * size.width() + across, step};
    }

private:
    static double flipped(double fraction, bool flip) { return flip ? 1 - fraction : fraction; }
};
