#pragma once

#include "Platform/Clock.h"

#include <QObject>

/// Turns a finger's vertical drags into a scroll offset that glides on after a flick, and tells a drag from a tap.
class DragScroller : public QObject {
    Q_OBJECT

public:
    DragScroller();

    [[nodiscard]] int offset() const { return int(position); }
    /// How far the content reaches beyond the view.
    void setRange(int pixels);
    void scrollTo(double offset);

    void press(double y);
    void move(double y);
    /// Whether the touch was a tap.
    [[nodiscard]] bool release();

signals:
    void scrolled();

private:
    void glide();
    void place(double offset);

    double position = 0;
    int range = 0;
    double lastY = 0;
    Platform::Uptime lastMove{};
    double speed = 0; ///< Pixels per second.
    bool dragging = false;
    Platform::Timer gliding;
};
