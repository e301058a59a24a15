/*
 * Draws two overlays: a coloured ring that lets touches through, and a shade with a wait card. The
 * ring is a plain fill cut to shape by a mask. The wait card has no stored position: it is worked
 * out at each painting from where the banner's card lies, and a change of that card asks for a
 * repaint.
 */
#include "Tarvik/Shell/Overlays/Frames.h"

#include "Tarvik/Shell/Overlays/FaultBanner.h"
#include "Tarvik/Widgets/Look/Paint.h"
#include "Utilities/Text/Aapp.h"

namespace {

constexpr int outlineWidth = 5;
constexpr QSize waitCardSize{240, 112};

} // namespace

OutlineFrame::OutlineFrame(std::function<QColor()> color, QWidget* parent) : QWidget(parent), color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void OutlineFrame::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), color());
}

void OutlineFrame::resizeEvent(QResizeEvent*)
{
    // At 480 by 510, the mask leaves out an inner 470 by 500 and keeps a ring 5 wide.
    setMask(QRegion(rect()) - rect().adjusted(outlineWidth, outlineWidth, -outlineWidth, -outlineWidth));
}

WaitFrame::WaitFrame(const FaultBanner& banner, QWidget* parent) : QWidget(parent), banner(banner)
{
    hide();
    connect(&banner, &FaultBanner::cardChanged, this, qOverload<>(&QWidget::update));
}

QRect WaitFrame::cardArea() const
{
    QRect card(QPoint(), waitCardSize);
    card.moveCenter(rect().center());
    // The difference of positions turns banner coordinates into the frame's, which holds because
    // both widgets have the same parent.
    const QRect message = banner.isVisible() ? banner.cardArea().translated(banner.pos() - pos()) : QRect();
    // The gap is added on every side, so a card that merely comes too close moves as well.
    if (!card.intersects(message.adjusted(-Theme::gap, -Theme::gap, Theme::gap, Theme::gap)))
        return card;
    // Below the message, where the eye goes next; above it when there is no room.
    card.moveTop(message.bottom() + 1 + Theme::gap);
    if (card.bottom() > rect().bottom())
        card.moveBottom(message.top() - 1 - Theme::gap);
    return card;
}

void WaitFrame::paintEvent(QPaintEvent*)
{
    const Theme::Colors& colors = Theme::colors();
    QColor shade = colors.PageBackgroundColor;
    shade.setAlphaF(0.6f);
    const QRect card = cardArea();

    QPainter painter(this);
    painter.fillRect(rect(), shade);
    Paint::rowPlate(painter, card, false);
    Paint::icon(painter, card.adjusted(0, 12, 0, -48), "hourglass_top", colors.SelectedSettingFrameColor, 36);
    Paint::text(painter, card.adjusted(Theme::gap, 64, -Theme::gap, -12), Aapp::Translate("Please wait..."),
                Theme::rowType, colors.SettingsFontColor, Paint::centre);
}
