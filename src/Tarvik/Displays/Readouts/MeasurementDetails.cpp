/*
 * Shows the channel's current measurement as four texts in a grid of two by two. `compose` asks
 * the measurer for the result and words the cells, and `paint` draws whatever the last `compose`
 * left in them.
 */
#include "Tarvik/Displays/Readouts/MeasurementDetails.h"

#include "CoreTarvik/Data/ECData.h"
#include "Tarvik/Displays/Plane/PlaneReading.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"
#include "Utilities/Text/Aapp.h"

void MeasurementDetails::compose()
{
    // Clearing first means that the early return leaves four empty texts, not those of the last
    // measurement.
    cells = {};
    const Measurement* const measured = data.measurer().measurement(Channel());
    if (!measured || !measured->isMeasured())
        return;

    PlaneReading reading = PlaneReading::of(*measured);
    // Depth has its own cell below, so it is taken out of the reading.
    reading.depth.reset();
    // Centimetres win when they are known; otherwise the caller's text in scans or degrees stands
    // in.
    const auto length = [&](std::optional<float> cm, const QString& otherwise) {
        return cm ? MeasDist(cm, options) : otherwise;
    };
    QString distance = length(measured->CursorDistCm, MeasDistScans(measured->CursorDistScans));
    if (measured->CursorDistDeg)
        distance += ", " + MeasDistDeg(measured->CursorDistDeg);
    // The first cell gives the signal at the cursor only if neither a maximum nor a peak-to-peak
    // voltage was measured.
    cells = {
        measured->CursorVolts && !measured->VMaxVolts && !measured->VppVolts
            ? Aapp::Translate("Cursor:") + " " + MeasVolts(*measured->CursorVolts, options) + " " +
                  MeasAngle(reading.angle, options)
            : reading.text(options),
        Aapp::Translate("Size:") + " " + length(measured->AxialLengthCm, MeasDistScans(measured->AxialLengthScans)) +
            " × " + length(measured->TransLengthCm, MeasDistDeg(measured->TransLengthDeg)),
        Aapp::Translate("Depth:") + " " + MeasDepth(measured->DepthMils, options),
        Aapp::Translate("From cursor:") + " " + distance,
    };
}

void MeasurementDetails::paint(QPainter& painter)
{
    painter.fillRect(rect(), toColor(colors().BackgroundColor));
    const QSize cell = size() / 2;
    for (int index = 0; index < std::ssize(cells); ++index) {
        // Index 1 is the top right cell and index 2 the bottom left.
        const QRect area(QPoint(index % 2 * cell.width(), index / 2 * cell.height()), cell);
        Paint::readout(painter, area.adjusted(Theme::gap, 0, 0, 0), cells[index],
                       index == 0 ? Theme::helpType.bold() : Theme::plotType, toColor(colors().TextColor));
    }
}
