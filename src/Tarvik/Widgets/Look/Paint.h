#pragma once

#include "Tarvik/Widgets/Look/Theme.h"

#include <QPainter>

/// The few strokes that every screen is drawn with.
namespace Paint {

constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment centre = Qt::AlignCenter;

/// A rounded plate. The frame lies inside `area`.
void plate(QPainter& painter, const QRectF& area, const QColor& fill, const QColor& frame = Qt::transparent,
           qreal frameWidth = 1);
/// The plate of a row or a key, highlighted or not.
void rowPlate(QPainter& painter, const QRectF& area, bool highlighted);

/// A text that is too long for `area` wraps, then shrinks; it is never cut.
void text(QPainter& painter, const QRectF& area, const QString& text, Theme::Type type, const QColor& color,
          Qt::Alignment alignment = left);
/// A value that has one line of its own: too long for `area`, it shrinks as far as it stays easy to read, and then ends
/// in an ellipsis, rather than wrap onto a line that the row has no room for.
void line(QPainter& painter, const QRectF& area, const QString& text, Theme::Type type, const QColor& color,
          Qt::Alignment alignment = left);
/// One line whose digits are of equal width, so that a changing value does not jitter. It shrinks to fit.
void readout(QPainter& painter, const QRectF& area, const QString& text, Theme::Type type, const QColor& color,
             Qt::Alignment alignment = left);
/// A Material icon by its name, such as "chevron_right", centred in `area`.
void icon(QPainter& painter, const QRectF& area, const QString& name, const QColor& color, int size = 24);

/// A bar filled to `fraction`, from 0 to 1.
void progress(QPainter& painter, const QRectF& area, double fraction);

/// The room that a text takes when it may be `width` wide.
[[nodiscard]] QSizeF textSize(const QString& text, Theme::Type type, qreal width = 10'000);

} // namespace Paint
