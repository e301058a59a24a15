#include "Tarvik/Widgets/Pads/KeyPanel.h"

#include "Tarvik/Widgets/Look/Paint.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"

#include <QMouseEvent>

using namespace std::chrono_literals;

namespace {

constexpr auto holdDelay = 500ms;
constexpr auto repeatInterval = 20ms;
constexpr auto pressedLook = 80ms;
constexpr int rowPitch = 62;

} // namespace

KeyPanel::KeyPanel(QWidget* parent)
    : QWidget(parent), holdTimer(ScreenContext::current().clock, holdDelay),
      releaseTimer(ScreenContext::current().clock, pressedLook, Platform::Timer::Mode::SingleShot)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&releaseTimer, &Platform::Timer::timeout, this, &KeyPanel::release);
    connect(&holdTimer, &Platform::Timer::timeout, this, [this] {
        holdTimer.start(repeatInterval);
        hold(active, repeats++);
        update();
    });
}

QRectF KeyPanel::areaOf(const QRectF& cell) const
{
    const qreal column = (width() - 2 * Theme::gap + Theme::smallGap) / grid().width();
    const qreal row = height() / grid().height();
    const QPointF topLeft(std::round(Theme::gap + cell.left() * column), std::round(cell.top() * row));
    const QPointF end(std::round(Theme::gap + cell.right() * column), std::round(cell.bottom() * row));
    return {topLeft, end - QPointF(Theme::smallGap, Theme::smallGap)};
}

void KeyPanel::select()
{
    // A blank key of the symbols layer is no key at all: it neither types nor looks pressed.
    const std::vector<Key> shown = keys();
    const auto key = std::ranges::find(shown, active, &Key::id);
    if (key == shown.end() || (key->label.isEmpty() && key->icon.isEmpty()))
        return;
    down = true;
    releaseTimer.start();
    update();
    press(active);
}

QSize KeyPanel::sizeHint() const
{
    return {width(), int(grid().height() * rowPitch)};
}

void KeyPanel::setActiveKey(int id)
{
    active = id;
    update();
}

std::optional<int> KeyPanel::keyAt(const QPointF& point) const
{
    constexpr qreal halfGap = Theme::smallGap / 2.0;
    for (const Key& key : keys()) {
        const bool blank = key.label.isEmpty() && key.icon.isEmpty();
        if (!blank && areaOf(key.cell).adjusted(-halfGap, -halfGap, halfGap, halfGap).contains(point))
            return key.id;
    }
    return std::nullopt;
}

void KeyPanel::mousePressEvent(QMouseEvent* event)
{
    release();
    const std::optional<int> touched = keyAt(event->position());
    if (!touched)
        return;
    setActiveKey(*touched);
    down = true;
    holdTimer.start(holdDelay);
    press(*touched);
}

void KeyPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (down && keyAt(event->position()) != active)
        release();
}

void KeyPanel::mouseReleaseEvent(QMouseEvent*)
{
    release();
}

void KeyPanel::release()
{
    holdTimer.stop();
    releaseTimer.stop();
    repeats = 0;
    down = false;
    update();
}

void KeyPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::colors().PageBackgroundColor);
    paintEntry(painter);
    for (const Key& key : keys())
        paintKey(painter, key);
}

void KeyPanel::paintEntryPlate(QPainter& painter, const QRectF& area) const
{
    Paint::plate(painter, area, Theme::colors().EntryBackgroundColor, Theme::colors().EditSettingsItemFrameColor);
}

void KeyPanel::paintKey(QPainter& painter, const Key& key) const
{
    const Theme::Colors& colors = Theme::colors();
    const QRectF area = areaOf(key.cell);
    const bool isActive = key.id == active;
    QColor ink = key.tint.value_or(key.style == Key::Style::Confirm ? colors.SelectedSettingFrameColor
                                                                    : colors.SettingsFontColor);
    if (isActive && (down || key.style == Key::Style::Confirm)) {
        Paint::plate(painter, area, colors.ButtonDownColor);
        ink = colors.ButtonDownTextColor;
    } else {
        Paint::rowPlate(painter, area, isActive);
    }

    if (key.icon.isEmpty()) {
        const Theme::Type type = key.style == Key::Style::Character ? Theme::keyType : Theme::valueType;
        // A narrow key would break a label such as "#-+" at its hyphen; one word shrinks on one line instead.
        const bool oneWord = !key.label.contains(u' ');
        (oneWord ? Paint::readout : Paint::text)(painter, area.adjusted(3, 0, -3, 0), key.label, type, ink,
                                                 Paint::centre);
    } else {
        Paint::icon(painter, area, key.icon, ink);
    }
}
