#pragma once

#include "Tarvik/Displays/Views/AlarmOverlay.h"

#include <QRectF>

#include <optional>

/// A rectangle over a view that a finger can move and resize: a box or band alarm, or the measurement box.
/// Everything is in the view's pixels. The view places it anew after each move, from what the move has changed.
class AlarmBox : public AlarmOverlay {
public:
    static constexpr int LeftEdge = 2, RightEdge = 4, TopEdge = 8, BottomEdge = 16;
    /// A band is this wide, so that it spans any view.
    static constexpr double bandWidth = 10'000;

    /// `vertOnly`: a band, which has no sides to drag.
    void place(const QRectF& where, bool vertOnly = false)
    {
        area = where;
        vert_only = vertOnly;
    }
    [[nodiscard]] const QRectF& Area() const { return area; }

    /// Begins a drag if the touch is on or near the box, and gives its flags.
    int testDrag(QPointF touch);
    /// The box as the finger has left it, no smaller than `least`; none without a drag.
    [[nodiscard]] std::optional<QRectF> handleDrag(QPointF touch, QSizeF least) const;

    void paint(QPainter& painter, const QPen& outline) const;

private:
    [[nodiscard]] bool isWithin(QPointF touch, double tolerance) const;
    [[nodiscard]] int edgesAt(QPointF touch) const;

    QRectF area;
    bool vert_only = false;
    QRectF startArea;
    QPointF startTouch;
};
