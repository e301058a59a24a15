#include "Tarvik/Shell/Bars/StatusBar.h"

#include "CoreTarvik/Control/ECController.h"
#include "Platform/Unit.h"
#include "Tarvik/Shell/Services/PowerManager.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QPaintEvent>

namespace {

constexpr int clockWidth = 80;
constexpr int iconWidth = 26;
constexpr int gaugeWidth = 54;
constexpr int badgeWidth = 180; ///< At most; the text shrinks to fit in every language.

// Narrows `room` and returns the strip cut off. From a room that spans 0 to 800, a width of 80
// returns 720 to 800 and leaves 0 to 720. The right edge has to move first, as it then serves as
// the left edge of the strip.
QRectF takeRight(QRectF& room, qreal width)
{
    room.setRight(room.right() - width);
    return {room.right(), room.top(), width, room.height()};
}

QRectF upperHalf(const QRectF& area)
{
    return area.adjusted(0, 0, 0, -area.height() / 2);
}

QRectF lowerHalf(const QRectF& area)
{
    return area.adjusted(0, area.height() / 2, 0, 0);
}

const char* iconOf(NetworkGlyph glyph)
{
    switch (glyph) {
    case NetworkGlyph::Wired: return "settings_ethernet";
    case NetworkGlyph::Serving: return "computer";
    case NetworkGlyph::RemoteViewer: return "screen_share";
    default: return "wifi";
    }
}

// Up to 5 percent is bad, 6 to 20 is a warning, and 21 or more is good.
QColor gaugeColor(int percent)
{
    const Theme::Colors& colors = Theme::colors();
    return percent <= 5 ? colors.BadColor : percent <= 20 ? colors.FaultBorderColor : colors.GoodColor;
}

} // namespace

StatusBar::StatusBar(ECController& controller, const PowerManager& power, QWidget* parent)
    : QWidget(parent), controller(controller), power(power)
{
    // `update` is overloaded, so the version without arguments has to be picked out by type.
    const auto repaint = qOverload<>(&QWidget::update);
    connect(&controller, &ECController::mainPageUpdateClock, this, &StatusBar::updateClock);
    connect(&controller.Technique(), &TarvoTechnique::propertyChanged, this, repaint);
    connect(&controller.System(), &SystemOptions::changed, this, repaint);
    connect(&controller.Files().Processor(), &Utilities::BackgroundFileProcessor::changed, this, repaint);
    connect(&power, &PowerManager::changed, this, repaint);
    // A start, a stop, a lost link, a clear and a recording opened are each followed by a redraw.
    connect(&controller, &ECController::mainPageRedraw, this, &StatusBar::followStandIn);
    // Both are called once by hand, so that the first paint has a time and the right badge without
    // waiting for a signal.
    updateClock();
    followStandIn();
}

void StatusBar::followStandIn()
{
    if (std::exchange(standIn, controller.State().SignalIsStandIn()) != standIn)
        update();
}

void StatusBar::updateClock()
{
    datetime = Utilities::formatValue(controller.Unit().calendar().localTime(), "yyyy-MM-dd\nHH : mm : ss");
    // This strip starts exactly where `room` ends once `paintEvent` has taken the clock, which is
    // what lets a tick skip the rest of the row. Change the margin or the clock's width in both
    // places.
    update(width() - clockWidth - Theme::gap, 0, clockWidth, height());
}

// A slim row drops the margins and the line with the application, and uses a smaller clock.
bool StatusBar::isSlim() const
{
    return height() < Theme::touchHeight;
}

void StatusBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRectF room = rect().adjusted(12, 0, -Theme::gap, 0);
    paintClock(painter, room);
    // The area to repaint lies wholly within the clock, so nothing further left needs drawing.
    if (event->rect().left() >= room.right())
        return;
    // The order of these calls is the order on screen, from the right. The technique must come
    // last, since it takes no strip of its own but fills the remainder.
    paintBattery(painter, room);
    paintConnections(painter, room);
    paintFileQueue(painter, room);
    paintStandIn(painter, room);
    paintTechnique(painter, room.adjusted(0, 0, -Theme::gap, 0));
}

void StatusBar::paintClock(QPainter& painter, QRectF& room) const
{
    const int margin = isSlim() ? 0 : 5;
    const QRectF area = takeRight(room, clockWidth).adjusted(0, margin, 0, -margin);
    const Theme::Type type{isSlim() ? 10 : 12};
    Paint::readout(painter, upperHalf(area), datetime.section(u'\n', 0, 0), type, Theme::colors().SecondaryFontColor,
                   Paint::right);
    Paint::readout(painter, lowerHalf(area), datetime.section(u'\n', 1), type.bold(), Theme::colors().SettingsFontColor,
                   Paint::right);
}

void StatusBar::paintBattery(QPainter& painter, QRectF& room) const
{
    const Theme::Colors& colors = Theme::colors();
    // A negative reading counts as empty.
    const int percent = std::max(power.battery(), 0);
    if (!power.pluggedIn())
        Paint::readout(painter, takeRight(room, 38), PercentString(percent), Theme::helpType, colors.SecondaryFontColor,
                       Paint::centre);

    QRectF outline(0, 0, gaugeWidth + 6, 16);
    // The centre is rounded to whole pixels, so that the half-pixel inset below puts the thin
    // outline on pixel centres and keeps it sharp.
    outline.moveCenter(takeRight(room, outline.width() + Theme::gap).center().toPoint());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colors.SecondaryFontColor);
    painter.drawRoundedRect(outline.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.restore();

    // Charging is asked first, so the plug means connected but not charging. On battery the bar is
    // 3 pixels inside the outline: 50 percent fills 27 of its 54 pixels, and a reading above 100
    // is held at full.
    if (power.charging())
        Paint::icon(painter, outline, "bolt", colors.GoodColor, 15);
    else if (power.pluggedIn())
        Paint::icon(painter, outline, "power", colors.FaultBorderColor, 15);
    else
        painter.fillRect(QRectF(outline.left() + 3, outline.top() + 3, gaugeWidth * std::min(percent, 100) / 100.0, 10),
                         gaugeColor(percent));
}

void StatusBar::paintConnections(QPainter& painter, QRectF& room) const
{
    const SystemOptions& system = controller.System();
    const auto paint = [&](const char* icon, bool connected) {
        Paint::icon(painter, takeRight(room, iconWidth), icon,
                    connected ? Theme::colors().GoodColor : Theme::colors().SecondaryFontColor, 20);
    };
    if (system.BluetoothEnabled())
        paint("bluetooth", system.NumPaired() > 0);
    // A connection shows its icon even with Wi-Fi off, as a wired one may; Wi-Fi that is on but
    // not connected shows it in the plain colour.
    if (system.NetworkConnected() || system.WifiEnabled())
        paint(iconOf(system.NetworkGlyph()), system.NetworkConnected());
}

void StatusBar::paintFileQueue(QPainter& painter, QRectF& room) const
{
    const Utilities::BackgroundFileProcessor& queue = controller.Files().Processor();
    // Stands apart from the progress, so a message stays visible when the queue has nothing to
    // count.
    if (!queue.Messages().empty())
        Paint::icon(painter, takeRight(room, iconWidth), "warning", Theme::colors().FaultBorderColor, 20);
    // Also keeps the division for the progress bar from having a zero divisor.
    if (queue.Total() == 0)
        return;
    // With 8 in total and 5 remaining, this is 3: the text reads 3/8 and the bar is filled to
    // 0.375. It is held at 0 should more remain than the total.
    const int done = std::max(queue.Total() - queue.Remain(), 0);
    const QRectF area = takeRight(room, 56).adjusted(Theme::smallGap, 0, -Theme::smallGap, 0);
    Paint::readout(painter, area.translated(0, -4), Utilities::format("{0}/{1}", done, queue.Total()), {11},
                   Theme::colors().SecondaryFontColor, Paint::centre);
    Paint::progress(painter, QRectF(area.left(), area.center().y() + 5, area.width(), 4), double(done) / queue.Total());
}

void StatusBar::paintStandIn(QPainter& painter, QRectF& room) const
{
    if (!standIn)
        return;
    const QString text = Aapp::Translate("Simulated signal");
    const Theme::Type type = Theme::plotType.bold();
    // As wide as the text and a gap on either side, up to the limit. The further gap taken with
    // the strip is cut from its left, which parts the badge from the technique's name.
    const qreal width = std::min<qreal>(Paint::textSize(text, type).width() + 2 * Theme::gap, badgeWidth);
    const qreal margin = isSlim() ? 3 : 10;
    const QRectF area = takeRight(room, width + Theme::gap).adjusted(Theme::gap, margin, 0, -margin);
    const QColor& color = Theme::colors().FaultBorderColor;
    Paint::plate(painter, area, Qt::transparent, color);
    Paint::line(painter, area.adjusted(Theme::smallGap, 0, -Theme::smallGap, 0), text, type, color, Paint::centre);
}

void StatusBar::paintTechnique(QPainter& painter, const QRectF& room) const
{
    const TarvoTechnique& technique = controller.Technique();
    const Theme::Colors& colors = Theme::colors();
    // One line, as there is no height for two; otherwise the name is above and the translated
    // application below.
    if (isSlim())
        return Paint::text(painter, room, technique.Name(), Theme::helpType.bold(), colors.SettingsFontColor);
    Paint::text(painter, room.adjusted(0, 2, 0, -19), technique.Name(), Theme::softKeyType, colors.SettingsFontColor);
    Paint::text(painter, room.adjusted(0, 24, 0, -3), Aapp::Translate(technique.Application()), Theme::plotType,
                colors.SecondaryFontColor);
}
