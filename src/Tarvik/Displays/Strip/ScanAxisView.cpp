/*
 * Turns drags and pinches along the scans into moves of the cursor or the measurement box and into
 * changes of the window's length. `fingerDown` notes the end offset at the press, and
 * `fingerMoved` decides between a pinch, a drag of a sweep and a plain drag. The distances are
 * measured in ages through `axes` and turned into scans by `num_scans`, which a derived view must
 * set in each frame.
 */
#include "Tarvik/Displays/Strip/ScanAxisView.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"

bool ScanAxisView::sweepStrip() const
{
    return controller.IsSweepDisplay();
}

ScanAxes ScanAxisView::axes() const
{
    // A sweep is laid out like a wide view whatever its shape, and its direction follows the coils
    // instead of the plot option.
    if (sweepStrip())
        return {size(), true, !options.plotCoilsReversed(technique.Probe())};
    return {size(), width() >= height(), options.PlotLeftToRight()};
}

int ScanAxisView::getEndOffset() const
{
    return state.PerformingMeasurements() ? data.measurer().AxialMeasEndOffset()
                                          : data.cursor().GetAxialCursorEndOffset(state.IsAcquiring());
}

void ScanAxisView::setEndOffset(int endOffset)
{
    if (state.PerformingMeasurements())
        data.measurer().setAxialMeasEndOffset(endOffset);
    else
        data.cursor().SetAxialCursorEndOffset(endOffset);
}

int ScanAxisView::cursorLoc(QPointF to, QPointF from, int endOffset) const
{
    // A drag over a quarter of the view with 400 scans on show moves by 100 scans. The inner
    // maximum keeps the clamp's bounds in order when there are no slices.
    const double scans = (axes().position(to).age - axes().position(from).age) * num_scans;
    return std::clamp(Base::roundTo(endOffset + scans), 0, std::max(0, data.AvailableSlices() - 1));
}

bool ScanAxisView::fingerDown(Finger&)
{
    press_ax_end_offset = getEndOffset();
    return data.AvailableSlices() > 0;
}

void ScanAxisView::fingerUp(bool)
{
    // The fingers that stay down start afresh from here, so that a pinch which ends in a drag does
    // not make the cursor jump.
    pointers.reanchor();
    press_ax_end_offset = getEndOffset();
}

void ScanAxisView::fingerMoved(Finger& finger)
{
    if (data.AvailableSlices() == 0 || controller.IsContinuousLiss())
        return;
    if (const Finger* const other = pointers.otherThan(finger)) {
        const auto spread = [&](QPointF at) {
            return std::abs(axes().position(at).age - axes().position(other->anchor).age);
        };
        // A pinch too small to change anything adds up.
        if (spread(finger.anchor) == 0 || spread(finger.at) == 0 ||
            scaleWindow(spread(finger.at) / spread(finger.anchor)))
            finger.anchor = finger.at;
        return;
    }
    // While acquiring, only a sweep can be dragged.
    if (pointers.count() != 1 || (state.IsAcquiring() && !sweepStrip()))
        return;

    if (sweepStrip() && !state.PerformingMeasurements()) {
        // `dragSweep` takes the distance since the last move, so the anchor must follow at once.
        // The plain drag below instead counts from the press, which keeps the rounding of small
        // moves from piling up.
        dragSweep(finger.at.x() - finger.anchor.x());
        finger.anchor = finger.at;
        return;
    }
    const int before = getEndOffset();
    setEndOffset(cursorLoc(finger.at, finger.anchor, press_ax_end_offset));
    // At either end of the buffer the drag starts anew, so that turning back moves the cursor at once.
    if (const int now = getEndOffset(); now != before || now == 0 || now == data.AvailableSlices() - 1) {
        finger.anchor = finger.at;
        press_ax_end_offset = now;
    }
}

bool ScanAxisView::scaleWindow(double ratio)
{
    // There is no window to scale here. True lets the anchor follow the fingers, so that no spread
    // gathers.
    if (sweepStrip() || technique.IsSweptFrequency())
        return true;
    return state.PerformingMeasurements() ? controller.ScaleMeasBufferAxAmount(static_cast<float>(ratio))
                                          : controller.ScaleLissBufferAmount(static_cast<float>(ratio));
}

void ScanAxisView::dragSweep(double pixels)
{
    DataCursor& cursor = data.cursor();
    if (state.ConfiguringTrigOffset()) {
        // A drag across the full width is 100 percent: 40 pixels to the right in a view 400 wide
        // give -10, or 10 with the coils reversed.
        const int percentPerWidth = options.plotCoilsReversed(technique.Probe()) ? 100 : -100;
        controller.IncDecTrigOffset(Base::truncateTo(percentPerWidth * pixels / width()));
    } else if (!state.IsAcquiring()) {
        // One pixel is one scan, whatever the width of the view.
        const int scans = Base::roundTo(options.PlotLeftToRight() ? pixels : -pixels);
        cursor.set2dCursor(cursor.AxialCursorEndScanOffset() + scans, cursor.TransCursorPctOffset());
    }
}
