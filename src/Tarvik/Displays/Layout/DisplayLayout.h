#pragma once

#include <QRect>

#include <array>
#include <map>
#include <vector>

/// What can have a place in the display area. The views are drawn in this order: the curve display marks what the
/// first impedance plane has just read out.
enum class View {
    Cscan1,
    Cscan2,
    Liss1,
    Liss2,
    Liss3,
    Waterfall1,
    Waterfall2,
    Curve,
    BarChart1,
    BarChart2,
    Strip1,
    Strip2,
    Ruler,
    MeasurementDetails,
    // These two are the page's own.
    Setter,
    ProbeInfo,
};

/// The size of a row or a column: so many pixels, or a share of what the others leave.
struct GridLength {
    double pixels = 0;
    double stars = 0;
};

constexpr GridLength px(double pixels)
{
    return {pixels, 0};
}

constexpr GridLength star(double stars)
{
    return {0, stars};
}

/// One arrangement of the display area, on a grid whose even columns and odd rows hold views. The others are the lines
/// between them, and row 0 is the header.
class DisplayLayout {
public:
    static constexpr int columnCount = 5;
    static constexpr int rowCount = 8;

    struct Size {
        bool ofRow;
        int index;
        GridLength length;
    };
    struct Place {
        View view;
        int row, column, rowSpan, columnSpan;
    };

    DisplayLayout() = default;
    /// `sizes` are those that differ from the base sizes.
    DisplayLayout(std::initializer_list<Size> sizes, std::initializer_list<Place> places);

    void resize(const Size& size);
    /// A view that has a place already moves.
    void add(const Place& place);
    /// Clears row 3 or 4 for a view of the full width: the views that end in that row now end above it. Where a view
    /// runs on through the row, the band goes below all views.
    void insertBand(View view, int row, GridLength height);

    [[nodiscard]] bool shows(View view) const;
    [[nodiscard]] std::map<View, QRect> arrange(QSize area, int headerHeight) const;

private:
    std::array<GridLength, columnCount> widths{star(1), px(1), star(1), px(1), star(2)};
    std::array<GridLength, rowCount> heights{px(0), star(2), px(1), star(1), px(1), star(1), px(0), px(0)};
    std::vector<Place> places;
};
