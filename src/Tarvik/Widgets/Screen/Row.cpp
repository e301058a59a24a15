#include "Tarvik/Widgets/Screen/Row.h"

#include "Tarvik/Widgets/Look/Paint.h"

namespace {

constexpr int headingHeight = 32;
constexpr int tileHeight = 40;
/// A row that is no wider has no room for a label beside its value.
constexpr int narrowRow = 280;
constexpr int detailHeight = 18;
constexpr int factHeight = 20;
constexpr int iconWidth = 28;
constexpr int swatchWidth = 50;
constexpr int swatchHeight = 28;
constexpr int highlightGrowth = Theme::selectedChoiceHeight - Theme::choiceHeight;

QColor colorOf(Row::Tone tone, const QColor& normal)
{
    const Theme::Colors& colors = Theme::colors();
    switch (tone) {
    case Row::Tone::Warning: return colors.FaultBorderColor;
    case Row::Tone::Good: return colors.GoodColor;
    case Row::Tone::Bad: return colors.BadColor;
    case Row::Tone::Normal: break;
    }
    return normal;
}

int factLines(const Row& row)
{
    return int(row.facts.size() + 1) / 2;
}

int footHeight(const Row& row)
{
    return (row.detail.isEmpty() ? 0 : detailHeight) + factLines(row) * factHeight;
}

QRectF takeLeft(QRectF& room, qreal width)
{
    const QRectF taken(room.left(), room.top(), width, room.height());
    room.setLeft(taken.right() + Theme::gap);
    return taken;
}

QRectF takeRight(QRectF& room, qreal width, qreal gap)
{
    const QRectF taken(room.right() - width, room.top(), width, room.height());
    room.setRight(taken.left() - gap);
    return taken;
}

/// A label and its value share a line. Whichever is short keeps its width; when both are long they split it. Where the
/// row has room for one line only, the value keeps to it.
void paintPair(QPainter& painter, QRectF room, const Row::Fact& pair, Theme::Type labelType, const QColor& labelColor,
               Theme::Type valueType, const QColor& valueColor, bool oneLine = true)
{
    if (!pair.value.isEmpty()) {
        const qreal spare = room.width() - Theme::gap - Paint::textSize(pair.label, labelType).width();
        const qreal width = std::min(Paint::textSize(pair.value, valueType).width(), std::max(spare, room.width() / 2));
        const QRectF area = takeRight(room, width, Theme::gap);
        oneLine ? Paint::line(painter, area, pair.value, valueType, valueColor, Paint::right)
                : Paint::text(painter, area, pair.value, valueType, valueColor, Paint::right);
    }
    Paint::text(painter, room, pair.label, labelType, labelColor);
}

void paintStacked(QPainter& painter, const QRectF& room, const Row::Fact& pair, const QColor& valueColor)
{
    const qreal middle = room.center().y() - 3;
    Paint::text(painter, QRectF(room.left(), middle - 14, room.width(), 16), pair.label, Theme::helpType.sized(12),
                Theme::colors().SecondaryFontColor);
    Paint::line(painter, QRectF(room.left(), middle, room.width(), 20), pair.value, Theme::softKeyType, valueColor);
}

void paintLead(QPainter& painter, QRectF& room, const Row& row)
{
    const Theme::Colors& colors = Theme::colors();
    if (!row.picture.isNull()) {
        const QRectF frame = takeLeft(room, room.height());
        QRectF fitted(QPointF(), QSizeF(row.picture.size()).scaled(frame.size(), Qt::KeepAspectRatio));
        fitted.moveCenter(frame.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted, row.picture);
    } else if (row.swatch) {
        QRectF chip(0, 0, swatchWidth, std::min<qreal>(swatchHeight, room.height()));
        chip.moveCenter(takeLeft(room, swatchWidth).center());
        Paint::plate(painter, chip, *row.swatch, colors.EditSettingsItemFrameColor);
    } else if (!row.icon.isEmpty()) {
        Paint::icon(painter, takeLeft(room, iconWidth), row.icon, colors.SecondaryFontColor);
    }
}

void paintFoot(QPainter& painter, QRectF room, const Row& row)
{
    const Theme::Colors& colors = Theme::colors();
    if (!row.detail.isEmpty()) {
        const QRectF line(room.left(), room.top(), room.width(), detailHeight);
        Paint::text(painter, line, row.detail, Theme::helpType, colors.SecondaryFontColor);
        room.setTop(line.bottom());
    }
    const qreal column = (room.width() + Theme::textInset) / 2;
    for (int index = 0; const Row::Fact& fact : row.facts) {
        const QRectF cell(room.left() + index % 2 * column, room.top() + index / 2 * factHeight,
                          column - Theme::textInset, factHeight);
        paintPair(painter, cell, fact, Theme::helpType, colors.SecondaryFontColor, Theme::helpType.bold(),
                  colors.SettingsFontColor);
        ++index;
    }
}

void paintSelectable(QPainter& painter, const QRectF& area, const Row& row, bool highlighted)
{
    const Theme::Colors& colors = Theme::colors();
    const QColor& ink = row.enabled ? colors.SettingsFontColor : colors.SecondaryFontColor;
    if (row.enabled || highlighted)
        Paint::rowPlate(painter, area, highlighted);
    else
        Paint::plate(painter, area, Qt::transparent, colors.EditSettingsItemFrameColor);

    QRectF room = area.adjusted(Theme::textInset, 3, row.opens ? -Theme::gap : -Theme::textInset, -3);
    if (row.opens) {
        Paint::icon(painter, takeRight(room, iconWidth, 0), row.enabled ? "chevron_right" : "",
                    highlighted ? colors.SelectedSettingFrameColor : colors.SecondaryFontColor);
    }
    if (!row.mark.isEmpty())
        Paint::icon(painter, takeRight(room, iconWidth, Theme::smallGap), row.mark, colorOf(row.tone, ink), 22);
    paintLead(painter, room, row);

    if (const int foot = footHeight(row); foot > 0) {
        const qreal spare = std::max(room.height() - foot - 30, 0.0) / 2;
        room.adjust(0, spare, 0, -spare - foot - 2);
        paintFoot(painter, QRectF(room.left(), room.bottom(), room.width(), foot), row);
    }
    if (!row.value.isEmpty() && footHeight(row) == 0 && (row.kind == Row::Kind::Tile || area.width() <= narrowRow))
        return paintStacked(painter, room, {row.label, row.value}, colorOf(row.tone, ink));
    const bool labelIsTheValue = row.value.isEmpty() && (highlighted || !row.facts.empty());
    paintPair(painter, room, {row.label, row.value}, labelIsTheValue ? Theme::valueType : Theme::rowType, ink,
              Theme::valueType, colorOf(row.tone, ink));
}

void paintNote(QPainter& painter, const QRectF& area, const Row& row)
{
    const Theme::Colors& colors = Theme::colors();
    const QRectF room = area.adjusted(Theme::gap, 0, -Theme::gap, 0);
    const QColor labelColor = colorOf(row.value.isEmpty() ? row.tone : Row::Tone::Normal, colors.SecondaryFontColor);
    paintPair(painter, room, {row.label, row.value}, Theme::noteType, labelColor, Theme::noteType.bold(),
              colorOf(row.tone, colors.SettingsFontColor), false);
}

} // namespace

int Row::heightFor(int width, bool highlighted) const
{
    if (height > 0)
        return height + (highlighted ? highlightGrowth : 0);
    switch (kind) {
    case Kind::Heading: return headingHeight;
    case Kind::Tile: return tileHeight;
    case Kind::Choice:
        return (highlighted ? Theme::selectedChoiceHeight : Theme::choiceHeight) + factLines(*this) * factHeight;
    case Kind::Menu:
        return (highlighted ? Theme::SelectedMenuItemHeight : Theme::MenuItemHeight) + footHeight(*this) -
               (detail.isEmpty() ? 0 : Theme::gap);
    case Kind::Note: break;
    }
    const int room = width - 2 * Theme::gap;
    const qreal text = value.isEmpty() ? Paint::textSize(label, Theme::noteType, room).height()
                                       : Paint::textSize(label + "   " + value, Theme::noteType.bold(), room).height();
    return int(text) + Theme::gap + Theme::smallGap + (progress ? Theme::gap : 0);
}

void Row::paint(QPainter& painter, const QRectF& area, bool highlighted) const
{
    if (isSelectable()) {
        paintSelectable(painter, area, *this, highlighted);
    } else if (kind == Kind::Note) {
        paintNote(painter, area.adjusted(0, 0, 0, progress ? -Theme::gap : 0), *this);
    } else {
        paintPair(painter, area.adjusted(Theme::gap, Theme::gap, -Theme::gap, 0), {label, value},
                  Theme::noteType.bold(), Theme::colors().SelectedSettingFrameColor, Theme::helpType,
                  Theme::colors().SecondaryFontColor);
    }
    if (progress)
        Paint::progress(painter, QRectF(area.left() + Theme::gap, area.bottom() - 7, area.width() - 2 * Theme::gap, 4),
                        *progress);
}
