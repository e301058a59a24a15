/*
 * Turns a calibration curve into pixel positions once, at construction, so that painting only
 * draws what is stored. The constructor labels the grid, places a stem for each reference point
 * and then samples the curve; the last two steps raise the same running peak. markPeak and
 * markLevel add to the finished layout and must be called before paint to be seen.
 */
#include "Tarvik/Displays/Curves/CurveChart.h"

#include "Tarvik/Displays/Views/LiveView.h"
#include "Tarvik/Widgets/Look/Paint.h"

CurveChart::CurveChart(const CalibrationCurve& curve, const Scales& scales)
    : x(scales.x), y(scales.y), plot(scales.plot)
{
    for (int index = 0; index < std::ssize(gridLabels); ++index) {
        if (!scales.sparse || index % 5 == 0)
            gridLabels[index] = scales.yLabel(std::lerp(y.least, y.greatest, index / 10.0));
    }
    placeStems(curve, scales.xLabel);

    // One sample falls on each pixel column, both ends included: a plot 300 wide gives 301 points.
    // The minimum of one step keeps the division below from being by zero.
    const int samples = std::max(1, qRound(plot.width()));
    for (int sample = 0; sample <= samples; ++sample) {
        const double key = std::lerp(x.least, x.greatest, double(sample) / samples);
        const double answer = curve.getAnswer(key);
        line << pixel(key, answer);
        if (answer > peak.answer)
            peak = {key, answer};
    }
}

QPointF CurveChart::pixel(double key, double answer) const
{
    // A curve near its pole goes far beyond the picture.
    constexpr double farthest = 10'000;
    // An empty y range puts the curve on the bottom line. The x range has no such case, so the
    // caller must pass one wider than zero.
    const double up = y.greatest != y.least ? (answer - y.least) / (y.greatest - y.least) * plot.height() : 0;
    return {plot.left() + (key - x.least) / (x.greatest - x.least) * plot.width(),
            plot.bottom() - std::clamp(up, -farthest, farthest)};
}

void CurveChart::placeStems(const CalibrationCurve& curve, const std::function<QString(double)>& label)
{
    constexpr int fullSweep = 32;
    QStringList unitsNamed;
    for (int index = 0; const CalibrationCurve::Ref& point : curve.Refs()) {
        // Of 32 stems, those at 0, 3, 6 and so on up to 27 are labelled, and then 31; 30 goes
        // without because it stands right beside the last.
        const bool labelled =
            curve.NumRefs() != fullSweep || index == fullSweep - 1 || (index % 3 == 0 && index < fullSweep - 2);
        QString text = labelled ? label(point.key) : QString();
        // A unit is named once, under its first number.
        if (const QStringList words = text.split(' '); words.size() == 2) {
            text = unitsNamed.contains(words[1]) ? words[0] : words.join('\n');
            unitsNamed << words[1];
        }
        stems.push_back({pixel(point.key, point.answer), text});
        // The sampled line can step over a reference point, so the points count towards the peak
        // too.
        if (point.answer > peak.answer)
            peak = point;
        ++index;
    }
}

void CurveChart::markPeak(const QString& label)
{
    peakLabel = label;
    if (!stems.empty()) {
        stems.front().top.setY(plot.top());
        stems.back().top.setY(plot.top());
    }
}

void CurveChart::paint(QPainter& painter, const DataDisplaysPalette& colors) const
{
    const QColor reference = toColor(colors.ReferenceColor), grid = toColor(colors.GridColor);
    const auto rule = [&](double at, const QColor& color) {
        painter.fillRect(QRectF(plot.left(), qRound(at), plot.width(), 1), color);
    };
    for (int index = 0; index < std::ssize(gridLabels); ++index) {
        const double at = plot.bottom() - plot.height() * index / 10;
        rule(at, index % 10 == 0 ? reference : grid);
        Paint::readout(painter, {0, at - 8, plot.left() - 3, 16}, gridLabels[index], Theme::plotType, reference,
                       Paint::right);
    }
    if (level)
        rule(*level, toColor(colors.SaturationColor));

    double freeFrom = std::numeric_limits<double>::lowest();
    for (const auto& [top, label] : stems) {
        painter.fillRect(QRectF(qRound(top.x()), top.y(), 1, plot.bottom() - top.y()),
                         label.isEmpty() ? grid : reference);
        QRectF area(QPointF(0, plot.bottom() + 6), Paint::textSize(label, Theme::plotType));
        // A label is centred under its stem, but moved left where it would pass the right edge of
        // the device. One that would run into the label drawn before it is left out.
        area.moveLeft(std::min(top.x() - area.width() / 2, painter.device()->width() - area.width()));
        if (!label.isEmpty() && area.left() >= freeFrom) {
            Paint::text(painter, area, label, Theme::plotType, reference, Qt::AlignHCenter | Qt::AlignTop);
            freeFrom = area.right() + 2;
        }
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toColor(colors.DataColorF1), 1));
    painter.save();
    // Points of the line can lie far outside the plot. The clip is lifted again before the ring
    // and its label, which may reach beyond it.
    painter.setClipRect(QRectF(plot).adjusted(-1, -1, 1, 1));
    painter.drawPolyline(line);
    painter.restore();
    if (peakLabel.isEmpty())
        return;
    const QPointF at = pixel(peak.key, peak.answer);
    painter.setPen(reference);
    painter.drawEllipse(at, 4, 4);
    Paint::text(painter, {std::clamp(at.x() - 40, 0.0, plot.right() - 56), at.y() - 24, 80, 16}, peakLabel,
                Theme::plotType, reference, Paint::centre);
}
