/*
 * Draws a channel's scans as a surface with cursors, tick labels and a status text. compose
 * gathers the window, the coil range and the options into one scene, hands it to the renderer, and
 * derives points and labels from that scene; paint then lays them over the finished image. Offsets
 * of scans count back from the newest one, while positions inside the shown window count up from
 * the oldest. Finger moves act on the controller and the options, not on the scene.
 */
#include "Tarvik/Displays/Maps/Cscan.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

#include <QPainter>

namespace {

/// The ends come first: where labels crowd, the later ones give way.
constexpr std::array tickFractions{0.0, 1.0, 0.5, 0.25, 0.75};

QString signedDistance(double distance)
{
    return Utilities::format(Aapp::Culture(), distance < 0 ? "{0:0.##}" : "+{0:0.##}", distance);
}

QString signedAngle(CscanClockDisplayType type, int degrees)
{
    return (type == CscanClockDisplayType::Degrees && degrees > 0 ? "+" : "") + ClockString(type, degrees);
}

} // namespace

void Cscan::compose()
{
    const bool acquiring = state.IsAcquiring();
    const RingView<float> buffer = data.prepared2d(Channel()).Vert();
    const DataCursor& cursor = data.cursor();
    Measurer& measurer = data.measurer();
    const Measurement* const measured = state.PerformingMeasurements() ? measurer.measurement(Channel()) : nullptr;
    const int end = measured ? measurer.AxialMeasEndOffset() : std::max(0, cursor.AxialCursorEndScanOffset(acquiring));
    const ScanWindow shown =
        ScanWindow::settled(end, measured ? measurer.AxialMeasScans() : cursor.LissScans(), buffer.length, acquiring);

    // Coil limits are fractions of the gaps between coils, not of the coils: 33 coils have 32
    // gaps, so a fraction of 0.25 gives coil 8.
    const int gaps = std::max(0, buffer.width - 1);
    DirectCscan::Scene scene{
        .size = size(),
        .scans = {shown.within(buffer), buffer.values, buffer.changes},
        .start_coil = Base::roundTo(gaps * cursor.InnerPreTransArrayHideyPct()),
        .stop_coil = Base::roundTo(gaps * cursor.InnerPostTransArrayHideyPct()),
        .sliver = sliverBeside(buffer, shown),
        .view = options,
        .plot_left_right = options.PlotLeftToRight(),
        .plot_reverse_coils = options.plotCoilsReversed(technique.Probe()),
        .mode = technique.CscanDispMode(),
        .show_hidden = technique.CscanShowHidden(),
        .background = colors().BackgroundColor,
        .lineColor = traceColor(),
    };
    // A measurement may set one limit, both or none; a limit it lacks stays as the cursor gave it.
    if (measured && measured->Chan == Channel()) {
        scene.start_coil = measured->TransStartCoil.value_or(scene.start_coil);
        scene.stop_coil = measured->TransStopCoil.value_or(scene.stop_coil);
    }
    const bool ax_ticks =
        data.ProbeInfo().EncoderAssembly().HasAxialEncoder() &&
        (technique.EncoderSampling() || measured || technique.DepthEncoder() != DepthEncoderType::None);
    const std::optional<float> widthCm = cursor.plotWidthCm(Channel());
    if (ax_ticks && widthCm && shown.length > 0) {
        const float lengthCm =
            data.InfoChan().axialDistanceCm(shown.offset + shown.length - 1, shown.offset).value_or(0);
        // The ratio is the width of the shown coils over the length of the shown scans. For a plot
        // 10 cm wide with 32 gaps, coils 8 to 24 and 5 cm of scans, it is 10 * 16 / 32 / 5 = 1.
        // With a length of 0 the scene keeps its default.
        if (lengthCm != 0)
            scene.aspect_ratio =
                std::abs(double{*widthCm} * (scene.stop_coil - scene.start_coil) / std::max(1, gaps) / lengthCm);
    }
    // The renderer needs the scene before the steps below, which ask it where cursors and ticks
    // lie on the surface.
    renderer.setData(scene, colorScale());

    cursors.clear();
    ticks.clear();
    status = statusText(measured != nullptr);
    // placeCursors divides by the number of scans less one and by the coil range, so neither may
    // be 0. The surface and the status are set by now and are still shown.
    if (shown.length < 2 || scene.stop_coil <= scene.start_coil)
        return;
    if (!acquiring)
        placeCursors(scene, shown.length - 1 - (end - shown.offset), measured);
    labelCoils(scene, data.isArray() ? convertFromCm(widthCm, options) : std::nullopt);
    if (ax_ticks)
        labelScans(shown);
}

RingView<float> Cscan::sliverBeside(const RingLayout& buffer, const ScanWindow& shown) const
{
    const std::optional<int> companion = crossCoilChannelOf(Channel(), technique);
    const RingView<float> coils = companion ? data.prepared2d(*companion).Vert() : RingView<float>{};
    // The sliver uses the window of the main map, so its ring must have the same capacity and at
    // least as many scans. Otherwise the scene gets an empty view.
    if (coils.width != 2 || coils.capacity() != buffer.capacity() || coils.length < buffer.length)
        return {};
    return {shown.within(coils), coils.values, coils.changes};
}

void Cscan::placeCursors(const DirectCscan::Scene& scene, int cursorScan, const Measurement* measured)
{
    const RingView<float>& scans = scene.scans;
    const auto mark = [&](int scan, int coil) {
        if (scan >= 0 && scan < scans.length) {
            cursors.append(renderer.pixel(1 - scan / (scans.length - 1.0),
                                          double(coil - scene.start_coil) / (scene.stop_coil - scene.start_coil),
                                          scans.at(scan, coil)));
        }
    };
    if (measured && measured->MaxLoc) {
        for (const std::optional<int> entry : {measured->MaxLoc, measured->MinLoc}) {
            // MaxLoc and MinLoc are positions in the ring of values. With 32 coils, a start at 640
            // and an entry of 710, the place is 70, which is scan 2, coil 6. An absent entry is
            // computed as 0 but not marked.
            if (const int place = scans.wrapped(entry.value_or(0) - scans.start_loc); entry)
                mark(place / scans.width, place % scans.width);
        }
        return;
    }
    const double across = measured            ? data.measurer().TransMeasPctOffset()
                          : data.isRotating() ? 0.5
                                              : data.cursor().TransCursorPctOffset();
    mark(cursorScan, DataCursor::coilAt(across, scans.width));
}

void Cscan::labelCoils(const DirectCscan::Scene& scene, std::optional<double> plotWidth)
{
    for (const double fraction : tickFractions) {
        // The fraction runs over the shown coils, but the label counts from the whole width.
        // Between coils 8 and 24 of 33, the middle is 16 / 32 = 0.5, which reads as 0 degrees; the
        // first coil of all would be 180 and the last -180.
        const double across = std::lerp(scene.start_coil, scene.stop_coil, fraction) / (scene.scans.width - 1);
        ticks.append({renderer.getTransTickPoint(fraction),
                      plotWidth ? signedDistance(*plotWidth * across)
                                : signedAngle(options.ClockPosition(), qRound(180 - 360 * across))});
    }
}

void Cscan::labelScans(const ScanWindow& shown)
{
    for (const double age : tickFractions) {
        // A fraction of 1 would point one past the oldest scan, hence the limit: of 50 scans, 0.5
        // gives 25 and 1 gives 49.
        const int scan = shown.offset + std::min(static_cast<int>(age * shown.length), shown.length - 1);
        // The encoder is asked by slice, and a rotating probe has many slices to a scan, so the
        // scan is converted first.
        const int slice = data.isRotating() ? data.InfoChan().helicalEndOffset(scan + 1, 0) : scan;
        if (const std::optional<double> distance = convertFromCm(data.encoder().getEncoderCm(slice), options))
            ticks.append({renderer.getAxTickPoint(age), signedDistance(*distance)});
    }
}

QString Cscan::statusText(bool measuring) const
{
    const QString filters = filtersSuffix(data, Channel());
    if (state.IsAcquiring())
        return longChanDescription(data, Channel()) + filters;
    if (inMergeDisplay())
        return data.texts().TypeString(Channel()) + filters;
    return measuring ? QString() : filters;
}

void Cscan::paint(QPainter& painter)
{
    painter.drawImage(0, 0, renderer.image());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(toColor(colors().CursorColor));
    painter.setPen(QPen(toColor(colors().BackgroundColor), 1.5));
    for (const QPointF at : cursors)
        painter.drawEllipse(at, 4, 4);

    // The status goes in first, so a tick label that would touch it is left out. Eleven entries
    // are enough for the status and ten ticks.
    QVarLengthArray<QRectF, 11> taken{paintLabel(painter, status, Qt::AlignLeft | Qt::AlignTop)};
    for (const auto& [at, label] : ticks) {
        const QRectF area = tickLabelArea(at, label);
        if (rect().contains(at.toPoint()) &&
            std::ranges::none_of(taken, [&](const QRectF& other) { return other.intersects(area); })) {
            // A deep flaw or the side band may reach under a label.
            painter.fillRect(area, toColor(colors().BackgroundColor, 0.6));
            taken.append(paintTickLabel(painter, at, label, toColor(colors().TextColor)));
        }
    }
    if (Channel() == state.HeadChan() && isMultiChanReviewMode() &&
        (state.AdjustingAlarms() || state.AdjustingRotation() || state.AdjustingScale() ||
         state.AdjustingCscanPosition()))
        paintActiveMarker(painter);
}

bool Cscan::fingerDown(Finger&)
{
    return data.AvailableSlices() > 0;
}

void Cscan::fingerMoved(Finger& finger)
{
    const QPointF moved = finger.at - finger.anchor;
    if (pointers.count() == 1) {
        // Past 90 degrees the surface is seen from its other side, where the same turn would run
        // against the finger.
        const bool upsideDown = std::abs(options.cscan_y_rot) > 90;
        controller.RotateCscan(upsideDown ? -moved.x() : moved.x(), -moved.y());
    } else {
        controller.TranslateCscan(moved.x(), -moved.y());
    }
    if (const Finger* const other = pointers.otherThan(finger)) {
        // The other finger's anchor is where its own last move ended, so the change in distance is
        // due to this finger alone. The square root softens the zoom: from 100 to 121 pixels gives
        // 1.1. A distance of 0 is skipped, as it would mean a division by 0 or a zoom to nothing.
        const double before = QLineF(finger.anchor, other->anchor).length(),
                     now = QLineF(finger.at, other->anchor).length();
        if (before > 0 && now > 0)
            wheelPinched(std::sqrt(now / before));
    }
    // Moves are passed on as steps. With the old anchor, the next event would apply the whole drag
    // again.
    finger.anchor = finger.at;
}

bool Cscan::wheelPinched(double ratio)
{
    options.zoomCscan(static_cast<float>(ratio));
    return true;
}

void Cscan::doubleTapped(QPointF)
{
    // Layer channels take their colours from LayersPalette, so the colorizer isn't opened for
    // them.
    if (!data.IsLayerChan(Channel()))
        controller.ShowCscanColorizer();
}
