#include "Tarvik/Widgets/Screen/RowList.h"

#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

namespace {

constexpr int arrowZone = 64;
constexpr int shortestScrollMark = 24;
constexpr int scrollMarkLane = Theme::gap; ///< Beside the rows of a list that scrolls, so that the mark covers none.

} // namespace

RowList::RowList(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    connect(&scroller, &DragScroller::scrolled, this, [this] {
        update();
        emit viewChanged();
    });
}

void RowList::setRows(std::vector<Row> rows)
{
    const QString followed = currentRow() ? currentRow()->id : QString();
    items = std::move(rows);
    int kept = indexOf(followed);
    if (kept == none)
        kept = std::min(highlighted, count() - 1);
    while (kept != none && !isSelectable(kept))
        --kept;
    highlighted = kept;
    layOutRows();
    emit viewChanged();
}

void RowList::setRow(int index, Row row)
{
    items.at(index) = std::move(row);
    layOutRows();
}

int RowList::indexOf(const QString& id) const
{
    const auto found = std::ranges::find(items, id, &Row::id);
    return id.isEmpty() || found == items.end() ? none : int(found - items.begin());
}

void RowList::setCurrent(int index)
{
    highlight(isSelectable(index) ? index : none);
    centreCurrent();
}

void RowList::ensureCurrent()
{
    if (highlighted == none)
        moveCurrent(1);
}

bool RowList::moveCurrent(int steps)
{
    const int direction = steps < 0 ? -1 : 1;
    int target = highlighted;
    for (int index = highlighted + direction; steps != 0 && index >= 0 && index < count(); index += direction) {
        if (isSelectable(index)) {
            target = index;
            steps -= direction;
        }
    }
    if (target == highlighted) {
        // Notes beyond the last row must still be readable by keys.
        scrollBy(direction * Theme::MenuItemHeight);
        return false;
    }
    setCurrent(target);
    return true;
}

void RowList::setHighlightShown(bool shown)
{
    const bool appearing = shown && !std::exchange(highlightShown, shown);
    highlightShown = shown;
    layOutRows();
    // The row kept from before may have been scrolled out of view while the list was only being read.
    if (appearing)
        centreCurrent();
}

void RowList::activate(int index)
{
    if (!isSelectable(index))
        return;
    const std::function<void()> action = items[index].enabled ? items[index].action : nullptr;
    setCurrent(index);
    if (action)
        action();
}

QRect RowList::rowRect(int index) const
{
    return {0, tops[index] - scroller.offset(), rowWidth, tops[index + 1] - tops[index] - Theme::smallGap};
}

std::pair<int, int> RowList::rowsInView() const
{
    return {std::max(rowAt(0), 0), std::min(rowAt(height() - 1) + 1, count())};
}

bool RowList::isSelectable(int index) const
{
    return index >= 0 && index < count() && items[index].isSelectable();
}

int RowList::rowAt(int y) const
{
    return int(std::ranges::upper_bound(tops, y + scroller.offset()) - tops.begin()) - 1;
}

void RowList::highlight(int index)
{
    if (std::exchange(highlighted, index) == index)
        return;
    layOutRows();
    emit currentChanged(index);
}

void RowList::layOutRows()
{
    const int before = tops.back();
    const auto stack = [this](int across) {
        rowWidth = across;
        tops.resize(1);
        for (int index = 0; index < count(); ++index)
            tops.push_back(tops.back() + items[index].heightFor(across, highlightShown && index == highlighted));
    };
    stack(width());
    if (tops.back() - Theme::smallGap > height())
        stack(width() - scrollMarkLane);
    scroller.setRange(tops.back() - Theme::smallGap - height());
    if (tops.back() != before)
        updateGeometry();
    update();
}

void RowList::centreCurrent()
{
    if (highlighted != none && highlightShown)
        scroller.scrollTo(tops[highlighted] + (rowRect(highlighted).height() - height()) / 2);
}

void RowList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto [first, end] = rowsInView();
    for (int index = first; index < end; ++index)
        items[index].paint(painter, rowRect(index), highlightShown && index == highlighted);
    paintScrollMark(painter);
}

void RowList::paintScrollMark(QPainter& painter) const
{
    const double content = tops.back() - Theme::smallGap;
    if (content <= height())
        return;
    const double length = std::max<double>(height() * height() / content, shortestScrollMark);
    const double top = (height() - length) * scroller.offset() / (content - height());
    QColor color = Theme::colors().SecondaryFontColor;
    color.setAlphaF(0.5f);
    painter.fillRect(QRectF(width() - 5, top + 3, 2, length - 6), color);
}

void RowList::resizeEvent(QResizeEvent*)
{
    layOutRows();
    centreCurrent();
    emit viewChanged();
}

void RowList::mousePressEvent(QMouseEvent* event)
{
    pressed = rowAt(event->pos().y());
    scroller.press(event->position().y());
}

void RowList::mouseMoveEvent(QMouseEvent* event)
{
    scroller.move(event->position().y());
}

void RowList::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = std::exchange(pressed, none);
    if (!scroller.release() || !isSelectable(index) || !rect().contains(event->pos()))
        return;
    if (const auto handler = tapHandler)
        handler(index, event->pos().x() > rowWidth - arrowZone);
    else
        activate(index);
}

void RowList::wheelEvent(QWheelEvent* event)
{
    scrollBy(-event->angleDelta().y() / 2);
}
