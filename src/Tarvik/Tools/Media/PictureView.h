#pragma once

#include "Utilities/Storage/Paths.h"

#include <QCoroTask>
#include <QImage>
#include <QWidget>

/// Decodes on a worker, no larger than `longestSide` pixels when that is given. An unreadable file gives a null image.
[[nodiscard]] QCoro::Task<QImage> decodePicture(Utilities::Path file, std::optional<int> longestSide = {});

/// A picture fitted to the widget, or at twice that size, when a finger moves it.
class PictureView : public QWidget {
public:
    PictureView();

    [[nodiscard]] const QImage& picture() const { return image; }
    void setPicture(const QImage& picture);

    [[nodiscard]] int zoomFactor() const { return zoom; }
    /// What lies at `point` stays there.
    void toggleZoom(QPointF point);
    void resetZoom();

private:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    QImage image;
    int zoom = 1;
    QPointF offset; ///< Of the view within the zoomed picture.
    QPointF finger;
};
