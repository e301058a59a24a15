/*
 * Shows one channel's vertical values as a strip, either of a run of scans or of single
 * revolutions as a sweep. `compose` starts each frame from nothing, settles the mapping from
 * values to pixels and goes on to `composeSweep` or `composeScans`, which draw the trace into
 * `direct_strip` and leave the boxes and cursors for `paint` to lay on top. Taps work against that
 * last frame: they read its mapping, its `liss_box` and its cursor age, so these must stay as they
 * were drawn.
 */
#include "Tarvik/Displays/Strip/StripChart.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Displays/Render/StripColumn.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

#include <QPainter>

namespace {

constexpr double lissBoxOpacity = 0.3;

/// Modes whose impedance plane shows a rotating scanner's newest revolutions beside a running strip.
bool followsRevolutions(AcqDisplayMode mode)
{
    using enum AcqDisplayMode;
    return isOneOf(mode, HORZ_STRIP_CSCAN_THREE_LISS, LISS_STRIP, DUAL_LISS_DUAL_STRIP_SAME_FREQ,
                   DUAL_LISS_DUAL_STRIP_DIFF_FREQ);
}

} // namespace

bool StripChart::sweepStrip() const
{
    // Outside acquisition only the primary strip keeps to the sweep, while the other runs over the
    // scans. `axes` and the drags of the base class follow this too.
    return controller.IsSweepDisplay() && (state.IsAcquiring() || IsPrimaryStrip);
}

void StripChart::compose()
{
    // Kept for `paint` and the taps, so that they agree with what this frame drew even if the mode
    // changes in between.
    sweeping = sweepStrip();
    mapping = {axes(), 0, std::min(width(), height()) - 1.0};
    // Needs the axes and the scale set just before. Without an origin offset, zero falls on the
    // middle: pixel 50 of 101.
    mapping.origin =
        (mapping.axes.acrossPixels() - 1) / 2.0 - data.geometry().getOriginOffsetY(Channel()) * mapping.scale / 10;
    direct_strip.createGrid({.size = size(), .background = colors().BackgroundColor});
    direct_strip.clear();
    direct_strip.setColors(traceColor(), colors().SaturationColor);
    // Cleared before the early return below, so that a channel without values shows no box, cursor
    // or alarm of an earlier frame.
    liss_box = {};
    cursorAges.clear();
    alarm_box.reset();
    status = labelText();

    // Swept frequencies have a ring each for maxima and minima. Otherwise the same values serve as
    // upper and lower bound.
    const RingView<float> values =
        state.SweptFreqMode() ? data.sweptFreqMaxima() : data.prepared(Channel(), sweeping).Vert();
    if (!values || values.length == 0)
        return;
    if (sweeping)
        composeSweep(values);
    else
        composeScans(values, state.SweptFreqMode() ? data.sweptFreqMinima() : values);
}

void StripChart::composeSweep(const RingView<float>& values)
{
    const AlarmSetting alarm = data.alarms().Alarm(Channel());
    const bool banded = alarm.state != ChannelSettings::AlarmOff && alarm.type == ChannelSettings::AlarmBand;
    const Revolutions revolutions(data.InfoChan(), getEndOffset(), state.IsAcquiring());
    bool alarming = false;
    for (const RingLayout& revolution : revolutions.each) {
        const RingView<float> sweep{revolution, values.values};
        direct_strip.drawSweep(sweep, 0, mapping);
        // Without an alarm band nothing is tested, and the first alarming slice ends the search
        // for this and the remaining revolutions.
        for (int slice = 0; banded && !alarming && slice < sweep.length; ++slice)
            alarming = data.alarms().isAlarming(Channel(), 0, sweep.at(slice));
    }
    // `cursorLoc` turns drags into scans by this count, so it must be set even when no alarm box
    // follows.
    num_scans = revolutions.within(values).length;
    if (!banded)
        return;
    // The limits are divided by 10 just as the origin offset is, which puts the band on the scale
    // of the trace.
    alarm_box.emplace().place({QPointF(-AlarmBox::bandWidth / 2, mapping.depth(alarm.area.y2 / 10)),
                               QPointF(AlarmBox::bandWidth / 2, mapping.depth(alarm.area.y1 / 10))},
                              true);
    alarm_box->setAlarmState(alarming, true);
}

void StripChart::composeScans(RingView<float> upper, RingView<float> lower)
{
    const RingLayout buffer = upper;
    const ScanWindows windows = chooseWindows(buffer);
    num_scans = windows.shown.length;
    // Must come before the strip is drawn, as it changes the mapping that the strip is drawn with.
    if (state.SweptFreqMode())
        scaleToSweptFrequencies(upper, lower);

    // With two coils each strip has its own: the primary one shows coil 0 and the other coil 1.
    // Any other width follows the cursor.
    const int coil = buffer.width == 2 ? !IsPrimaryStrip : data.cursor().coilAtCursor(buffer.width);
    direct_strip.drawStrip({windows.shown.within(upper), upper.values, upper.changes},
                           {windows.shown.within(lower), lower.values, lower.changes}, coil, mapping);

    if (!state.SweptFreqMode() && !state.IsoTestMode()) {
        // Two pixels as a share of the depth, so that the edges of the box stay clear of the
        // border: with 200 pixels it runs from 0.01 to 0.99.
        const double inset = 2.0 / mapping.axes.acrossPixels();
        liss_box =
            mapping.axes.pixels({windows.lissStart(), inset}, {windows.lissStart() + windows.lissExtent(), 1 - inset});
    }
    if (!state.IsAcquiring())
        placeCursors(buffer, windows);
}

ScanWindows StripChart::chooseWindows(const RingLayout& buffer) const
{
    const bool acquiring = state.IsAcquiring();
    const int end = getEndOffset();
    const int wanted = state.PerformingMeasurements() ? std::max(1, data.measurer().AxialMeasScans())
                       : technique.IsSweptFrequency() || technique.IsIsoTest() ? 1
                                                                               : data.cursor().LissSlices();
    ScanWindow liss = ScanWindow::settled(end, wanted, buffer.length, acquiring);
    // Zoomed in, a scan gets about two pixels, so 800 pixels show 400 scans, but never fewer than
    // the impedance plane does. Otherwise the whole buffer is on show.
    const int shown = options.Zoomed() ? std::max(liss.length, mapping.axes.alongPixels() / 2) : buffer.length;
    if (acquiring && data.isRotating() && followsRevolutions(state.acquireDisplayMode())) {
        const ScanWindow whole = Revolutions(data.InfoChan(), end, acquiring).within(buffer);
        // The box begins at the cursor but has to reach the oldest scan of the revolutions, so the
        // scans newer than them are added. Revolutions of 300 scans at offset 12 give a length of
        // 312 when the cursor is at 0.
        liss.length = whole.length + std::max(0, whole.offset - end);
    }
    return {ScanWindow::around(end, shown, buffer.length, acquiring), liss, end};
}

void StripChart::scaleToSweptFrequencies(const RingView<float>& maxima, const RingView<float>& minima)
{
    constexpr double filled = 0.8, bottomMargin = 5;
    const float top = std::max(0.0f, rangeOf(maxima, 0).greatest), bottom = rangeOf(minima, 0).least;
    // The automatic scale makes the range fill 0.8 of the scale set in `compose`: from -1 to 3 the
    // factor is 0.2. A flat trace at zero would divide by zero, so it takes the fixed scale
    // instead.
    mapping.scale *= state.SweptFreqAutoScale() && top != bottom ? filled / (top - bottom) : state.SweptFreqScale();
    // Uses the scale just set, so the order matters. With 200 pixels and a least value of 0 the
    // origin is at 194, which leaves the margin of 5.
    mapping.origin = mapping.axes.acrossPixels() - 1 - bottomMargin + bottom * mapping.scale;
}

void StripChart::placeCursors(const RingLayout& buffer, const ScanWindows& windows)
{
    endOffsetAge = windows.shown.fractionOf(windows.cursor);
    // Cursors at the extremes need a single coil, since only then is an entry of the ring also the
    // number of a scan.
    const Measurement* const measured = state.PerformingMeasurements() && buffer.width == 1 && !data.isRotating()
                                            ? data.measurer().measurement(Channel())
                                            : nullptr;
    // Unless both extremes are known, the one cursor at the end offset is shown.
    if (!measured || !measured->MaxLoc || !measured->MinLoc) {
        cursorAges.append(endOffsetAge);
        return;
    }
    for (const int entry : {*measured->MaxLoc, *measured->MinLoc})
        cursorAges.append(windows.shown.fractionOf(buffer.length - 1 - buffer.wrapped(entry - buffer.start_loc)));
}

QString StripChart::labelText() const
{
    if (DisplayModes::DetermineAppMode(technique) == AppMode::BUTT_ARRAY)
        return Aapp::Translate("{+} Coil") + (IsPrimaryStrip ? " 1" : " 2");
    const bool named = isMultiChanReviewMode() || (state.IsAcquiring() && !sweeping && !state.SweptFreqMode());
    return named ? shortChanDescription(data, Channel()) : QString();
}

void StripChart::paint(QPainter& painter)
{
    painter.drawImage(0, 0, direct_strip.image());
    if (sweeping) {
        painter.fillRect(0, qRound(mapping.origin), width(), 1, toColor(colors().NullColor, 0.5));
        if (options.GridType() != GridType::Off)
            paintClockScale(painter);
    }
    // Laid over the trace with little opacity, and before the cursors, so that these are not
    // tinted.
    painter.fillRect(liss_box, toColor(colors().LissLengthHighlightColor, lissBoxOpacity));
    for (const double age : cursorAges)
        painter.fillRect(mapping.axes.pixels({age, 0}, {age, 1}), toColor(colors().CursorColor));
    if (alarm_box)
        alarm_box->paint(painter, alarm_box->pen(colors()));
    paintLabel(painter, status, Qt::AlignLeft | Qt::AlignTop);
    if (Channel() == state.HeadChan() && adjustsOneOfSeveral())
        paintActiveMarker(painter);
}

void StripChart::paintClockScale(QPainter& painter) const
{
    for (int degrees = -180; degrees <= 180; degrees += 90) {
        // The revolution is centred on 0 degrees: -90 lies at 0.25 and 180 at the very end. The
        // two ends get a label but no line.
        const QPointF foot = mapping.axes.pixel({0.5 + degrees / 360.0, 0});
        if (std::abs(degrees) < 180)
            painter.fillRect(qRound(foot.x()), 0, 1, height() - 18, toColor(colors().GridColor, 0.6));
        paintTickLabel(painter, foot, ClockString(options.ClockPosition(), degrees), toColor(colors().TextColor));
    }
}

void StripChart::tapped(QPointF at)
{
    if (state.IsAcquiring() || data.AvailableSlices() == 0 || sweeping)
        return;
    clicked_on_liss_rect = liss_box.contains(at.toPoint());
    // The first tap of a double tap moves the cursor before the second arrives. The offset is
    // noted here, ahead of that move, so that `doubleTapped` can take it back.
    maybe_undo_ax_offset = getEndOffset();
    moveCursorTo(at);
}

void StripChart::doubleTapped(QPointF at)
{
    if (data.AvailableSlices() == 0 || sweeping)
        return;
    const bool onLissBox = !state.IsAcquiring() && clicked_on_liss_rect;
    if (onLissBox)
        setEndOffset(maybe_undo_ax_offset);
    // A double tap always zooms in. It zooms out again only on the box or while acquiring;
    // elsewhere in a zoomed strip it acts as another tap.
    if (state.IsAcquiring() || onLissBox || !options.Zoomed())
        options.setZoomed(!options.Zoomed());
    else
        moveCursorTo(at);
    controller.Refresh();
}

void StripChart::moveCursorTo(QPointF at)
{
    // The tap counts as a drag from the drawn cursor to the finger: 0.1 of the view further on,
    // with 400 scans on show, moves it by 40.
    setEndOffset(cursorLoc(at, mapping.axes.pixel({endOffsetAge, 0}), getEndOffset()));
    controller.Refresh();
}
