#pragma once

#include "Tarvik/Displays/Views/LiveView.h"
#include "Tarvik/Displays/Views/ScanAxes.h"

/// What the strip chart and the ruler share: a drag along the scans moves the cursor, and a pinch sets how many of
/// them the impedance plane shows.
class ScanAxisView : public LiveView {
public:
    using LiveView::LiveView;

protected:
    /// Whether the view shows one revolution of a rotating scanner instead of a run of scans.
    [[nodiscard]] virtual bool sweepStrip() const;
    [[nodiscard]] ScanAxes axes() const;

    /// Of the measurement box while measuring, otherwise of the cursor.
    [[nodiscard]] int getEndOffset() const;
    void setEndOffset(int endOffset);
    /// The end offset that results from a drag which began at `endOffset`.
    [[nodiscard]] int cursorLoc(QPointF to, QPointF from, int endOffset) const;

    bool fingerDown(Finger& finger) override;
    void fingerMoved(Finger& finger) override;
    void fingerUp(bool cancelled) override;
    bool wheelPinched(double ratio) override { return scaleWindow(ratio); }

    int num_scans = 0; ///< on show in the last frame

private:
    bool scaleWindow(double ratio);
    void dragSweep(double pixels);

    int press_ax_end_offset = 0;
};
