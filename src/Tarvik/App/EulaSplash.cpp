/*
 * Paints the start-up page in rows at fixed heights, while a timer repaints just the patch around
 * the progress ring. That timer also holds the page's state: while it is active the ring is drawn
 * and the status has the normal colour, and once it has stopped the ring is gone and the status
 * has the fault colour. A new status repaints the whole page.
 */
#include "Tarvik/App/EulaSplash.h"

#include "Base/Log.h"
#include "Tarvik/Widgets/Look/Paint.h"
#include "Utilities/Text/Aapp.h"

#include <QIcon>

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"EulaSplash"};
constexpr int margin = 40;

QRectF ringArea(const QWidget& page)
{
    // The ring is 36 across and centred: on a page 800 wide it starts at 400 - 18 = 382.
    return {page.width() / 2.0 - 18, 470, 36, 36};
}

} // namespace

EulaSplash::EulaSplash(Platform::Clock& clock, const QString& version, const QString& operatingSystem)
    : clock(clock), version(version), operatingSystem(operatingSystem), status(Aapp::Translate("Starting up...")),
      turning(clock, 30ms)
{
    Log.info(SWVersion());
    // The ring's pen is 3 wide and reaches 1.5 beyond its area. The margin of 4 takes that in
    // together with the smoothed edge, so that no traces of the last position stay behind.
    connect(&turning, &Platform::Timer::timeout, this,
            [this] { update(ringArea(*this).toRect().adjusted(-4, -4, 4, 4)); });
    turning.start();
    Log.info("Done with EulaSplash()");
}

// Translated again at each paint, unlike the status, which stays in the language it was set in.
QString EulaSplash::SWVersion() const
{
    return Aapp::Translate("SW Version") + ": " + version;
}

QString EulaSplash::EulaWarning() const
{
    return Aapp::Translate(
        "Your use of this device means you accept the {0} license terms found at 'Tools->Status and Information'. If you do not accept the terms, do not use this device and contact Corvane.",
        operatingSystem);
}

void EulaSplash::setStatus(const QString& text)
{
    status = text;
    update();
}

void EulaSplash::showFailure(const QString& error)
{
    turning.stop();
    setStatus(error);
}

void EulaSplash::paintEvent(QPaintEvent*)
{
    const Theme::Colors& colors = Theme::colors();
    // Each row leaves the margin free on both sides: on a page 800 wide it runs from 40 to 760.
    const auto line = [this](int top, int height) { return QRectF(margin, top, width() - 2 * margin, height); };
    QPainter painter(this);
    painter.fillRect(rect(), colors.PageBackgroundColor);
    windowIcon().paint(&painter, QRect(width() / 2 - 70, 170, 140, 140));
    Paint::text(painter, line(326, 56), "TARVIK", {44, QFont::Bold}, colors.SettingsFontColor, Paint::centre);
    Paint::text(painter, line(384, 24), SWVersion(), Theme::noteType, colors.SecondaryFontColor, Paint::centre);
    if (turning.isActive())
        paintProgressRing(painter);
    Paint::text(painter, line(520, 110), status, Theme::rowType,
                turning.isActive() ? colors.SettingsFontColor : colors.FaultBorderColor,
                Qt::AlignHCenter | Qt::AlignTop);
    Paint::text(painter, line(660, 76), EulaWarning(), Theme::helpType, colors.SecondaryFontColor, Paint::centre);
    Paint::text(painter, line(740, 24), Aapp::Translate("View License"), Theme::helpType.bold(),
                colors.SecondaryFontColor, Paint::centre);
}

void EulaSplash::paintProgressRing(QPainter& painter) const
{
    constexpr int fullTurn = 360 * 16;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::colors().SelectedSettingFrameColor, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counterclockwise, so the minus sign turns the ring
    // clockwise, once a second. At 250 ms into a second the start is 250 * 5760 / 1000 = 1440, a
    // quarter turn; the arc is 1920 long, a third of the circle.
    painter.drawArc(ringArea(*this), -int(clock.now() % 1s * fullTurn / 1s), fullTurn / 3);
}
