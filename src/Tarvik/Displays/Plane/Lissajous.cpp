/*
 * Draws the signal of one channel as a trace on the impedance plane, with its alarm, cursor,
 * measurement and texts. compose does the work for a frame: it refreshes the grid, lets
 * chooseWindow pick scans and coils, hands them to direct_liss, and stores the markers, alarm
 * shapes and texts that paint then only draws. When newScans holds a count, just those scans are
 * added to the picture; otherwise the whole window is drawn. The trace, null point, markers and
 * alarm share mapping(), so they move together with the origin.
 */
#include "Tarvik/Displays/Plane/Lissajous.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Displays/Plane/CalibrationBackdrop.h"
#include "Tarvik/Displays/Plane/PlaneReading.h"
#include "Tarvik/Displays/Views/ScanWindow.h"

#include <QPainter>

namespace {

constexpr int largePlane = 300; // pixels high
constexpr int nullArm = 10;     // pixels

} // namespace

void Lissajous::setChannel(int channel)
{
    // Compared before the base class takes the new channel, since afterwards the two would be
    // equal and the old trace would stay on the grid.
    if (channel != Channel())
        forceGridRedraw();
    LiveView::setChannel(channel);
}

bool Lissajous::IsWeldKellChan() const
{
    return isOneOf(data.ChanType(Channel()), ChanType::KellAxial, ChanType::KellTrans, ChanType::KellMerge);
}

// On these weld channels the primary plane is tied to the first coil and the other plane to the
// second, whatever the cursor says. Other channels have no fixed coil.
std::optional<int> Lissajous::ownCoil() const
{
    return IsWeldKellChan() ? std::optional(IsPrimaryLiss ? 0 : 1) : std::nullopt;
}

PlaneMapping Lissajous::centred() const
{
    // The shorter side sets the scale, so a plane of 301 by 201 pixels is centred on (150, 100)
    // with a scale of 200. Conductivity goes by the height alone, even when the widget is
    // narrower.
    const int side = technique.IsConductivity() ? height() : std::min(width(), height());
    return {QPointF(width() - 1, height() - 1) / 2, std::max(1.0, side - 1.0)};
}

PlaneMapping Lissajous::mapping() const
{
    const DisplayGeometry& geometry = data.geometry();
    const PlaneMapping plane = centred();
    return {plane.pixelOfDivisions(geometry.getOriginOffsetX(Channel()), geometry.getOriginOffsetY(Channel())),
            plane.scale};
}

QPointF Lissajous::underlayOrigin() const
{
    return centred().pixelOfDivisions(data.UnderlayOffsetX, data.UnderlayOffsetY);
}

void Lissajous::compose()
{
    // The count is taken and cleared here, so the same scans are not added twice; a later frame
    // without new ones draws the whole window.
    const std::optional<int> scans = std::exchange(newScans, std::nullopt);
    // True on a switch in either direction between adding scans and drawing a window, so that
    // neither kind of trace is left under the other.
    const bool leftContinuous = std::exchange(last_was_continuous, scans.has_value()) != scans.has_value();
    direct_liss.createGrid(backdrop(), std::exchange(next_draw_needs_directliss_clear, false) || leftContinuous);

    const Window window = chooseWindow(scans);
    const bool acrossCoils = window.measurement && data.isRotating();
    direct_liss.setColors(traceColor(), colors().SaturationColor);
    if (scans)
        direct_liss.drawData(window.area, mapping(), acrossCoils);
    else
        direct_liss.drawWindow(window.area, mapping(), acrossCoils);

    // Conductivity finds its null point by preparing an empty raw point as the samples are
    // prepared; elsewhere it is simply the origin of the plane.
    nullPoint = mapping().pixel(technique.IsConductivity() ? data.geometry().preparedDp(Channel(), {}) : PlanePoint{});
    placeCursor(window);
    // An accumulating plane is handed only its newest scans, but measures all that it shows.
    status =
        composeStatus(measure(scans && showsLiveMeasurement(window) ? chooseWindow({}) : window), window.measurement);
    scaleText = scaleOrAlarmText();
    const std::optional<int> rpm = state.IsAcquiring() ? state.CurrentRPM() : std::nullopt;
    rpmText = rpm ? QString("RPM: %1").arg(*rpm) : QString();
}

Backdrop Lissajous::backdrop() const
{
    const bool draggingUnderlay = dragged == Dragged::Underlay;
    Backdrop wanted{size(),
                    colors().BackgroundColor,
                    colors().GridColor,
                    colors().CurveColor,
                    colors().ReferenceColor,
                    colors().UnderlayColor,
                    draggingUnderlay ? colors().HighlightColor : colors().UnderlayColor,
                    options.GridType(),
                    centred().scale / 10};
    addConductivityCalibration(wanted, state, Channel(), mapping());
    // Comes after the calibration is added because the curves, when there are any, take the place
    // of the underlay.
    if (data.UnderlayDataEnabled() && wanted.curves.empty()) {
        const std::span<const float> pairs = data.underlayData(Channel());
        wanted.underlay = pairs.data();
        // The underlay is a flat run of two floats per point, so 400 values make 200 points.
        wanted.underlayPoints = static_cast<int>(pairs.size() / 2);
        wanted.underlayMapping = {underlayOrigin(), centred().scale};
        wanted.underlayMarker = height() / (draggingUnderlay ? 25.0 : 35.0);
    }
    return wanted;
}

// Picks the scans and coils to draw and the sample under the cursor. A stored measurement brings
// its own range and reads the channel's 2-D buffer; otherwise the cursor decides. Offsets count
// back from the newest scan, while cursorScan counts forward from the oldest scan of the window.
Lissajous::Window Lissajous::chooseWindow(std::optional<int> scans) const
{
    const bool acquiring = state.IsAcquiring();
    Measurer& measurer = data.measurer();
    const Measurement* const stored = state.PerformingMeasurements() ? measurer.measurement(Channel()) : nullptr;
    PreparedWindow samples = stored ? data.prepared2d(Channel()) : data.prepared(Channel());
    if (!samples || samples.length == 0)
        return {SearchArea({})};

    const int end = stored ? measurer.AxialMeasEndOffset() : data.cursor().GetAxialCursorEndOffset(acquiring);
    // One scan more than the new ones is taken, so that the added stretch starts at the last scan
    // already drawn: 5 new scans ask for 6, and none ask for none.
    const int wanted = stored ? measurer.AxialMeasScans() : scans ? *scans + (*scans > 0) : data.cursor().LissSlices();
    ScanWindow shown = ScanWindow::settled(end, wanted, samples.length, acquiring);

    const bool revolutions = data.isRotating() && !stored && !state.SweptFreqMode() &&
                             !controller.AwaitingLiveCalibration() && (acquiring || controller.IsSweepDisplay());
    if (revolutions) {
        shown = Revolutions(data.InfoChan(), end, acquiring).within(samples);
        // Stretches the window from the last full revolution up to the newest scan. A length of
        // 100 at offset 30 with the end at 10 becomes 120 at offset 10.
        if (acquiring && state.acquireDisplayMode() != AcqDisplayMode::SWEEP && shown.offset > end)
            shown = {shown.length + shown.offset - end, end};
    }
    // Narrows only the layout of the samples; the rest of the prepared window stays as it was.
    static_cast<RingLayout&>(samples) = shown.within(samples);
    // With 100 scans at offset 10, an end of 10 gives index 99, the newest, and an end of 15 gives
    // 94. The clamp keeps the index at 0 or above when the window is empty.
    const int cursorScan = std::clamp(shown.length - 1 - (end - shown.offset), 0, std::max(0, shown.length - 1));

    const int lastCoil = samples.width - 1;
    int coil = stored ? DataCursor::coilAt(measurer.TransMeasPctOffset(), samples.width)
                      : data.cursor().coilAtCursor(samples.width);
    if (const std::optional<int> own = ownCoil())
        coil = std::min(lastCoil, *own);
    else if (stored && lastCoil > 1)
        return {{samples, stored->TransStartCoil.value_or(coil), stored->TransStopCoil.value_or(coil)},
                coil,
                cursorScan,
                false,
                stored};
    return {{samples, coil, coil}, coil, cursorScan, revolutions, stored};
}

// Decides whether the shown samples are measured anew or a stored result is displayed. A stored
// measurement on two coils is also measured anew, while conductivity never is.
bool Lissajous::showsLiveMeasurement(const Window& window) const
{
    if (technique.IsConductivity())
        return false;
    const CalMeasDisplayMode when = options.CalMeasDisplayMode();
    return (window.measurement && window.area.window.width == 2) || state.CalibratingDepthCurves() ||
           (when == CalMeasDisplayMode::Always && !controller.AwaitingLiveCalibration()) ||
           (when == CalMeasDisplayMode::WhileAdjusting && isAdjustable() &&
            (state.AdjustingScale() || state.AdjustingRotation()));
}

// Finds the ends of the signal, stores their markers and returns the text of the reading, empty
// when there is nothing to measure. Order matters: the markers are cleared before the first
// return, so those of an earlier frame do not stay.
QString Lissajous::measure(const Window& window)
{
    const PreparedWindow& samples = window.area.window;
    const bool live = showsLiveMeasurement(window);
    const Measurement* const stored = window.measurement;
    std::optional<SignalEnds> ends;
    // The reading at the cursor is of the point that the ring marks.
    if (live && options.MeasType() == MeasurementType::CursorInfo)
        ends = window.area.empty() ? std::nullopt
                                   : std::optional(SignalEnds{samples.index(window.cursorScan, window.coil)});
    else if (live)
        ends = findSignalEnds(window.area, options.MeasType());
    else if (stored && stored->MaxLoc)
        ends = {*stored->MaxLoc, stored->MinLoc};

    measuredEnds.clear();
    if (!ends)
        return {};
    measuredOpacity = live ? 0.6 : 1;
    // Two markers are stored even if there is no base, which then sits at the origin. paintMarkers
    // relies on this when it joins the first two.
    for (const std::optional<int> entry : {std::optional(ends->peak), ends->base}) {
        const PlanePoint point = entry ? samples.entry(*entry) : PlanePoint{};
        measuredEnds.append(
            markerAt(point, entry && data.alarms().isAlarming(Channel(), point.h, point.v, false), live));
    }
    // The details of a map's measurement have a panel of their own.
    if (!live && samples.width > 2)
        return {};

    const PlaneReading reading =
        live ? PlaneReading::of(ends->difference(samples), data, Channel(), options) : PlaneReading::of(*stored);
    // The controller's values are shared, so only the primary plane writes them, and only when the
    // reading has both.
    if (IsPrimaryLiss && reading.volts && reading.angle) {
        controller.lissvolts = *reading.volts;
        controller.lissangle = *reading.angle;
    }
    return reading.text(options);
}

Lissajous::Marker Lissajous::markerAt(PlanePoint point, bool alarming, bool small) const
{
    constexpr std::array<std::array<int, 4>, 2> sizes{{{6, 8, 10, 12}, {10, 12, 16, 20}}};
    const QPointF at = mapping().pixel(point);
    // A point outside the plane is held at its edge and drawn at the largest size, 20 on a tall
    // plane. An alarm still decides its colour.
    const QPointF inside(std::clamp(at.x(), 0.0, width() - 1.0), std::clamp(at.y(), 0.0, height() - 1.0));
    const bool clipped = inside != at;
    return {inside,
            sizes[height() >= largePlane][clipped    ? 3
                                          : alarming ? 2
                                          : small    ? 0
                                                     : 1],
            alarming  ? colors().AlarmColor
            : clipped ? colors().SaturationColor
                      : colors().CursorColor};
}

void Lissajous::placeCursor(const Window& window)
{
    const PreparedWindow& samples = window.area.window;
    const auto alarms = [&](PlanePoint point) { return data.alarms().isAlarming(Channel(), point.h, point.v); };
    bool alarming = false;
    cursor.reset();
    // Whole revolutions have no single point to mark, so there the cursor stays empty and the
    // alarm is raised by any scan of the coil, up to the first one found.
    if (!window.revolutions) {
        const PlanePoint atCursor = window.area.empty() ? PlanePoint{} : samples.at(window.cursorScan, window.coil);
        alarming = !window.area.empty() && alarms(atCursor);
        cursor = markerAt(atCursor, alarming, false);
    } else if (data.alarms().AlarmState(Channel()) != ChannelSettings::AlarmOff) {
        for (int scan = 0; scan < samples.length && !alarming; ++scan)
            alarming = alarms(samples.at(scan, window.coil));
    }
    placeAlarm(alarming);
}

void Lissajous::placeAlarm(bool alarming)
{
    const auto [area, alarmState, type] = data.alarms().Alarm(Channel());
    const bool on = alarmState != ChannelSettings::AlarmOff;
    const PlaneMapping plane = mapping();
    overlay = !on && !state.AdjustingAlarms()        ? Overlay::None
              : type == ChannelSettings::AlarmSector ? Overlay::Pie
                                                     : Overlay::Box;

    alarm_pie.setAlarmState(alarming, on);
    // Magnitudes are in divisions, ten to the scale: a magnitude of 2 on a scale of 300 is a
    // radius of 60 pixels.
    alarm_pie.setAlarmParams(plane.origin,
                             {area.t1, area.t2, area.mag1 * plane.scale / 10, area.mag2 * plane.scale / 10});

    // The corners are given as top left and bottom right, hence x1 goes with the upper value y2.
    QRectF box(plane.pixelOfDivisions(area.x1, area.y2), plane.pixelOfDivisions(area.x2, area.y1));
    const bool band = type == ChannelSettings::AlarmBand;
    if (band)
        box.adjust(-AlarmBox::bandWidth / 2, 0, AlarmBox::bandWidth / 2, 0);
    alarm_box.setAlarmState(alarming, on);
    alarm_box.place(box, band);
}

void Lissajous::paint(QPainter& painter)
{
    painter.drawImage(0, 0, direct_liss.image());
    const QPoint null = nullPoint.toPoint();
    const QColor nullColor = toColor(dragged == Dragged::Origin ? colors().HighlightColor : colors().NullColor);
    painter.fillRect(null.x() - nullArm, null.y(), 2 * nullArm + 1, 1, nullColor);
    painter.fillRect(null.x(), null.y() - nullArm, 1, 2 * nullArm + 1, nullColor);
    if (overlay == Overlay::Box)
        alarm_box.paint(painter, alarm_box.pen(colors()));

    // Switched on only after the null cross and the box, whose straight lines would blur; the pie
    // and the rings need it.
    painter.setRenderHint(QPainter::Antialiasing);
    if (overlay == Overlay::Pie)
        alarm_pie.paint(painter, alarm_pie.pen(colors()));
    paintMarkers(painter);

    // The areas of these two labels are kept, unlike that of the RPM text.
    statusArea = paintLabel(painter, status, Qt::AlignLeft | Qt::AlignTop);
    scaleTextArea = paintLabel(painter, scaleText, Qt::AlignLeft | Qt::AlignBottom);
    paintLabel(painter, rpmText, Qt::AlignRight | Qt::AlignBottom);
    if (IsPrimaryLiss && adjustsOneOfSeveral())
        paintActiveMarker(painter);
}

void Lissajous::paintMarkers(QPainter& painter) const
{
    const auto ring = [&](const Marker& marker, double opacity) {
        painter.setPen(QPen(toColor(marker.color, opacity), 2));
        // The pen is 2 wide and adds 1 to the radius, so a marker of size 12 has a radius of 5 and
        // covers 12 pixels in all.
        painter.drawEllipse(marker.at, marker.size / 2.0 - 1, marker.size / 2.0 - 1);
    };
    painter.setBrush(Qt::NoBrush);
    if (cursor)
        ring(*cursor, 1);
    if (measuredEnds.isEmpty())
        return;
    painter.setPen(toColor(colors().TextColor, measuredOpacity));
    painter.drawLine(measuredEnds[0].at, measuredEnds[1].at);
    for (const Marker& end : measuredEnds)
        ring(end, measuredOpacity);
}
