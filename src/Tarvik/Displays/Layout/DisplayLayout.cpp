/*
 * Turns a grid of rows and columns, and the places that views take on it, into pixel rectangles.
 * The constructor, resize, add and insertBand set up the grid; arrange then computes the
 * rectangles for one area. It works on a copy of the row heights, so the same layout can be
 * arranged again for another size.
 */
#include "Tarvik/Displays/Layout/DisplayLayout.h"

#include <algorithm>
#include <cmath>

namespace {

/// Where each row or column begins, and where the last one ends.
template <std::size_t Count>
std::array<int, Count + 1> edgesOf(const std::array<GridLength, Count>& lengths, int room)
{
    GridLength total;
    for (const GridLength& length : lengths)
        total = {total.pixels + length.pixels, total.stars + length.stars};
    const double perStar = total.stars > 0 ? std::max(0.0, room - total.pixels) / total.stars : 0;

    std::array<int, Count + 1> edges{};
    // The running position is rounded, not the single lengths, so rounding errors don't add up. In
    // 1000 pixels the base columns leave 998 for 4 stars, 249.5 each, and the edges are 0, 250,
    // 251, 500, 501 and 1000.
    double position = 0;
    for (std::size_t index = 0; index < Count; ++index) {
        position += lengths[index].pixels + lengths[index].stars * perStar;
        edges[index + 1] = static_cast<int>(std::lround(position));
    }
    return edges;
}

} // namespace

DisplayLayout::DisplayLayout(std::initializer_list<Size> sizes, std::initializer_list<Place> places) : places(places)
{
    for (const Size& size : sizes)
        resize(size);
}

void DisplayLayout::resize(const Size& size)
{
    (size.ofRow ? heights[size.index] : widths[size.index]) = size.length;
}

void DisplayLayout::add(const Place& place)
{
    std::erase_if(places, [&](const Place& other) { return other.view == place.view; });
    places.push_back(place);
}

void DisplayLayout::insertBand(View view, int row, GridLength height)
{
    const auto lastRow = [](const Place& place) { return place.row + place.rowSpan - 1; };
    const auto blocks = [&](const Place& place) {
        return place.row == row || (place.row < row && lastRow(place) > row);
    };
    if (std::ranges::any_of(places, blocks))
        row += 3;
    // A view in rows 1 to 3 gives way to a band in row 3 by ending in row 1: it loses the band's
    // row and the line above it.
    for (Place& place : places) {
        if (lastRow(place) == row)
            place.rowSpan -= 2;
    }
    heights[row] = height;
    add({view, row, 0, 1, columnCount});
}

bool DisplayLayout::shows(View view) const
{
    return std::ranges::find(places, view, &Place::view) != places.end();
}

std::map<View, QRect> DisplayLayout::arrange(QSize area, int headerHeight) const
{
    std::array rows = heights;
    rows[0] = px(headerHeight);
    const auto xs = edgesOf(widths, area.width());
    const auto ys = edgesOf(rows, area.height());

    std::map<View, QRect> areas;
    for (const Place& place : places) {
        // QRect counts its second corner as part of the rectangle, hence the - 1.
        areas[place.view] = QRect(QPoint(xs[place.column], ys[place.row]),
                                  QPoint(xs[place.column + place.columnSpan] - 1, ys[place.row + place.rowSpan] - 1));
    }
    return areas;
}
