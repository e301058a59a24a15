#include "Tarvik/Widgets/Look/Paint.h"

#include <QFontMetricsF>

namespace Paint {
namespace {

constexpr int smallestType = 7;
/// Rather than shrink below this share of its size, a text breaks its long words.
constexpr double wholeWordsDownTo = 0.66;

struct Fit {
    Theme::Type type;
    int wrapping;
};

QSizeF measure(const QString& text, const Fit& fit, qreal width)
{
    return QFontMetricsF(fit.type.font()).boundingRect(QRectF(0, 0, width, 0), fit.wrapping, text).size();
}

Fit fitInto(const QSizeF& room, const QString& text, Theme::Type type)
{
    const auto fits = [&](const Fit& fit) {
        const QSizeF needed = measure(text, fit, room.width());
        return needed.width() <= room.width() + 0.5 && needed.height() <= room.height() + 0.5;
    };
    for (int size = type.size; size > smallestType; --size) {
        if (const Fit byWords{type.sized(size), Qt::TextWordWrap}; fits(byWords))
            return byWords;
        if (const Fit anywhere{type.sized(size), Qt::TextWrapAnywhere};
            size <= type.size * wholeWordsDownTo && fits(anywhere))
            return anywhere;
    }
    return {type.sized(smallestType), Qt::TextWrapAnywhere};
}

/// Calls `visit(piece, width)` for each digit and for each run of other characters.
void forEachPiece(const QString& text, const QFontMetricsF& metrics, const auto& visit)
{
    const auto isDigit = [](QChar letter) { return letter.isDigit(); };
    const qreal digitWidth = metrics.horizontalAdvance(u'0');
    for (auto start = text.begin(); start != text.end();) {
        const auto end = isDigit(*start) ? start + 1 : std::find_if(start, text.end(), isDigit);
        const QString piece = QStringView(start, end).toString();
        visit(piece, isDigit(*start) ? digitWidth : metrics.horizontalAdvance(piece));
        start = end;
    }
}

qreal readoutWidth(const QString& text, Theme::Type type)
{
    qreal total = 0;
    forEachPiece(text, QFontMetricsF(type.font()), [&](const QString&, qreal width) { total += width; });
    return total;
}

} // namespace

void plate(QPainter& painter, const QRectF& area, const QColor& fill, const QColor& frame, qreal frameWidth)
{
    const qreal inset = frame.alpha() > 0 ? frameWidth / 2 : 0;
    const qreal radius = std::min<qreal>(Theme::cornerRadius, area.height() / 2) - inset;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(inset > 0 ? QPen(frame, frameWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void rowPlate(QPainter& painter, const QRectF& area, bool highlighted)
{
    const Theme::Colors& colors = Theme::colors();
    if (highlighted)
        plate(painter, area, colors.SelectedSettingBackgroundColor, colors.SelectedSettingFrameColor, 2);
    else
        plate(painter, area, colors.SettingsBackgroundColor, colors.EditSettingsItemFrameColor);
}

void text(QPainter& painter, const QRectF& area, const QString& text, Theme::Type type, const QColor& color,
          Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    const Fit fit = fitInto(area.size(), text, type);
    painter.setFont(fit.type.font());
    painter.setPen(color);
    painter.drawText(area, int(alignment) | fit.wrapping | Qt::TextDontClip, text);
}

void line(QPainter& painter, const QRectF& area, const QString& text, Theme::Type type, const QColor& color,
          Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    const int smallest = std::max(smallestType, int(std::ceil(type.size * wholeWordsDownTo)));
    while (type.size > smallest && QFontMetricsF(type.font()).horizontalAdvance(text) > area.width() + 0.5)
        type = type.sized(type.size - 1);
    const QFontMetricsF metrics(type.font());
    painter.setFont(type.font());
    painter.setPen(color);
    painter.drawText(area, int(alignment) | Qt::TextSingleLine | Qt::TextDontClip,
                     metrics.elidedText(text, Qt::ElideRight, area.width()));
}

void readout(QPainter& painter, const QRectF& area, const QString& text, Theme::Type type, const QColor& color,
             Qt::Alignment alignment)
{
    qreal width = readoutWidth(text, type);
    while (width > area.width() && type.size > smallestType)
        width = readoutWidth(text, type = type.sized(type.size - 1));

    const qreal spare = area.width() - width;
    qreal x = area.left() + (alignment & Qt::AlignRight ? spare : alignment & Qt::AlignHCenter ? spare / 2 : 0);
    const QFontMetricsF metrics(type.font());
    const qreal slack = area.height() - metrics.height();
    const qreal top = area.top() + (alignment & Qt::AlignTop ? 0 : alignment & Qt::AlignBottom ? slack : slack / 2);
    const qreal baseline = std::round(top + metrics.ascent());
    painter.setFont(type.font());
    painter.setPen(color);
    forEachPiece(text, metrics, [&](const QString& piece, qreal cell) {
        painter.drawText(QPointF(x + (cell - metrics.horizontalAdvance(piece)) / 2, baseline), piece);
        x += cell;
    });
}

void icon(QPainter& painter, const QRectF& area, const QString& name, const QColor& color, int size)
{
    QFont font("Material Icons");
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(area, Qt::AlignCenter | Qt::TextDontClip, name);
}

void progress(QPainter& painter, const QRectF& area, double fraction)
{
    plate(painter, area, Theme::colors().EditSettingsItemFrameColor);
    if (fraction > 0) {
        const QRectF done(area.topLeft(), QSizeF(area.width() * std::min(fraction, 1.0), area.height()));
        plate(painter, done, Theme::colors().SelectedSettingFrameColor);
    }
}

QSizeF textSize(const QString& text, Theme::Type type, qreal width)
{
    if (text.isEmpty())
        return {0, 0};
    const QSizeF size = measure(text, {type, Qt::TextWordWrap}, width);
    return {std::ceil(size.width()), std::ceil(size.height())};
}

} // namespace Paint
