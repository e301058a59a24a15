#include "Tarvik/Widgets/Screen/TitleBar.h"

#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

namespace {

constexpr int arrowWidth = 52;
constexpr int arrowTouchWidth = 96;
constexpr int tallest = 200;

} // namespace

void TitleBar::setText(const QString& text)
{
    if (std::exchange(title, text) != text)
        update();
}

void TitleBar::hideBackArrow()
{
    hasBackArrow = false;
    update();
}

int TitleBar::heightForWidth(int width) const
{
    if (title.isEmpty())
        return 0;
    const QSizeF needed = Paint::textSize(title, Theme::titleType, width - textLeft() - Theme::gap);
    return std::clamp(int(needed.height()) + 2 * Theme::gap, Theme::titleHeight, tallest);
}

int TitleBar::textLeft() const
{
    return hasBackArrow ? arrowWidth : Theme::textInset;
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor& color = Theme::colors().SettingsFontColor;
    if (hasBackArrow)
        Paint::icon(painter, QRectF(0, 0, arrowWidth, Theme::titleHeight), "arrow_back", color, 26);
    Paint::text(painter, rect().adjusted(textLeft(), 0, -Theme::gap, 0), title, Theme::titleType, color);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (hasBackArrow && QRect(0, 0, arrowTouchWidth, height()).contains(event->pos()))
        emit backTapped();
}
