/*
 * Shows the soft keys with the help line below and passes touches on them to `AppState` as key
 * presses and releases. `touched` holds the key that a touch has down; a press sets it, and
 * release, sliding off, hiding or a new press all clear it through `btnReleased`. The look of a
 * key comes from `SoftKeys`, not from `touched`, so a key pressed by other means is drawn the same
 * way.
 */
#include "Tarvik/Shell/Bars/SoftKeyBar.h"

#include "CoreTarvik/State/AppState.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

namespace {

constexpr int keyRowHeight = 72;
constexpr int highlightWidth = 3;

} // namespace

SoftKeyBar::SoftKeyBar(AppState& state, QWidget* parent) : QWidget(parent), state(state)
{
    connect(&state.Keys(), &SoftKeys::changed, this, qOverload<>(&QWidget::update));
}

QRect SoftKeyBar::areaOf(ButtonType key) const
{
    // The key's enum value is its column, so the values must count up from 0. With a gap of 4, a
    // width of 484 and three keys, the edges are 0, 160 and 320, and the keys start at 4, 164 and
    // 324, each 156 wide.
    const auto edge = [this](int index) { return (width() - Theme::smallGap) * index / int(softKeyTypes.size()); };
    const int index = static_cast<int>(key);
    return {edge(index) + Theme::smallGap, Theme::smallGap, edge(index + 1) - edge(index) - Theme::smallGap,
            keyRowHeight - 2 * Theme::smallGap};
}

void SoftKeyBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const ButtonType key : softKeyTypes)
        paintKey(painter, key);
    Paint::text(painter, rect().adjusted(Theme::gap, keyRowHeight, -Theme::gap, -Theme::smallGap), state.HelpText(),
                Theme::helpType, Theme::colors().SecondaryFontColor, Paint::centre);
}

void SoftKeyBar::paintKey(QPainter& painter, ButtonType key) const
{
    const Theme::Colors& colors = Theme::colors();
    const QString text = state.Keys().text(key);
    const BtnStates look = state.Keys().state(key);
    const bool down = look.testAnyFlags(BtnState::Down | BtnState::Locked);
    const bool highlighted = look.testFlag(BtnState::Highlighted);
    const QColor ink = down ? colors.ButtonDownTextColor : colors.ButtonTextColor;

    const QRect area = areaOf(key);
    // Being down outranks having no text: an unlabelled key is see-through until it is pressed or
    // locked, and keeps its frame throughout.
    Paint::plate(painter, area,
                 down             ? colors.ButtonDownColor
                 : text.isEmpty() ? Qt::transparent
                                  : colors.ButtonUpColor,
                 highlighted ? colors.SelectedSettingFrameColor : colors.EditSettingsItemFrameColor,
                 highlighted ? highlightWidth : 1);
    Paint::text(painter, area.adjusted(6, 2, -6, -2), text, Theme::softKeyType, ink, Paint::centre);
}

void SoftKeyBar::mousePressEvent(QMouseEvent* event)
{
    // Lets go of a key whose release never came, so that two are not held at once.
    btnReleased();
    for (const ButtonType key : softKeyTypes) {
        if (areaOf(key).contains(event->pos())) {
            // Set before the press is passed on, so that if the press hides this bar, `hideEvent`
            // finds the key and releases it.
            touched = key;
            return state.ButtonPress(key);
        }
    }
}

void SoftKeyBar::mouseMoveEvent(QMouseEvent* event)
{
    // Sliding off ends the press for good; sliding back does not press the key again.
    if (touched && !areaOf(*touched).contains(event->pos()))
        btnReleased();
}

void SoftKeyBar::btnReleased()
{
    // Emptied before the call, so that one press gives one release, however many of the events
    // that end a touch follow.
    if (const std::optional<ButtonType> key = std::exchange(touched, std::nullopt))
        state.ButtonRelease(*key);
}
