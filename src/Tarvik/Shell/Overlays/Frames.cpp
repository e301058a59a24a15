#include "Tarvik/Shell/Overlays/Frames.h"

#include "Tarvik/Widgets/Look/Paint.h"
#include "Utilities/Text/Aapp.h"

namespace {

constexpr int outlineWidth = 5;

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
    setMask(QRegion(rect()) - rect().adjusted(outlineWidth, outlineWidth, -outlineWidth, -outlineWidth));
}

WaitFrame::WaitFrame(QWidget* parent) : QWidget(parent)
{
    hide();
}

void WaitFrame::paintEvent(QPaintEvent*)
{
    const Theme::Colors& colors = Theme::colors();
    QColor shade = colors.PageBackgroundColor;
    shade.setAlphaF(0.6f);
    QRect card(0, 0, 240, 112);
    card.moveCenter(rect().center());

    QPainter painter(this);
    painter.fillRect(rect(), shade);
    Paint::rowPlate(painter, card, false);
    Paint::icon(painter, card.adjusted(0, 12, 0, -48), "hourglass_top", colors.SelectedSettingFrameColor, 36);
    Paint::text(painter, card.adjusted(Theme::gap, 64, -Theme::gap, -12), Aapp::Translate("Please wait..."),
                Theme::rowType, colors.SettingsFontColor, Paint::centre);
}
