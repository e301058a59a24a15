/*
 * Draws a trace segment by segment straight into the pixels. `lineTo` drops moves that are too
 * short and hands the others to `advance`, which draws from the pen to the point and moves the pen
 * there. `drawSegment` sorts out what lies within the picture: that part goes to `drawInside`,
 * which blends a smooth line, and the rest to `drawAlongBorder`, which fills a solid band. Both
 * write without a painter, so the coordinates must be limited before they get there.
 */
#include "Tarvik/Displays/Render/TracePen.h"

#include "CoreTarvik/Data/HelperFuncs.h"

namespace {

constexpr int saturationWidth = 3;
constexpr double farthest = 1e6; // pixels

bool same(QPointF first, QPointF second)
{
    // Compared exactly, as QPointF's own operator is tolerant and would take a point just outside
    // the box for one inside.
    return first.x() == second.x() && first.y() == second.y();
}

} // namespace

TracePen::TracePen(PixelBuffer& picture, Rgb color, Rgb saturation)
    : picture(picture), box(picture.size() - QSize(1, 1)), color(color.argb()), saturation(saturation.argb())
{
}

void TracePen::advance(QPointF point)
{
    // The order of the arguments matters: a NaN fails the comparison in std::max and comes out as
    // -`farthest`, so it cannot pass through.
    const auto limited = [](double value) { return std::min(farthest, std::max(-farthest, value)); };
    point = {limited(point.x()), limited(point.y())};
    if (!box.isEmpty())
        drawSegment(pen.value_or(point), point);
    pen = point;
}

QPointF TracePen::clamped(QPointF point) const
{
    return {std::clamp(point.x(), 0.0, box.width()), std::clamp(point.y(), 0.0, box.height())};
}

bool TracePen::shareBorder(QPointF first, QPointF second) const
{
    return (first.x() == second.x() && (first.x() == 0 || first.x() == box.width())) ||
           (first.y() == second.y() && (first.y() == 0 || first.y() == box.height()));
}

void TracePen::drawSegment(QPointF from, QPointF to)
{
    const QPointF start = clamped(from), end = clamped(to);
    const bool startsInside = same(start, from), endsInside = same(end, to);
    if (startsInside && endsInside)
        return drawInside(from, to);
    // Turning the segment round leaves one mixed case to handle, with the start inside. It
    // recurses just once.
    if (endsInside)
        return drawSegment(to, from);
    if (startsInside) {
        // Clamped again because rounding may put the crossing a hair outside, and `drawInside`
        // does not check the major axis.
        const QPointF crossing = clamped(HelperFuncs::intersection({from, to}, box));
        drawInside(from, crossing);
        return drawAlongBorder(crossing, end);
    }
    if (shareBorder(start, end))
        return drawAlongBorder(start, end);
    // Both ends are outside at different borders. A corner that shares a border with each of them
    // leads the trace round it; otherwise it is drawn across the picture between the clamped ends.
    const std::optional<QPointF> corner = HelperFuncs::cornercrosser({from, to}, box);
    if (!corner || !shareBorder(start, *corner) || !shareBorder(*corner, end))
        return drawInside(start, end);
    drawAlongBorder(start, *corner);
    drawAlongBorder(*corner, end);
}

void TracePen::drawInside(QPointF from, QPointF to)
{
    // The loop steps along the longer axis so that the line has no gaps. Steep segments are
    // transposed, and the two pixel steps below swap to match.
    const bool steep = std::abs(to.y() - from.y()) > std::abs(to.x() - from.x());
    if (steep) {
        from = from.transposed();
        to = to.transposed();
    }
    if (from.x() > to.x())
        std::swap(from, to);
    const std::ptrdiff_t majorStep = steep ? picture.width() : 1, minorStep = steep ? 1 : picture.width();
    const double minorEnd = steep ? box.width() : box.height();
    const double slope = to.x() > from.x() ? (to.y() - from.y()) / (to.x() - from.x()) : 0;

    // Each step is shared between two pixels, generously, so that the line is as bright between them as on one.
    const auto plot = [&](Pixel& pixel, double share) {
        // A line midway between two pixels gives each an opacity of 200 instead of 127, and from a
        // share of about 0.64 a pixel is fully covered.
        pixel = blend(pixel, color, std::min(255u, static_cast<unsigned>(share * 400)));
    };
    for (int major = qRound(from.x()), last = qRound(to.x()); major <= last; ++major) {
        // Held just short of the border because the neighbour at `whole` + 1 is written too: in a
        // picture 100 pixels high `whole` reaches at most 98.
        const double minor = std::clamp(from.y() + (major - from.x()) * slope, 0.0, minorEnd - 0.001);
        const int whole = static_cast<int>(minor);
        Pixel* const pixel = picture.row(0) + major * majorStep + whole * minorStep;
        plot(pixel[0], 1 - (minor - whole));
        plot(pixel[minorStep], minor - whole);
    }
}

void TracePen::drawAlongBorder(QPointF from, QPointF to)
{
    // The band spreads 2 pixels to both sides and is then cut to the picture, which leaves 3
    // pixels along a border.
    constexpr int spread = saturationWidth - 1;
    const QRectF span = QRectF(from, to).normalized();
    const QRect area =
        QRect(span.topLeft().toPoint(), span.bottomRight().toPoint()).adjusted(-spread, -spread, spread, spread) &
        QRect({}, picture.size());
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(picture.row(y) + area.left(), area.width(), saturation);
}
