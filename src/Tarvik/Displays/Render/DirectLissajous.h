#pragma once

#include "CoreTarvik/Data/Measure/SignalSearch.h"
#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "Tarvik/Displays/Render/PixelBuffer.h"
#include "Tarvik/Displays/Render/StripColumn.h"
#include "Tarvik/Displays/Views/ScanAxes.h"

#include <QPolygonF>

#include <memory>

class DenseTrace;

/// Where display values lie on an impedance plane.
struct PlaneMapping {
    QPointF origin;
    double scale = 1; ///< Pixels for 1.0, which is ten divisions.

    [[nodiscard]] QPointF pixel(PlanePoint point) const { return origin + QPointF(point.h, -point.v) * scale; }
    [[nodiscard]] QPointF pixelOfDivisions(double x, double y) const { return origin + QPointF(x, -y) * scale / 10; }
    [[nodiscard]] QPointF divisions(QPointF pixel) const
    {
        return QPointF(pixel.x() - origin.x(), origin.y() - pixel.y()) * 10 / scale;
    }
    bool operator==(const PlaneMapping&) const = default;
};

/// Where display values lie across a strip chart: counted from its top, or from the right of a tall one.
struct StripMapping {
    ScanAxes axes;
    double origin = 0;
    double scale = 1;

    [[nodiscard]] double depth(double value) const { return origin - value * scale; }
    [[nodiscard]] QPointF pixel(double age, double value) const
    {
        const QPointF onAxis = axes.pixel({age, 0});
        return axes.wide ? QPointF(onAxis.x(), depth(value))
                         : QPointF(axes.size.width() - 1 - depth(value), onAxis.y());
    }
};

/// What lies behind a trace.
struct Backdrop {
    struct Reference {
        QPointF at;
        QString label;
        bool operator==(const Reference&) const = default;
    };

    QSize size;
    Rgb background, gridColor, curveColor, referenceColor, underlayColor, underlayNullColor;
    GridType grid = GridType::Off;
    double division = 0; ///< Pixels from one grid line to the next, centred on the picture.
    std::vector<QPolygonF> curves;
    std::vector<Reference> references;
    /// Pairs of display values, which need last only until `createGrid` returns.
    const float* underlay = nullptr;
    int underlayPoints = 0;
    PlaneMapping underlayMapping;
    double underlayMarker = 0;

    bool operator==(const Backdrop&) const = default;
};

/// Draws traces over a backdrop that it keeps. They accumulate until the picture is cleared.
class DirectLissajous {
public:
    DirectLissajous();
    ~DirectLissajous();
    Q_DISABLE_COPY_MOVE(DirectLissajous)

    /// Clears the picture, unless the backdrop is as before and `afresh` is false.
    void createGrid(const Backdrop& wanted, bool afresh = false);
    void clear();
    void setColors(Rgb trace, Rgb saturation)
    {
        traceColor = trace;
        saturationColor = saturation;
    }

    /// An impedance plane: a trace for each coil or, `acrossCoils`, for each scan.
    void drawData(const SearchArea& area, const PlaneMapping& mapping, bool acrossCoils);
    /// The same, in place of all that was drawn on the backdrop before. A dense trace costs what has changed since the
    /// last frame.
    void drawWindow(const SearchArea& area, const PlaneMapping& mapping, bool acrossCoils);
    /// A strip chart, or one sweep of it. Where several scans fall on a pixel it draws the run from the least of
    /// `lower` to the greatest of `upper`, and covers the backdrop.
    void drawStrip(const RingView<float>& upper, const RingView<float>& lower, int coil, const StripMapping& mapping);
    void drawSweep(const RingView<float>& values, int coil, const StripMapping& mapping);

    [[nodiscard]] const QImage& image() const { return picture.image(); }
    /// What `drawWindow` keeps from frame to frame; none before its first dense window.
    [[nodiscard]] const DenseTrace* keptTrace() const { return kept.get(); }

private:
    void drawGridLines(QPainter& painter) const;
    void drawCalibration(QPainter& painter) const;
    void drawUnderlay();
    /// The steps of a trace between `scans` that begin or end outside the picture.
    void drawExcursions(const PreparedWindow& window, int coil, const PlaneMapping& mapping, Base::Section scans);

    Backdrop shown;
    PixelBuffer backdrop;
    PixelBuffer picture;
    Rgb traceColor, saturationColor;
    std::unique_ptr<DenseTrace> kept; ///< made for the first dense window
    /// A strip's ranges, from one frame to the next: the upper and, apart from it, the lower envelope.
    ScanBlocks<ValueRange> upperBlocks, lowerBlocks;
};
