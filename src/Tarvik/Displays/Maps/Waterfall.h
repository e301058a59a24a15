#pragma once

#include "Tarvik/Displays/Maps/MapView.h"
#include "Tarvik/Displays/Render/MapLines.h"
#include "Tarvik/Displays/Views/AlarmBox.h"
#include "Tarvik/Displays/Views/ScanAxes.h"
#include "Tarvik/Displays/Views/ScanWindow.h"

#include "Base/ParallelFor.h"

/// A channel's whole buffer as a flat map of colours, with the cursor, the measurement box and the coil masks on it.
class Waterfall : public MapView {
public:
    /// A sliver is the thin band of a weld probe's cross coils. Measurements are made on the primary waterfall.
    Waterfall(QWidget* parent, bool primary, bool sliver)
        : MapView(parent), IsPrimaryWaterfall(primary), IsSliver(sliver)
    {
    }

    void clearAllPointerStuff() override;
    /// Where the measurement box is drawn, in pixels of the map.
    [[nodiscard]] QRectF measurementBox() const { return measbox.Area(); }
    /// The scans of the channel's 2-D buffer that the last frame drew.
    [[nodiscard]] const ScanWindow& shownScans() const { return windows.shown; }

private:
    /// What is drawn over the map.
    struct Overlays {
        QRect lissBox;
        std::optional<ScanAxes::Position> cursor;
        std::optional<ScanAxes::Position> measuredPeak, measuredBase;
        bool crossLine = false;
        bool dots = false;
        bool masks = false;
        std::optional<double> clockShift; ///< The share of a revolution by which a scanner's map is turned.
        QString status;
    };

    void compose() override;
    void drawMap(const RingView<float>& scans);
    [[nodiscard]] bool isTooFast(const RingView<float>& scans, const RingView<std::uint8_t>& tooFasts,
                                 Base::Section line) const;
    void placeCursor();
    void placeMeasurement(const RingLayout& scans);
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] ScanAxes axes() const;

    // WaterfallPaint.cpp
    void paint(QPainter& painter) override;
    void paintMasks(QPainter& painter) const;
    void paintCursor(QPainter& painter, const QColor& color) const;
    void paintClockScale(QPainter& painter) const;

    // WaterfallTouch.cpp
    bool fingerDown(Finger& finger) override;
    void fingerMoved(Finger& finger) override;
    void fingerUp(bool cancelled) override;
    void tapped(QPointF at) override;
    void doubleTapped(QPointF) override;
    bool wheelPinched(double ratio) override { return scaleWindow(ratio); }
    bool scaleWindow(double ratio);
    void dragCursor(Finger& finger);
    void dragMeasurementBox(QPointF to);
    void incrementChan();

    const bool IsPrimaryWaterfall;
    const bool IsSliver;
    PixelBuffer picture;
    std::array<std::vector<float>, Base::WorkerPool::workers> lineValues;
    MapBlocks blocks;
    ScanWindows windows;
    Overlays overlays;
    AlarmBox measbox;

    enum class Dragged { Cursor, MeasurementBox, FirstMask, LastMask } dragged = Dragged::Cursor;
    /// As they were when the measurement box was grabbed.
    struct {
        QPointF centre;
        int endOffset = 0;
        double across = 0;
    } grabbed;
};
