#pragma once

#include "Tarvik/Displays/Render/DirectLissajous.h"
#include "Tarvik/Displays/Strip/ScanAxisView.h"
#include "Tarvik/Displays/Views/AlarmBox.h"
#include "Tarvik/Displays/Views/ScanWindow.h"

/// A channel's vertical component against the scans, or against the angle around a hole.
class StripChart : public ScanAxisView {
public:
    /// The primary strip shows the first of a weld probe's cross coils, and in review it alone sweeps.
    StripChart(QWidget* parent, bool primary) : ScanAxisView(parent), IsPrimaryStrip(primary) {}

private:
    [[nodiscard]] bool sweepStrip() const override;

    void compose() override;
    void composeSweep(const RingView<float>& values);
    void composeScans(RingView<float> upper, RingView<float> lower);
    [[nodiscard]] ScanWindows chooseWindows(const RingLayout& buffer) const;
    void scaleToSweptFrequencies(const RingView<float>& maxima, const RingView<float>& minima);
    void placeCursors(const RingLayout& buffer, const ScanWindows& windows);
    [[nodiscard]] QString labelText() const;
    void paint(QPainter& painter) override;
    void paintClockScale(QPainter& painter) const;

    void tapped(QPointF at) override;
    void doubleTapped(QPointF at) override;
    void moveCursorTo(QPointF at);

    const bool IsPrimaryStrip;
    DirectLissajous direct_strip;
    StripMapping mapping;
    bool sweeping = false;
    QRect liss_box;
    QVarLengthArray<double, 2> cursorAges;
    double endOffsetAge = 0;
    std::optional<AlarmBox> alarm_box;
    QString status;

    bool clicked_on_liss_rect = false;
    int maybe_undo_ax_offset = 0;
};
