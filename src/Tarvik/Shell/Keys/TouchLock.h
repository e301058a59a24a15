#pragma once

#include <QWidget>

class DisplayOptions;

/// Takes every touch of the page while touch is disabled, and says so above the finger. A double tap ends the lock.
class TouchLock : public QWidget {
    Q_OBJECT

public:
    TouchLock(DisplayOptions& options, QWidget* parent);

    /// Empty while no finger is down.
    [[nodiscard]] QRect indicator() const { return bar; }

private:
    void positionAtPointer(int y);
    void hideIndicator();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override { hideIndicator(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent*) override {}

    DisplayOptions& options;
    QRect bar;
};
