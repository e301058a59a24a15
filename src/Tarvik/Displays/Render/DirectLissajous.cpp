/*
 * Draws signal traces and strip charts straight into a pixel buffer, over a backdrop that is
 * rendered once and copied back whenever the picture is cleared. `createGrid` comes first, since
 * it gives both buffers their size. Plane traces then take one of two paths: short windows go
 * through a pen point by point, while dense ones are drawn as a whole, with the steps that leave
 * the picture added by `drawExcursions`. `drawWindow` also carries a dense trace from frame to
 * frame, and falls back on clearing and drawing anew when that trace cannot follow.
 */
#include "Tarvik/Displays/Render/DirectLissajous.h"

#include "Base/ParallelFor.h"
#include "Tarvik/Displays/Render/DenseTrace.h"
#include "Tarvik/Displays/Render/StripColumn.h"
#include "Tarvik/Displays/Render/TracePen.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QVarLengthArray>

// Defined here rather than in the header, where `DenseTrace` is only declared: `std::unique_ptr`
// needs the complete type to destroy it.
DirectLissajous::DirectLissajous() = default;
DirectLissajous::~DirectLissajous() = default;

void DirectLissajous::createGrid(const Backdrop& wanted, bool afresh)
{
    // The underlay is compared by its address and not by its values, so a caller that refills the
    // same buffer has to pass `afresh`.
    if (wanted == shown && !afresh)
        return;
    shown = wanted;
    backdrop.resize(shown.size);
    picture.resize(shown.size);
    backdrop.fill(shown.background.argb());
    {
        // The painter's scope ends before the underlay is written and the image is copied, both of
        // which go to the pixels directly.
        QPainter painter(&backdrop.image());
        drawGridLines(painter);
        drawCalibration(painter);
    }
    drawUnderlay();
    clear();
}

// Copies all rows in one go, which relies on both buffers having the same size and no gaps between
// rows.
void DirectLissajous::clear()
{
    std::copy_n(backdrop.row(0), std::ptrdiff_t{backdrop.width()} * backdrop.height(), picture.row(0));
}

void DirectLissajous::drawGridLines(QPainter& painter) const
{
    if (shown.grid == GridType::Off)
        return;
    const QColor color(shown.gridColor.argb());
    const int width = backdrop.width(), height = backdrop.height();
    const double cell = shown.division;
    // Lines less than a pixel apart would fill the picture, and a division of 0 would be divided
    // by below.
    if (cell < 1)
        return;
    const QPointF centre((width - 1) / 2.0, (height - 1) / 2.0);
    // Cells on each side of the centre. Apart from the ten by ten grid, one more than fits is
    // taken so that the lines reach the edges: 500 pixels at 50 each give 6.
    const int cells = shown.grid == GridType::TenByTen ? 5 : static_cast<int>(std::max(width, height) / cell / 2) + 1;
    const QRect extent((centre - QPointF(cells, cells) * cell).toPoint(),
                       (centre + QPointF(cells, cells) * cell).toPoint());
    for (int line = -cells; line <= cells; ++line) {
        // Counted from the centre line, which is 0 and therefore stays.
        if (shown.grid == GridType::Coarse && line % 2 != 0)
            continue;
        const QPoint at = (centre + QPointF(line, line) * cell).toPoint();
        // Leaves out lines that would fall on the two outermost pixels or outside.
        if (at.x() > 1 && at.x() < width - 2)
            painter.fillRect(at.x(), extent.top(), 1, extent.height(), color);
        if (at.y() > 1 && at.y() < height - 2)
            painter.fillRect(extent.left(), at.y(), extent.width(), 1, color);
    }
}

void DirectLissajous::drawCalibration(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(shown.curveColor.argb()));
    for (const QPolygonF& curve : shown.curves)
        painter.drawPolyline(curve);

    const QColor color(shown.referenceColor.argb());
    QRegion written;
    // Each point gets its circle, but a label only if the point lies in the picture. The label
    // goes to the right, or to the left if it would leave the picture or cover an earlier one, and
    // then moves up by 2 pixels at a time until it is free. As the written region is finite, that
    // ends.
    for (const auto& [at, label] : shown.references) {
        painter.setPen(color);
        painter.drawEllipse(at, 3, 3);
        if (label.isEmpty() || !QRectF(backdrop.image().rect()).contains(at))
            continue;
        QRectF area(at + QPointF(11, -8), Paint::textSize(label, Theme::plotType));
        // A thin shim's point lies close beside that of the bare coupon.
        if (area.right() > backdrop.width() || written.intersects(area.toRect()))
            area.moveRight(at.x() - 11);
        while (written.intersects(area.toRect()))
            area.translate(0, -2);
        written += area.toRect();
        Paint::text(painter, area, label, Theme::plotType, color);
    }
}

// Drawn into the backdrop, so that `clear` brings it back with the grid. Without points the marker
// at the origin is left out as well.
void DirectLissajous::drawUnderlay()
{
    if (shown.underlayPoints == 0)
        return;
    TracePen pen(backdrop, shown.underlayColor, shown.underlayColor);
    for (int point = 0; point < shown.underlayPoints; ++point)
        pen.lineTo(shown.underlayMapping.pixel({shown.underlay[2 * point], shown.underlay[2 * point + 1]}));

    TracePen marker(backdrop, shown.underlayNullColor, shown.underlayNullColor);
    for (const QPointF arm : {QPointF(shown.underlayMarker, 0), QPointF(0, shown.underlayMarker)}) {
        marker.lineTo(shown.underlayMapping.origin - arm);
        marker.lineTo(shown.underlayMapping.origin + arm);
        marker.lift();
    }
}

void DirectLissajous::drawData(const SearchArea& area, const PlaneMapping& mapping, bool acrossCoils)
{
    if (area.empty())
        return;
    TracePen pen(picture, traceColor, saturationColor);
    // Here and below, `lift` stands in the loop's step, so that the end of one trace is not joined
    // to the start of the next.
    if (acrossCoils) {
        for (int scan = 0; scan < area.window.length; ++scan, pen.lift())
            for (int coil = area.firstCoil; coil <= area.lastCoil; ++coil)
                pen.lineTo(mapping.pixel(area.window.at(scan, coil)));
        return;
    }
    if (area.window.length < denseTraceSamples) {
        for (int coil = area.firstCoil; coil <= area.lastCoil; ++coil, pen.lift())
            for (int scan = 0; scan < area.window.length; ++scan)
                pen.lineTo(mapping.pixel(area.window.at(scan, coil)));
        return;
    }
    // Every coil's solid pixels first, so that none covers where another leaves the picture, as a kept trace draws.
    QVarLengthArray<int, 8> leaving;
    for (int coil = area.firstCoil; coil <= area.lastCoil; ++coil) {
        if (!drawDenseTrace(picture, area.window, coil, mapping, traceColor.argb()))
            leaving.append(coil);
    }
    for (const int coil : leaving)
        drawExcursions(area.window, coil, mapping, {0, area.window.length});
}

void DirectLissajous::drawWindow(const SearchArea& area, const PlaneMapping& mapping, bool acrossCoils)
{
    // The same conditions under which `drawData` takes its dense path, so that both draw a window
    // alike.
    const bool dense = !acrossCoils && !area.empty() && area.window.length >= denseTraceSamples;
    if (dense && !kept)
        kept = std::make_unique<DenseTrace>();
    // `kept` may still be null if the window is not dense, so `dense` has to be tested first.
    if (!dense || !kept->follow(area, mapping, picture.size())) {
        clear();
        return drawData(area, mapping, acrossCoils);
    }
    kept->paint(picture, backdrop, traceColor.argb());
    for (int coil = area.firstCoil; coil <= area.lastCoil && kept->leavesThePicture(); ++coil)
        kept->forEachExcursion([&](Base::Section scans) { drawExcursions(area.window, coil, mapping, scans); });
}

void DirectLissajous::drawExcursions(const PreparedWindow& window, int coil, const PlaneMapping& mapping,
                                     Base::Section scans)
{
    // Goes over the steps between neighbouring scans, one fewer than there are scans, and needs at
    // least one scan to start from.
    TracePen pen(picture, traceColor, saturationColor);
    const QSizeF box = picture.size() - QSize(1, 1);
    QPointF before = mapping.pixel(window.at(scans.begin, coil));
    for (int scan = scans.begin + 1; scan < scans.end; ++scan) {
        const QPointF point = mapping.pixel(window.at(scan, coil));
        // A step with both ends inside belongs to the dense trace already. Lifting the pen there
        // makes the next excursion start at its own first point instead of being joined to the
        // last one.
        if (liesIn(before, box) && liesIn(point, box)) {
            pen.lift();
        } else {
            pen.lineTo(before);
            pen.lineTo(point);
        }
        before = point;
    }
}

void DirectLissajous::drawSweep(const RingView<float>& values, int coil, const StripMapping& mapping)
{
    TracePen pen(picture, traceColor, saturationColor);
    // The first scan is the oldest, at age 1, and the last the newest, at 0: five scans lie 0.25
    // apart. The lower limit of 1 keeps a single scan from dividing by zero.
    const double step = 1.0 / std::max(1, values.length - 1);
    for (int scan = 0; scan < values.length; ++scan)
        pen.lineTo(mapping.pixel(1 - scan * step, values.at(scan, coil)));
}

// With no more scans than pixels along the chart, plain sweeps are drawn; otherwise each pixel
// column gets the range of its scans. The same data passed twice means that there is no separate
// envelope. Positions are reckoned from the length of `upper` and used for `lower` too, so both
// have to be equally long.
void DirectLissajous::drawStrip(const RingView<float>& upper, const RingView<float>& lower, int coil,
                                const StripMapping& mapping)
{
    const int columns = mapping.axes.alongPixels();
    const bool envelope = lower.values.data() != upper.values.data();
    if (upper.length <= columns) {
        drawSweep(upper, coil, mapping);
        if (envelope)
            drawSweep(lower, coil, mapping);
        return;
    }

    ScanAxes axes = mapping.axes;
    axes.coilsReversed = axes.wide; // so that a line starts at the greatest value
    const StripColumn pen(axes.acrossPixels(), shown.background, traceColor, saturationColor);
    const double stride = static_cast<double>(upper.length) / columns;
    // Brought up to date before the workers start, as all of them read the same blocks.
    upperBlocks.follow(upper, upper.length / columns, 1, coil);
    if (envelope)
        lowerBlocks.follow(lower, lower.length / columns, 1, coil);
    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        const Base::Section own = Base::nthThreadSplit(columns, share);
        for (int column = own.begin; column < own.end; ++column) {
            // Neighbours share two scans, so that their runs join.
            const int first = std::max(0, static_cast<int>(column * stride + 0.5) - 1);
            // With 1000 scans on 400 columns the stride is 2.5: column 0 covers scans 0 to 3 and
            // column 1 scans 2 to 5. At the last column the limit cuts off the extra scan beyond
            // the end.
            const int scans = std::min(upper.length, static_cast<int>((column + 1) * stride + 0.5) + 1) - first;
            ValueRange range = rangeOf(upper, {first, first + scans}, coil, upperBlocks);
            if (envelope)
                range.least = rangeOf(lower, {first, first + scans}, coil, lowerBlocks).least;
            const ScanAxes::Line line = axes.line(column);
            pen.draw(picture.row(0) + line.first, line.step, mapping.depth(range.greatest), mapping.depth(range.least));
        }
    });
}
