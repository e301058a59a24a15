#pragma once

#include "CoreTarvik/Data/Calibration/CalibrationCurve.h"
#include "CoreTarvik/Model/Display/DataDisplaysPalette.h"

#include <QPolygonF>

#include <functional>

class QPainter;

/// A calibration curve with its reference points, laid out on a scale.
class CurveChart {
public:
    struct Range {
        double least = 0, greatest = 0;
    };
    struct Scales {
        Range x, y;
        QRectF plot;         ///< Its height spans the range of y.
        bool sparse = false; ///< Only three of the grid's lines are labelled.
        std::function<QString(double)> xLabel, yLabel;
    };

    CurveChart(const CalibrationCurve& curve, const Scales& scales);

    /// The key at which the curve is highest; none when it never rises above zero.
    [[nodiscard]] std::optional<double> peakKey() const
    {
        return peak.answer > 0 ? std::optional(peak.key) : std::nullopt;
    }
    /// Rings the peak, and frames the plot with its first and last stem.
    void markPeak(const QString& label);
    void markLevel(double answer) { level = pixel(0, answer).y(); }
    /// From the bottom line of the grid to the top one; empty where a line has no label.
    [[nodiscard]] const std::array<QString, 11>& axisLabels() const { return gridLabels; }

    void paint(QPainter& painter, const DataDisplaysPalette& colors) const;

private:
    struct Stem {
        QPointF top;
        QString label; ///< Empty for one of the stems between the labelled ones.
    };

    [[nodiscard]] QPointF pixel(double key, double answer) const;
    void placeStems(const CalibrationCurve& curve, const std::function<QString(double)>& label);

    Range x, y;
    QRectF plot;
    std::array<QString, 11> gridLabels;
    std::vector<Stem> stems;
    QPolygonF line;
    CalibrationCurve::Ref peak;
    QString peakLabel;
    std::optional<double> level;
};
