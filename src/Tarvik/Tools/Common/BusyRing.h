#pragma once

#include "Platform/Clock.h"

#include <QWidget>

/// A turning ring in the middle of its parent, for as long as it is shown. Touches pass through it.
class BusyRing : public QWidget {
public:
    explicit BusyRing(QWidget* parent);

private:
    void centre();
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent*) override { turning.stop(); }

    Platform::Timer turning;
    int degrees = 0;
};
