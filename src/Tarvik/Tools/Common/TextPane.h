#pragma once

#include "Tarvik/Widgets/Screen/DragScroller.h"

#include <QTextDocument>
#include <QWidget>

/// A long text, plain or HTML, that scrolls by dragging. Nothing in it can be selected.
class TextPane : public QWidget {
public:
    /// `Paper` is for a page that brings its own colours and expects to lie on white.
    enum class Look { Themed, Paper };

    explicit TextPane(Look look = Look::Themed);

    [[nodiscard]] QString text() const { return document.toPlainText(); }
    void setHtml(const QString& html);
    void setText(const QString& text);
    /// Adds to the text and shows its end.
    void append(const QString& more);

    /// By nine tenths of what is in view, down when positive.
    void turnPage(int direction);
    [[nodiscard]] int scrollOffset() const { return scroller.offset(); }

private:
    [[nodiscard]] double scale() const;
    void layOut();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override { layOut(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    Look look;
    QTextDocument document;
    DragScroller scroller;
};
