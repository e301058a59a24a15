#pragma once

#include <QWidget>

/// A coloured outline around the displays, for an alarm or a screenshot. Touches pass through it.
class OutlineFrame : public QWidget {
public:
    OutlineFrame(std::function<QColor()> color, QWidget* parent);

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::function<QColor()> color;
};

/// Dims the page and takes its touches while the instrument is busy.
class WaitFrame : public QWidget {
public:
    explicit WaitFrame(QWidget* parent);

private:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}
};
