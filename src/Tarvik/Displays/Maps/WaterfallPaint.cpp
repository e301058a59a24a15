/*
 * Paints a composed frame of the map from the picture and the overlays, and works out no data of
 * its own. The layers go from the bottom up: map, coil masks, window and measurement boxes,
 * cursor, clock scale and status, so a later one covers an earlier one. Positions are shares along
 * and across the scans, which a fresh ScanAxes turns into pixels for either orientation of the
 * map.
 */
#include "Tarvik/Displays/Maps/Waterfall.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

#include <QPainter>

void Waterfall::paint(QPainter& painter)
{
    painter.drawImage(0, 0, picture.image());
    if (overlays.masks)
        paintMasks(painter);

    const bool gray = isGrayScale();
    QColor frame = gray ? Qt::yellow : toColor(colors().CursorColor);
    if (overlays.lissBox.isValid()) {
        painter.setPen(frame);
        // An outline one pixel wide reaches one pixel past its rectangle, so the size is cut by
        // one to keep the right and lower edges inside the widget.
        painter.drawRect((overlays.lissBox & rect()).adjusted(0, 0, -1, -1));
    }
    if (overlays.measuredPeak) {
        const bool grabbedBox = measbox.DragType() != AlarmOverlay::None;
        frame.setAlphaF(IsSliver ? 0.2f : 1);
        measbox.paint(painter, QPen(frame, grabbedBox ? 3 : 2));
    }
    if (overlays.cursor)
        paintCursor(painter, gray ? Qt::yellow : Qt::black);
    // Over the cursor's lines, which would strike through the scale's figures.
    if (overlays.clockShift)
        paintClockScale(painter);
    paintLabel(painter, overlays.status, Qt::AlignLeft | Qt::AlignTop);
}

void Waterfall::paintMasks(QPainter& painter) const
{
    const DataCursor& cursor = data.cursor();
    const ScanAxes layout = axes();
    // Shades the coils before pre and after post, both shares of the width across; 0 and 1 hide
    // nothing.
    const auto cover = [&](double pre, double post, double opacity) {
        if (pre > 0)
            painter.fillRect(layout.pixels({0, 0}, {1, pre}), toColor(colors().BackgroundColor, opacity));
        if (post < 1)
            painter.fillRect(layout.pixels({0, post}, {1, 1}), toColor(colors().BackgroundColor, opacity));
    };
    const double pre = cursor.PreTransArrayHideyPct(), post = cursor.PostTransArrayHideyPct();
    // The masks of the acquisition show only where they hide more than the present ones. They are
    // laid first and fainter, so the coils hidden by both come out darkest.
    if (cursor.AcqTimePreTransArrayHideyPct() > pre || cursor.AcqTimePostTransArrayHideyPct() < post)
        cover(cursor.AcqTimePreTransArrayHideyPct(), cursor.AcqTimePostTransArrayHideyPct(), 0.4);
    cover(pre, post, 0.7);
    if (state.ActivePanel() != PanelFunction::ProbeInfo || state.IsAcquiring())
        return;

    for (const double edge : {pre, post})
        painter.fillRect(layout.pixels({0, edge}, {1, edge}), toColor(colors().CursorColor));
    const double plotWidth = convertFromCm(cursor.plotWidthCm(Channel()), options).value_or(0);
    // Turns a hidden share into a length: a plot 4 units wide with a quarter masked reads 1.
    const auto hidden = [&](double share) {
        return Utilities::format(Aapp::Culture(), "{0:0.##}{1}", plotWidth * share, lengthUnitText(options));
    };
    const Qt::Alignment firstSide = layout.coilsReversed ? Qt::AlignTop : Qt::AlignBottom;
    paintLabel(painter, hidden(pre) + " (" + Aapp::Translate("Module Side") + ")", Qt::AlignHCenter | firstSide);
    // The exclusive or swaps top and bottom, which puts this label opposite the first.
    paintLabel(painter, hidden(1 - post), Qt::AlignHCenter | (firstSide ^ (Qt::AlignTop | Qt::AlignBottom)));
}

void Waterfall::paintCursor(QPainter& painter, const QColor& color) const
{
    const ScanAxes layout = axes();
    const auto cross = [&](ScanAxes::Position at, QRect span) {
        painter.fillRect(layout.pixels({at.age, 0}, {at.age, 1}), color);
        if (overlays.crossLine)
            painter.fillRect(layout.pixels({0, at.across}, {1, at.across}) & span, color);
    };
    // The measured peak takes the place of the data cursor, and its line across is clipped to the
    // measurement box. While measuring without a peak, no cross is drawn.
    if (overlays.measuredPeak)
        cross(*overlays.measuredPeak, measbox.Area().toAlignedRect());
    else if (!state.PerformingMeasurements())
        cross(*overlays.cursor, overlays.lissBox);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5));
    if (overlays.measuredBase)
        painter.drawLine(layout.pixel(*overlays.measuredPeak), layout.pixel(*overlays.measuredBase));
    if (overlays.dots) {
        painter.setOpacity(IsPrimaryWaterfall ? 1 : 0.6);
        for (const double radius : {8, 3})
            painter.drawEllipse(layout.pixel(*overlays.cursor), radius, radius);
        painter.setOpacity(1);
    }
}

void Waterfall::paintClockScale(QPainter& painter) const
{
    constexpr int crowded = 170; // pixels across
    const ScanAxes layout = axes();
    const int step = layout.acrossPixels() < crowded ? 180 : 90;
    // Two revolutions are tried because the shift can push marks off either end. With a shift of
    // 0.25, 0 degrees lands at 0.25 and 180 at -0.25, which is skipped, while -270 lands at 1 and
    // is labelled as 90.
    for (int degrees = -360; degrees <= 360; degrees += step) {
        const double across = 0.5 - degrees / 360.0 - *overlays.clockShift;
        const QString label = ClockString(options.ClockPosition(), degrees > 180    ? degrees - 360
                                                                   : degrees < -180 ? degrees + 360
                                                                                    : degrees);
        if (across < 0 || across > 1 || label.isEmpty())
            continue;
        // Along the right or the lower edge, away from the channel's name.
        const QPointF onScale = layout.pixel({0, across});
        const QPointF at = layout.wide ? QPointF(width(), onScale.y()) : QPointF(onScale.x(), height());
        painter.fillRect(tickLabelArea(at, label), toColor(colors().BackgroundColor, 0.5));
        paintTickLabel(painter, at, label, toColor(colors().TextColor));
    }
}
