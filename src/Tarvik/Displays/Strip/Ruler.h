#pragma once

#include "Tarvik/Displays/Strip/ScanAxisView.h"

/// The encoder's positions along a waterfall, and that of the measurement box.
class Ruler : public ScanAxisView {
public:
    using ScanAxisView::ScanAxisView;

    /// The position written under the measurement box; empty while not measuring or where the encoder has none.
    [[nodiscard]] QString measurementLabel() const { return measloc ? measloc->label : QString(); }

private:
    struct Tick {
        double age = 0;
        QString label;
    };

    void compose() override;
    void paint(QPainter& painter) override;
    /// At an end offset that may lie between two scans; empty where the encoder has no position.
    [[nodiscard]] QString distanceLabel(double endOffset, double across) const;

    std::array<Tick, 9> ticks;
    std::optional<Tick> measloc;
};
