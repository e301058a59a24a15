/*
 * Turns a window of scans into a lit relief and works out where the labels go beside it. `setData`
 * fixes the projection, samples the signal into two grids of projected vertices, shades them and
 * rasterises both in parallel bands of rows. `aim` has to come before `buildSheet`, because
 * `project` reads the vectors it leaves in the members, and the grids have to be complete before
 * the bands start, because all bands read the same vertices. The tick points use that projection
 * too, so they belong to the picture of the latest `setData`.
 */
#include "Tarvik/Displays/Render/DirectCscan.h"

#include "CoreTarvik/Model/OneOf.h"

#include <QLineF>
#include <QtMath>

#include <numeric>

namespace {

/// The surface's grid is as fine as the picture can show, but never coarser than the coils of a usual array.
constexpr int pixelsPerRow = 3, pixelsPerColumn = 8, coarsestGrid = 32;
constexpr int scanLines = 32, wireLines = 48;
constexpr double usualAspect = 0.6, thinnestAspect = 0.15;
constexpr double relief = 0.6;     // the height of a value of 1, against the map's longer side
constexpr double labelMargin = 24; // pixels
// Positions on the `across` scale, where the array itself takes 0 to 1, so a gap of 0.08 of its
// width separates the two.
constexpr float sliverStart = 1.08f, sliverEnd = 1.22f;

// Splits each cell of the grid along its diagonal from `a` to `c`. Every band walks the whole
// sheet, so the test for a miss spares it the triangles of the other bands.
void fillSheet(DepthCanvas& canvas, const auto& sheet, const auto& colorOf)
{
    for (int row = 1; row < sheet.rows; ++row) {
        for (int column = 1; column < sheet.columns; ++column) {
            const Vertex &a = sheet.at(row - 1, column - 1), &b = sheet.at(row - 1, column);
            const Vertex &c = sheet.at(row, column), &d = sheet.at(row, column - 1);
            if (canvas.misses(std::min({a.y, b.y, c.y, d.y}), std::max({a.y, b.y, c.y, d.y})))
                continue;
            canvas.fillTriangle(a, b, c, colorOf);
            canvas.fillTriangle(a, c, d, colorOf);
        }
    }
}

} // namespace

void DirectCscan::setData(const Scene& scene, const ColorScale& colors)
{
    if (picture.resize(scene.size))
        depths.resize(static_cast<std::size_t>(picture.width()) * picture.height());
    aim(scene);
    // `stop_coil` is itself shown, while a section excludes its end, hence the + 1.
    buildSheet(sheets[0], scene.scans, {scene.start_coil, scene.stop_coil + 1}, 0, 1);
    buildSheet(sheets[1], scene.sliver, {0, scene.sliver.width}, sliverStart, sliverEnd);

    const Pixel background = scene.background.argb();
    const bool wires = isOneOf(scene.mode, CscanDisplayMode::Wireframe, CscanDisplayMode::ShadedWireframe);
    const bool flat = scene.mode == CscanDisplayMode::TopDown;
    constexpr int bands = 2 * Base::WorkerPool::workers;
    Base::parallelFor(bands, [&](int band) {
        DepthCanvas canvas(picture, depths, Base::nthThreadSplit(picture.height(), band, bands));
        canvas.clear(background);
        for (const Sheet& sheet : sheets) {
            // The surface is filled in the background's colour: it stays unseen, but its depths
            // hide the wires behind it.
            if (wires)
                fillSheet(canvas, sheet, [&](float, float) { return background; });
            else if (flat)
                fillSheet(canvas, sheet, [&](float value, float) { return colors(value); });
            else
                fillSheet(canvas, sheet, [&](float value, float light) {
                    return blend(0, colors(value), static_cast<unsigned>(std::clamp(light, 0.0f, 1.0f) * 255));
                });
        }
        if (wires || scene.mode == CscanDisplayMode::Normal) {
            // Both sheets are filled by now, so a line of one can also be hidden by the other.
            for (const Sheet& sheet : sheets)
                drawLines(canvas, sheet, scene, colors);
        }
    });
}

// Sets the four projection vectors. A map is first measured with its longer side as 1: an aspect
// of 0.6 gives length 1 and width 0.6, an aspect of 2 gives length 0.5 and width 1. The room is
// kept to at least one pixel each way, so the divisions hold for a tiny picture.
void DirectCscan::aim(const Scene& scene)
{
    const bool flat = scene.mode == CscanDisplayMode::TopDown;
    const QSizeF room = (QSizeF(scene.size) - QSizeF(flat ? 4 : 2, 2) * labelMargin).expandedTo({1, 1});
    const double unknownAspect = flat ? room.height() / room.width() : usualAspect;
    const double aspect =
        std::clamp(scene.aspect_ratio > 0 ? scene.aspect_ratio : unknownAspect, thinnestAspect, 1 / thinnestAspect);
    const double length = std::min(1.0, 1 / aspect), width = length * aspect;
    // The map stays centred on the array and the sliver sticks out on one side only, to 0.72 from
    // the middle, so twice that, 1.44 widths, must fit.
    const double widthWithSliver = width * (scene.sliver ? 2 * sliverEnd - 1 : 1);
    // Seen at an angle, the map's diagonal has to fit the room's width, so that the scale does not
    // change while the map is spun.
    const double fit = flat ? std::min(room.width() / length, room.height() / widthWithSliver)
                            : std::min(room.width() / std::hypot(length, widthWithSliver), room.height() * 1.15);
    const double scale = fit * scene.view.cscan_zoom;
    const double spin = flat ? 0 : qDegreesToRadians(scene.view.cscan_x_rot);
    const double elevation = qDegreesToRadians(flat ? 90 : -scene.view.cscan_y_rot);

    // Spins about the vertical axis, then tilts. Only the position in the picture is multiplied by
    // `scale`; depth stays in units of the map's longer side, which keeps the slack in `drawLines`
    // independent of zoom. At an elevation of 90 degrees height no longer moves a point but still
    // brings it nearer.
    const auto seen = [&](double x, double y, double z) {
        const double right = x * std::cos(spin) - y * std::sin(spin), away = x * std::sin(spin) + y * std::cos(spin);
        const double up = away * std::sin(elevation) + z * std::cos(elevation);
        return Vertex{static_cast<float>(right * scale), static_cast<float>(-up * scale),
                      static_cast<float>(away * std::cos(elevation) - z * std::sin(elevation)), 0, 0};
    };
    perAge = seen(scene.plot_left_right ? length : -length, 0, 0);
    perAcross = seen(0, scene.plot_reverse_coils ? -width : width, 0);
    perValue = seen(0, 0, relief);
    // Flaws mostly point upwards, so the surface lies below the middle. Each of two fingers pans by half.
    centre = {static_cast<float>(scene.size.width() / 2.0 + scene.view.cscan_x_trans / 2),
              static_cast<float>(scene.size.height() * (flat ? 0.48 : 0.56) - scene.view.cscan_y_trans / 2)};
}

// The projection is linear, without perspective, so a point is the centre plus a multiple of each
// vector. The limited height is also what gets coloured. Written this way round, the limits turn a
// value that is not a number into -1, where `std::clamp` would let it through.
Vertex DirectCscan::project(float age, float across, float value) const
{
    const float height = std::min(1.0f, std::max(-1.0f, value));
    Vertex vertex = centre + perAge * (age - 0.5f) + perAcross * (across - 0.5f) + perValue * height;
    vertex.value = height;
    return vertex;
}

void DirectCscan::buildSheet(Sheet& sheet, const RingView<float>& scans, Base::Section coils, float firstAcross,
                             float lastAcross)
{
    // Two rows and two columns are the least that make a cell, and the steps below divide by `rows
    // - 1` and `columns - 1`. Otherwise the sheet is left with no rows, and the loops over it do
    // nothing.
    const bool drawable = scans && scans.length >= 2 && coils.size() >= 2;
    // A picture 900 pixels wide allows 300 rows and 112 columns, but there are never more than
    // there are scans or coils.
    sheet.rows = drawable ? std::min(scans.length, std::max(coarsestGrid, picture.width() / pixelsPerRow)) : 0;
    sheet.columns = drawable ? std::min(coils.size(), std::max(coarsestGrid, picture.width() / pixelsPerColumn)) : 0;
    sheet.vertices.resize(static_cast<std::size_t>(sheet.rows) * sheet.columns);
    if (!drawable)
        return;

    const MapLines lines(scans, sheet.rows, &sheet.blocks);
    // Sized before the workers start; each share then has a buffer to itself and writes its own
    // rows of the sheet.
    for (std::vector<float>& values : lineValues)
        values.resize(scans.width);
    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        std::vector<float>& values = lineValues[share];
        const Base::Section own = Base::nthThreadSplit(sheet.rows, share);
        for (int row = own.begin; row < own.end; ++row) {
            lines.read(row, values);
            const float age = 1 - static_cast<float>(row) / static_cast<float>(sheet.rows - 1);
            for (int column = 0; column < sheet.columns; ++column) {
                // Multiplies before dividing, so that the columns cover all coils without gaps:
                // with 48 coils in 32 columns, column 0 takes coil 0 and column 1 takes coils 1
                // and 2. As there are at least as many coils as columns, none is left empty.
                const auto coilAt = [&](int edge) {
                    return values.begin() + coils.begin + edge * coils.size() / sheet.columns;
                };
                const float across = std::lerp(firstAcross, lastAcross,
                                               static_cast<float>(column) / static_cast<float>(sheet.columns - 1));
                sheet.at(row, column) =
                    project(age, across, std::accumulate(coilAt(column), coilAt(column + 1), 0.0f, stronger));
            }
        }
    });
    // Has to wait for all rows, since a vertex is lit by its neighbours.
    illuminate(sheet);
}

void DirectCscan::illuminate(Sheet& sheet)
{
    // Slopes that rise away from one corner are bright, and the others in shade.
    constexpr float level = 0.9f, darkest = 0.55f, contrast = 0.03f;
    for (int row = 0; row < sheet.rows; ++row) {
        for (int column = 0; column < sheet.columns; ++column) {
            const float along = sheet.at(std::min(row + 1, sheet.rows - 1), column).value -
                                sheet.at(std::max(row - 1, 0), column).value;
            const float across = sheet.at(row, std::min(column + 1, sheet.columns - 1)).value -
                                 sheet.at(row, std::max(column - 1, 0)).value;
            // Multiplying by the grid's size makes the slope one per whole map, so that the
            // brightness hardly depends on how fine the grid is. Level ground gets 0.9. A rise of
            // 0.02 between the neighbours along 100 rows gives 2, and so 0.96.
            const float slope = along * static_cast<float>(sheet.rows) + across * static_cast<float>(sheet.columns);
            sheet.at(row, column).light = std::clamp(level + slope * contrast, darkest, 1.0f);
        }
    }
}

void DirectCscan::drawLines(DepthCanvas& canvas, const Sheet& sheet, const Scene& scene, const ColorScale& colors) const
{
    constexpr float slack = 0.015f;
    constexpr unsigned faint = 50, scanLineOpacity = 70;
    const bool wires = scene.mode != CscanDisplayMode::Normal;
    const auto stroke = [&](Pixel& pixel, float value, bool hidden) {
        const Pixel color = !wires                                            ? 0
                            : scene.mode == CscanDisplayMode::ShadedWireframe ? colors(value)
                                                                              : scene.lineColor.argb();
        if (!hidden)
            pixel = wires ? color : blend(pixel, color, scanLineOpacity);
        else if (scene.show_hidden)
            pixel = blend(pixel, color, faint);
    };
    // Rounds up, so the stride is at least 1 for a sheet that has rows, and no more than `most`
    // lines result: 100 rows at 32 lines give a stride of 4 and 25 lines.
    const auto every = [](int count, int most) { return (count + most - 1) / most; };
    for (int row = 0; row < sheet.rows; row += every(sheet.rows, wires ? wireLines : scanLines))
        for (int column = 1; column < sheet.columns; ++column)
            canvas.drawLine(sheet.at(row, column - 1), sheet.at(row, column), slack, stroke);
    // The wires along the scans pass through every row, so that they miss no flaw.
    for (int column = 0; wires && column < sheet.columns; ++column)
        for (int row = 1; row < sheet.rows; ++row)
            canvas.drawLine(sheet.at(row - 1, column), sheet.at(row, column), slack, stroke);
}

QPointF DirectCscan::pixel(double age, double across, float value) const
{
    const Vertex vertex = project(static_cast<float>(age), static_cast<float>(across), value);
    return {vertex.x, vertex.y};
}

// Steps out from `edge`, away from `opposite`, further sideways than downwards because labels are
// wider than tall. An edge to the right is left by (24, 4), one at the bottom by (0, 14). Where
// both points coincide the step goes down.
QPointF DirectCscan::beyond(QPointF edge, QPointF opposite) const
{
    const QLineF outwards(opposite, edge);
    const QPointF direction = outwards.length() > 0 ? (edge - opposite) / outwards.length() : QPointF(0, 1);
    return edge + QPointF(direction.x() * 24, direction.y() * 14 + 4 * std::abs(direction.x()));
}

QPointF DirectCscan::getAxTickPoint(double age) const
{
    // The sliver, if drawn, forms the outer edge on its side. Of the two edges the one lower in
    // the picture faces the viewer.
    const QPointF first = pixel(age, 0), last = pixel(age, sheets[1].rows > 0 ? sliverEnd : 1);
    return first.y() >= last.y() ? beyond(first, last) : beyond(last, first);
}

QPointF DirectCscan::getTransTickPoint(double across) const
{
    const QPointF newest = pixel(0, across), oldest = pixel(1, across);
    // Half a pixel of tolerance keeps the labels at the newest end when both edges are level,
    // whatever the rounding.
    return newest.y() + 0.5 >= oldest.y() ? beyond(newest, oldest) : beyond(oldest, newest);
}
