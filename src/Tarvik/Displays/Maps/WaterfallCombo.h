#pragma once

#include "Tarvik/Displays/Views/LiveView.h"

class Waterfall;

/// A waterfall and, for a weld probe, the sliver of its cross coils beside it.
class WaterfallCombo : public LiveView {
public:
    WaterfallCombo(QWidget* parent, bool primary);

    void setChannel(int channel) override;
    void initColors() override;
    void clearAllPointerStuff() override;

private:
    void adjustGrid();
    void compose() override;
    void paint(QPainter& painter) override;
    void resizeEvent(QResizeEvent*) override { adjustGrid(); }

    Waterfall& main;
    Waterfall& sliver;
};
