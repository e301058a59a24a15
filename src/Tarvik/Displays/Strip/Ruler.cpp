/*
 * Labels the scans of the map with distances from the encoder. `compose` takes the window of scans
 * on show and prepares nine evenly spread ticks and, while measuring, the marker of the
 * measurement box; `paint` then only places what was prepared. Both go through `distanceLabel`,
 * which interpolates between two scans and gives an empty text where a position is missing.
 */
#include "Tarvik/Displays/Strip/Ruler.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Displays/Views/ScanWindow.h"
#include "Tarvik/Widgets/Look/Paint.h"

void Ruler::compose()
{
    const ScanWindow shown = ScanWindows::ofMap(controller, data.prepared2d(0).length).shown;
    num_scans = shown.length;
    for (int index = 0; index < std::ssize(ticks); ++index) {
        // Each tick sits in the middle of its ninth of the ruler, which keeps labels off the ends.
        // With 101 scans from offset 20, the fifth tick has age 0.5 and reads offset 70.
        const double age = (index + 0.5) / std::ssize(ticks);
        ticks[index] = {age,
                        shown.length > 0 ? distanceLabel(shown.offset + (shown.length - 1) * age, 0.5) : QString()};
    }
    measloc.reset();
    if (state.PerformingMeasurements()) {
        const int centre = data.measurer().AxialMeasEndOffset();
        // The box is labelled at its own place across the coils, whereas the ticks use the middle.
        // For a rotating scanner this can change which slice is read.
        measloc = {shown.fractionOf(centre), distanceLabel(centre, data.measurer().TransMeasPctOffset())};
    }
}

QString Ruler::distanceLabel(double endOffset, double across) const
{
    const auto distanceAt = [&](int scan) {
        const int slice = data.isRotating() ? data.InfoChan().helicalEndOffset(scan + 1, across) : scan;
        return convertFromCm(data.encoder().getEncoderCm(slice), options);
    };
    // A label on a scan needs no scan after it, which for the oldest one shown is not held.
    const int scan = static_cast<int>(endOffset);
    const std::optional<double> first = distanceAt(scan);
    const std::optional<double> second = endOffset > scan ? distanceAt(scan + 1) : first;
    // One missing end is enough to leave the label empty, rather than show a position the encoder
    // did not give.
    if (!first || !second)
        return {};
    // An offset of 12.25 lies a quarter of the way from scan 12 to scan 13. Millimetres get one
    // decimal, other units up to two.
    return Utilities::format(Aapp::Culture(), options.LengthUnit() == LengthUnit::MM ? "{0:0.0}" : "{0:0.0#}",
                             std::lerp(*first, *second, endOffset - scan));
}

void Ruler::paint(QPainter& painter)
{
    constexpr int tickLength = 5;
    const auto labelPoint = [&](const Tick& tick) {
        return QPointF(axes().pixel({tick.age, 0}).x(), (height() - tickLength) / 2.0);
    };
    const auto paintTick = [&](const Tick& tick, const QColor& color) {
        painter.fillRect(qRound(labelPoint(tick).x()), height() - tickLength, 1, tickLength, color);
    };
    painter.fillRect(rect(), toColor(colors().BackgroundColor));
    // Without a marker this is an empty rectangle, which intersects nothing, so all ticks keep
    // their labels.
    const QRectF marker =
        measloc && !measloc->label.isEmpty() ? tickLabelArea(labelPoint(*measloc), measloc->label) : QRectF();
    for (const Tick& tick : ticks) {
        paintTick(tick, toColor(colors().TextColor));
        // A label that would run into the marker is left out, but its tick stays.
        if (!marker.intersects(tickLabelArea(labelPoint(tick), tick.label)))
            paintTickLabel(painter, labelPoint(tick), tick.label, toColor(colors().TextColor));
    }
    // A measurement box without a position gets no tick either.
    if (marker.isEmpty())
        return;
    paintTick(*measloc, toColor(colors().CursorColor));
    painter.fillRect(marker, toColor(colors().CursorColor));
    paintTickLabel(painter, labelPoint(*measloc), measloc->label, toColor(colors().BackgroundColor));
}
