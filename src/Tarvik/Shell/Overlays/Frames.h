#pragma once

#include <QWidget>

class FaultBanner;

/// A coloured outline around the displays, for an alarm or a screenshot. Touches pass through it.
class OutlineFrame : public QWidget {
public:
    OutlineFrame(std::function<QColor()> color, QWidget* parent);

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::function<QColor()> color;
};

/// Dims the page and takes its touches while the instrument is busy. Its card keeps clear of the banner's, so that
/// the operator reads both: why the unit waits, and what it will do once it is done.
class WaitFrame : public QWidget {
public:
    /// `banner` lies beside it, over it.
    WaitFrame(const FaultBanner& banner, QWidget* parent);

    /// In the frame's coordinates.
    [[nodiscard]] QRect cardArea() const;

private:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}

    const FaultBanner& banner;
};
