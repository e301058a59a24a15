#pragma once

#include "Tarvik/Displays/Curves/CurveChart.h"
#include "Tarvik/Displays/Views/LiveView.h"

/// In place of a trace: the response of a frequency sweep, a depth curve, or the figures of an ISO test.
class CurveDisplay : public LiveView {
public:
    using LiveView::LiveView;

    [[nodiscard]] const QString& readouts() const { return footer; }
    [[nodiscard]] const std::optional<CurveChart>& plotted() const { return chart; }
    /// The frequency sweep on show: for each of its channels, the frequency in Hz and the amplitude measured there.
    [[nodiscard]] const std::optional<CalibrationCurve>& sweep() const { return response; }
    /// The ISO test's table: horizontal, vertical and diameter in mV, then angle, phase and orthogonality errors.
    [[nodiscard]] const std::optional<std::array<QString, 6>>& isoFigures() const { return isoTable; }

private:
    void compose() override;
    [[nodiscard]] CalibrationCurve measureResponse() const;
    void composeSweep();
    void composeDepthCurve();
    void iso_draw();
    void measureIsoTest();
    [[nodiscard]] QRectF plotArea(double margin) const;
    /// At most once in `period`.
    [[nodiscard]] bool readoutsDue(Platform::Uptime period);
    void paint(QPainter& painter) override;
    void paintIsoTable(QPainter& painter) const;

    std::optional<CalibrationCurve> response;
    std::uint64_t responseGeneration = 0; ///< The data set's, when `response` was measured.
    std::optional<CurveChart> chart;
    QString title, footer;
    std::optional<std::array<QString, 6>> isoTable;
    std::optional<Platform::Uptime> last_update;
};
