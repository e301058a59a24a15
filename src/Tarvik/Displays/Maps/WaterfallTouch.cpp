/*
 * Turns touches on the map into changes of the cursor, the measurement, the masks and the window
 * length. fingerDown decides what a drag will move, fingerMoved passes each motion to the matching
 * handler, and fingerUp drops that choice. Two fingers scale the window instead, even during
 * acquisition, when drags by one finger and single taps do nothing. Pixels become shares of the
 * shown scans through axes(), and shares become scan offsets through windows.shown.
 */
#include "Tarvik/Displays/Maps/Waterfall.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"

namespace {

constexpr double cursorReach = 16, maskReach = 15; // pixels

} // namespace

bool Waterfall::fingerDown(Finger& finger)
{
    dragged = Dragged::Cursor;
    const ScanAxes layout = axes();
    // These touches stay with the cursor. Its dots are tested before the box and the masks, so it
    // can still be grabbed where they overlap.
    if (pointers.count() > 1 || state.IsAcquiring() ||
        (overlays.dots && QLineF(finger.at, layout.pixel(*overlays.cursor)).length() <= cursorReach))
        return true;

    const auto isNear = [&](double edge) {
        // Compares in pixels, so the reach is the same on a map of any size: 0.28 against an edge
        // at 0.25 on 400 pixels is 12 pixels away and counts as near.
        return std::abs(layout.position(finger.at).across - edge) * layout.acrossPixels() <= maskReach;
    };
    if (overlays.measuredPeak && measbox.testDrag(finger.at) != AlarmOverlay::None) {
        dragged = Dragged::MeasurementBox;
        // The drag is later applied as a whole to these starting values, so rounding to scans does
        // not build up from one motion to the next.
        grabbed = {measbox.Area().center(), data.measurer().AxialMeasEndOffset(), data.measurer().TransMeasPctOffset()};
    } else if (overlays.masks && state.ActivePanel() == PanelFunction::ProbeInfo) {
        if (isNear(data.cursor().PreTransArrayHideyPct()))
            dragged = Dragged::FirstMask;
        else if (isNear(data.cursor().PostTransArrayHideyPct()))
            dragged = Dragged::LastMask;
    }
    return true;
}

void Waterfall::fingerMoved(Finger& finger)
{
    if (const Finger* const other = pointers.otherThan(finger)) {
        // Both distances run to the other finger's anchor, so going from 100 to 120 pixels gives a
        // ratio of 1.2. The anchor follows only when the window changed; a pinch too small to
        // count is kept and adds to the next.
        const double before = QLineF(finger.anchor, other->anchor).length(),
                     now = QLineF(finger.at, other->anchor).length();
        if (before > 0 && now > 0 && scaleWindow(now / before))
            finger.anchor = finger.at;
        return;
    }
    if (state.IsAcquiring() || data.AvailableScans() == 0)
        return;
    switch (dragged) {
    case Dragged::Cursor: return dragCursor(finger);
    case Dragged::MeasurementBox: return dragMeasurementBox(finger.at);
    case Dragged::FirstMask: return controller.SetPreTransArrayHideyPct(axes().position(finger.at).across);
    case Dragged::LastMask: return controller.SetPostTransArrayHideyPct(axes().position(finger.at).across);
    }
}

bool Waterfall::scaleWindow(double ratio)
{
    const bool changed = controller.ScaleLissBufferAmount(static_cast<float>(ratio));
    if (changed && state.PerformingMeasurements())
        options.setZoomed(true);
    return changed;
}

void Waterfall::dragCursor(Finger& finger)
{
    DataCursor& cursor = data.cursor();
    const ScanAxes::Position from = axes().position(finger.anchor), to = axes().position(finger.at);
    // With 200 scans shown, a motion of 0.002 is 0.4 scans and rounds to none. The anchor then
    // keeps its age, and once the motion reaches 0.004 the 0.8 scans move the cursor by one.
    const int scans = Base::roundTo((to.age - from.age) * windows.shown.length);
    cursor.set2dCursor(cursor.AxialCursorEndScanOffset() + scans,
                       cursor.TransCursorPctOffset() + to.across - from.across);
    // Motion of less than a scan adds up.
    finger.anchor = axes().pixel({scans != 0 ? to.age : from.age, to.across});
}

void Waterfall::dragMeasurementBox(QPointF to)
{
    const std::optional<QRectF> box = measbox.handleDrag(to, {2, 2});
    const int drag = measbox.DragType();
    if (!box || drag == AlarmOverlay::Ignore)
        return;
    Measurer& measurer = data.measurer();
    const ScanAxes layout = axes();
    const ScanAxes::Position from = layout.position(grabbed.centre), centre = layout.position(box->center());
    // Scans run along a wide map and up a tall one.
    const int sideEdges = AlarmBox::LeftEdge | AlarmBox::RightEdge, endEdges = AlarmBox::TopEdge | AlarmBox::BottomEdge;
    const int alongEdges = layout.wide ? sideEdges : endEdges, acrossEdges = layout.wide ? endEdges : sideEdges;
    const double along = layout.wide ? box->width() : box->height(),
                 across = layout.wide ? box->height() : box->width();
    // The pixels and the scans both span one gap fewer than their count. A box of 50 pixels on a
    // map 501 pixels long with 101 scans covers 10 gaps, hence 11 scans.
    const int gaps = windows.shown.length - 1;
    if (drag & alongEdges)
        measurer.setAxialMeasScans(Base::roundTo(along / (layout.alongPixels() - 1) * gaps) + 1);
    if (drag & acrossEdges && !IsSliver)
        measurer.setTransMeasPctHt(across / (layout.acrossPixels() - 1));
    // Pulling one edge also shifts the centre of the box, so a change of size has to update the
    // offset as well. The sliver changes only the values along the scans.
    if (drag & (AlarmOverlay::Position | alongEdges))
        measurer.setAxialMeasEndOffset(grabbed.endOffset + Base::roundTo((centre.age - from.age) * gaps));
    if (drag & (AlarmOverlay::Position | acrossEdges) && !IsSliver)
        measurer.setTransMeasPctOffset(grabbed.across + centre.across - from.across);
}

void Waterfall::fingerUp(bool)
{
    pointers.reanchor();
    measbox.clearDrag();
    dragged = Dragged::Cursor;
    update();
}

void Waterfall::clearAllPointerStuff()
{
    MapView::clearAllPointerStuff();
    measbox.clearDrag();
}

void Waterfall::tapped(QPointF at)
{
    if (state.IsAcquiring() || data.AvailableSlices() == 0)
        return;
    const ScanAxes::Position position = axes().position(at);
    // Age 0 is the newest shown scan and 1 the oldest: with an offset of 40 and 101 scans shown, a
    // tap at 0.5 selects offset 90.
    const int endOffset = windows.shown.offset + Base::roundTo(position.age * (windows.shown.length - 1));
    if (!state.PerformingMeasurements()) {
        // A scanner's map is centred on the cursor.
        const double across = data.cursor().TransCursorPctOffset();
        const double moved = overlays.cursor && overlays.crossLine ? position.across - overlays.cursor->across : 0;
        data.cursor().set2dCursor(endOffset, across + moved);
    } else if (IsPrimaryWaterfall) {
        Measurer& measurer = data.measurer();
        measurer.setAxialMeasEndOffset(endOffset);
        // The tap is taken relative to the centre of the box and added to the present offset,
        // since a share of a centred map is not itself a coil position.
        if (!IsSliver)
            measurer.setTransMeasPctOffset(measurer.TransMeasPctOffset() + position.across -
                                           axes().position(measbox.Area().center()).across);
    } else {
        incrementChan();
    }
    controller.Refresh();
}

void Waterfall::doubleTapped(QPointF)
{
    if (!state.IsAcquiring() || data.AvailableSlices() == 0)
        return;
    options.setZoomed(!options.Zoomed());
    controller.Refresh();
}

// Steps to the next channel, wraps at the end and passes over the head channel. With four channels
// and head channel 2, channel 1 goes to 3 and channel 3 to 0. A single channel stays at 0.
void Waterfall::incrementChan()
{
    const int channels = std::max(1, data.NumChans());
    const int next = (Channel() + 1) % channels;
    setChannel(next == state.HeadChan() ? (next + 1) % channels : next);
}
