#include "Tarvik/Tools/Media/PictureView.h"

#include "Tarvik/Widgets/Look/Paint.h"

#include <QCoroFuture>
#include <QImageReader>
#include <QMouseEvent>
#include <QtConcurrentRun>

namespace {

QImage decode(const Utilities::Path& file, std::optional<int> longestSide)
{
    QImageReader reader(Utilities::toText(file));
    if (longestSide && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(*longestSide, *longestSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

QCoro::Task<QImage> decodePicture(Utilities::Path file, std::optional<int> longestSide)
{
    QFuture<QImage> decoding = QtConcurrent::run(decode, file, longestSide);
    const QImage picture = co_await decoding;
    co_return picture;
}

PictureView::PictureView()
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
}

void PictureView::setPicture(const QImage& picture)
{
    image = picture;
    update();
}

void PictureView::toggleZoom(QPointF point)
{
    zoom = zoom == 1 ? 2 : 1;
    offset = point * (zoom - 1);
    update();
}

void PictureView::resetZoom()
{
    if (zoom != 1)
        toggleZoom({});
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint::plate(painter, rect(), Theme::colors().SettingsBackgroundColor);
    if (image.isNull())
        return;
    QRectF fitted(QPointF(), QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatio));
    fitted.moveCenter(QRectF(rect()).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-offset);
    painter.scale(zoom, zoom);
    painter.drawImage(fitted, image);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    finger = event->position();
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    offset += std::exchange(finger, event->position()) - event->position();
    offset = {std::clamp<qreal>(offset.x(), 0, width() * (zoom - 1)),
              std::clamp<qreal>(offset.y(), 0, height() * (zoom - 1))};
    update();
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    finger = event->position();
    toggleZoom(finger);
}
