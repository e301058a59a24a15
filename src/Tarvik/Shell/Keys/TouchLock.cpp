/*
 * Covers its parent's touches while touch is disabled, showing a hint near the finger until a
 * double tap enables touch again. Its visibility follows `DisplayOptions`, so the double tap just
 * changes the option and the signal hides the widget. An empty `bar` means that no hint is shown.
 */
#include "Tarvik/Shell/Keys/TouchLock.h"

#include "CoreTarvik/Model/DisplayOptions.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

namespace {

constexpr int barHeight = 72;
constexpr int sideMargin = 50;
constexpr int aboveFinger = 20;

} // namespace

TouchLock::TouchLock(DisplayOptions& options, QWidget* parent) : QWidget(parent), options(options)
{
    const auto follow = [this] { setVisible(this->options.TouchDisabled()); };
    connect(&options, &DisplayOptions::changed, this, follow);
    follow();
}

void TouchLock::positionAtPointer(int y)
{
    hideIndicator();
    // Places the hint 20 pixels above the finger: a touch at 300 gives 208 to 280. Near the top it
    // stops at 0, and a drag below the widget cannot push it past the bottom.
    const int top = std::min(height() - barHeight, std::max(0, y - aboveFinger - barHeight));
    bar = QRect(sideMargin, top, width() - 2 * sideMargin, barHeight);
    update(bar);
}

void TouchLock::hideIndicator()
{
    // Repaints where the hint was, with `bar` already empty.
    update(std::exchange(bar, {}));
}

void TouchLock::paintEvent(QPaintEvent*)
{
    if (bar.isEmpty())
        return;
    QPainter painter(this);
    const QColor& ink = Theme::colors().SettingsFontColor;
    Paint::rowPlate(painter, bar, true);
    Paint::icon(painter, QRect(bar.topLeft(), QSize(barHeight, barHeight)), "do_not_touch", ink, 32);
    Paint::text(painter, bar.adjusted(barHeight, 0, -Theme::gap, 0),
                Aapp::Translate("Touch is disabled.\nDouble tap to enable it."), Theme::rowType, ink);
}

void TouchLock::mousePressEvent(QMouseEvent* event)
{
    positionAtPointer(event->pos().y());
}

void TouchLock::mouseMoveEvent(QMouseEvent* event)
{
    // A drag moves a hint that is showing but does not bring back one that the double tap has
    // hidden.
    if (!bar.isEmpty())
        positionAtPointer(event->pos().y());
}

void TouchLock::mouseDoubleClickEvent(QMouseEvent*)
{
    hideIndicator();
    options.setTouchDisabled(false);
}
