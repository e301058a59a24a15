/*
 * Hit-tests, drags and draws a rectangle in view pixels. A drag starts by storing the box and the
 * touch and by choosing flags, which may combine for a corner. Later moves are measured from that
 * stored start, so rounding does not build up from one move to the next. The drag only returns a
 * box; the area itself changes when it is placed again.
 */
#include "Tarvik/Displays/Views/AlarmBox.h"

#include <QPainter>

namespace {

/// The share of the box's size, at each edge, that grabs that edge.
constexpr double edgeZone = 0.1;

} // namespace

int AlarmBox::testDrag(QPointF touch)
{
    startArea = area;
    startTouch = touch;
    // With a reach of 15, a touch 20 pixels outside is ignored and one 31 pixels outside starts no
    // drag.
    if (!isWithin(touch, reach))
        return drag_type = isWithin(touch, 2 * reach) ? Ignore : None;
    const int edges = edgesAt(touch);
    return drag_type = edges != 0 ? edges : Position;
}

std::optional<QRectF> AlarmBox::handleDrag(QPointF touch, QSizeF least) const
{
    if (drag_type == None)
        return {};
    const double dx = vert_only ? 0 : touch.x() - startTouch.x();
    const double dy = touch.y() - startTouch.y();
    QRectF box = startArea;
    if (drag_type & Position)
        box.translate(dx, dy);
    // Each moving edge is held against the opposite one, so the box cannot turn inside out: with
    // the right edge at 100 and a least width of 10, the left edge stops at 90.
    if (drag_type & LeftEdge)
        box.setLeft(std::min(box.left() + dx, box.right() - least.width()));
    if (drag_type & RightEdge)
        box.setRight(std::max(box.right() + dx, box.left() + least.width()));
    if (drag_type & TopEdge)
        box.setTop(std::min(box.top() + dy, box.bottom() - least.height()));
    if (drag_type & BottomEdge)
        box.setBottom(std::max(box.bottom() + dy, box.top() + least.height()));
    return box;
}

void AlarmBox::paint(QPainter& painter, const QPen& outline) const
{
    // On whole pixels, and in four pieces that do not overlap, since the colour may be translucent.
    const int line = outline.width();
    const QRect outer(area.topLeft().toPoint() - QPoint(line / 2, line / 2),
                      area.bottomRight().toPoint() + QPoint((line - 1) / 2, (line - 1) / 2));
    for (const QRect& side : QRegion(outer) - QRegion(outer.adjusted(line, line, -line, -line)))
        painter.fillRect(side, outline.color());
}

bool AlarmBox::isWithin(QPointF touch, double tolerance) const
{
    return (vert_only || (touch.x() >= area.left() - tolerance && touch.x() <= area.right() + tolerance)) &&
           touch.y() >= area.top() - tolerance && touch.y() <= area.bottom() + tolerance;
}

int AlarmBox::edgesAt(QPointF touch) const
{
    // The zones grow with the box: one 200 pixels wide has 20 at each side. A corner joins two
    // flags, such as 2 | 8 = 10.
    const QSizeF zone = area.size() * edgeZone;
    const int side = touch.x() <= area.left() + zone.width()    ? LeftEdge
                     : touch.x() >= area.right() - zone.width() ? RightEdge
                                                                : None;
    const int end = touch.y() <= area.top() + zone.height()      ? TopEdge
                    : touch.y() >= area.bottom() - zone.height() ? BottomEdge
                                                                 : None;
    return vert_only ? end : side | end;
}
