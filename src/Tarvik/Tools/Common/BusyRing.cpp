#include "Tarvik/Tools/Common/BusyRing.h"

#include "Tarvik/Widgets/Look/Paint.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"

using namespace std::chrono_literals;

BusyRing::BusyRing(QWidget* parent) : QWidget(parent), turning(ScreenContext::current().clock, 40ms)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(96, 96);
    hide();
    connect(&turning, &Platform::Timer::timeout, this, [this] {
        degrees = (degrees + 12) % 360;
        centre();
        update();
    });
}

void BusyRing::centre()
{
    move(parentWidget()->rect().center() - rect().center());
}

void BusyRing::showEvent(QShowEvent*)
{
    centre();
    raise();
    turning.start();
}

void BusyRing::paintEvent(QPaintEvent*)
{
    constexpr int sixteenths = 16;
    QPainter painter(this);
    Paint::rowPlate(painter, rect(), false);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::colors().SelectedSettingFrameColor, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(rect().adjusted(22, 22, -22, -22), -degrees * sixteenths, 270 * sixteenths);
}
