#pragma once

#include "Tarvik/Displays/Views/LiveView.h"

/// What was measured in a map's measurement box, how large the box is, and how far it lies from the cursor.
class MeasurementDetails : public LiveView {
public:
    using LiveView::LiveView;

private:
    void compose() override;
    void paint(QPainter& painter) override;

    /// Two rows of two.
    std::array<QString, 4> cells;
};
