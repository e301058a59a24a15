#pragma once

#include "CoreTarvik/State/Keys/SoftKeys.h"

#include <QWidget>

class AppState;

/// The three soft keys, which can also be touched, and the help line under them.
class SoftKeyBar : public QWidget {
    Q_OBJECT

public:
    SoftKeyBar(AppState& state, QWidget* parent);

    [[nodiscard]] QRect areaOf(ButtonType key) const;

private:
    void paintKey(QPainter& painter, ButtonType key) const;
    void btnReleased();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override { btnReleased(); }
    void hideEvent(QHideEvent*) override { btnReleased(); }

    AppState& state;
    std::optional<ButtonType> touched;
};
