/*
 * Keeps what compose works out for paint: the rendered scene, the cursor points, the tick labels
 * and the status text. A change in the data therefore shows after the next compose, not by
 * painting alone. The gestures alter the angle, position and zoom of the surface.
 */
#pragma once

#include "CoreTarvik/Data/Measure/Measurement.h"
#include "Tarvik/Displays/Maps/MapView.h"
#include "Tarvik/Displays/Render/DirectCscan.h"
#include "Tarvik/Displays/Views/ScanWindow.h"

/// A channel's scans around the cursor as a surface, which one finger turns and two pan and zoom.
class Cscan : public MapView {
public:
    using MapView::MapView;

    // Channel() can differ from the number passed in: a cross-coil channel of a weld probe gives
    // way to its array channel, beside which it appears as the sliver.
    void setChannel(int channel) override { MapView::setChannel(arrayChannelOf(channel, technique)); }

private:
    struct Tick {
        QPointF at;
        QString label;
    };

    void compose() override;
    [[nodiscard]] RingView<float> sliverBeside(const RingLayout& buffer, const ScanWindow& shown) const;
    void placeCursors(const DirectCscan::Scene& scene, int cursorScan, const Measurement* measured);
    void labelCoils(const DirectCscan::Scene& scene, std::optional<double> plotWidth);
    void labelScans(const ScanWindow& shown);
    [[nodiscard]] QString statusText(bool measuring) const;
    void paint(QPainter& painter) override;

    bool fingerDown(Finger& finger) override;
    void fingerMoved(Finger& finger) override;
    void doubleTapped(QPointF) override;
    bool wheelPinched(double ratio) override;
    [[nodiscard]] bool rightDragPans() const override { return true; }

    DirectCscan renderer;
    // Either the measured maximum and minimum, or the one cursor.
    QVarLengthArray<QPointF, 2> cursors;
    // Up to five labels along the coils and five along the scans.
    QVarLengthArray<Tick, 10> ticks;
    QString status;
};
