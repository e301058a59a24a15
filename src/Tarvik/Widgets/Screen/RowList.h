#pragma once

#include "Tarvik/Widgets/Screen/DragScroller.h"
#include "Tarvik/Widgets/Screen/Row.h"

#include <QWidget>

/// A column of rows through which one highlight moves. It scrolls by dragging and paints only the rows in view, so a
/// list of thousands costs no more than a list of ten.
class RowList : public QWidget {
    Q_OBJECT

public:
    static constexpr int none = -1;

    explicit RowList(QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<Row>& rows() const { return items; }
    [[nodiscard]] int count() const { return int(items.size()); }
    /// Keeps the scroll position. The highlight stays with its row's id, else at its index or the nearest row above.
    void setRows(std::vector<Row> rows);
    void setRow(int index, Row row);
    [[nodiscard]] int indexOf(const QString& id) const;

    [[nodiscard]] int current() const { return highlighted; }
    /// Null while no row is highlighted.
    [[nodiscard]] const Row* currentRow() const { return isSelectable(highlighted) ? &items[highlighted] : nullptr; }
    /// Highlights a row and centres it. An index that names no selectable row clears the highlight.
    void setCurrent(int index);
    /// Highlights the first row unless one is highlighted.
    void ensureCurrent();
    /// Moves the highlight by `steps` rows, down when positive, and stops at the ends. With no highlight, down takes
    /// the first row and up does nothing. False when it did not move.
    bool moveCurrent(int steps);
    /// A list that is only being read shows no highlight.
    void setHighlightShown(bool shown);

    /// Highlights an enabled row and runs its action, which may rebuild the list or end the screen.
    void activate(int index);
    void activateCurrent() { activate(highlighted); }

    void scrollBy(int pixels) { scroller.scrollTo(scroller.offset() + pixels); }
    void scrollToTop() { scroller.scrollTo(0); }
    [[nodiscard]] int scrollOffset() const { return scroller.offset(); }
    /// Where a row lies now, in this widget.
    [[nodiscard]] QRect rowRect(int index) const;
    /// The first row in view and the one after the last.
    [[nodiscard]] std::pair<int, int> rowsInView() const;

    /// Takes the taps, which otherwise `activate` their row. `onArrow` tells a tap at the row's right end.
    void setTapHandler(std::function<void(int index, bool onArrow)> handler) { tapHandler = std::move(handler); }

    [[nodiscard]] QSize sizeHint() const override { return {width(), tops.back()}; }

signals:
    void currentChanged(int index);
    void viewChanged();

private:
    [[nodiscard]] bool isSelectable(int index) const;
    [[nodiscard]] int rowAt(int y) const;
    void highlight(int index);
    void layOutRows();
    void centreCurrent();
    void paintScrollMark(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    std::vector<Row> items;
    std::vector<int> tops{0}; ///< Of each row, then of what would come after the last.
    int rowWidth = 0;
    int highlighted = none;
    int pressed = none;
    bool highlightShown = true;
    DragScroller scroller;
    std::function<void(int, bool)> tapHandler;
};
