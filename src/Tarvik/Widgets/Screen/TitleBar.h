#pragma once

#include <QWidget>

/// A screen's title, with the back arrow at its left. A long title, such as a question, takes the lines it needs.
class TitleBar : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    [[nodiscard]] const QString& text() const { return title; }
    void setText(const QString& text);
    void hideBackArrow();

    [[nodiscard]] int heightForWidth(int width) const override;

signals:
    void backTapped();

private:
    [[nodiscard]] int textLeft() const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;

    QString title;
    bool hasBackArrow = true;
};
