/*
 * Turns mouse presses and function keys into one stream of instrument key signals, and paints the
 * unit around the page when the case is drawn. Both inputs end in press() and release(), which
 * keep the list of held keys, ask for a repaint and then emit. One key table serves hit testing,
 * keyboard lookup and painting. The power button has no entry in that list, only a timer that runs
 * while it is held. Lifting the mouse, sliding off a key or deactivating the window lets go of
 * everything at once.
 */
#include "Tarvik/Shell/Keys/UnitCase.h"

#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

using namespace std::chrono_literals;

namespace {

struct CaseKey {
    ButtonType type;
    Qt::Key functionKey;
    QRect area;
    const char* icon;
    const char* legend = "";
};

// Areas are in the case's coordinates and do not overlap, so the first match is the only one. The
// screen ends at y = 60 + 800 = 860, and the top row of keys starts at 868. A key has either an
// icon or a legend; the other string is empty.
constexpr CaseKey caseKeys[] = {
    {ButtonType::Btn1, Qt::Key_F1, {64, 868, 155, 32}, "remove"},
    {ButtonType::Btn2, Qt::Key_F2, {223, 868, 154, 32}, "remove"},
    {ButtonType::Btn3, Qt::Key_F3, {381, 868, 155, 32}, "remove"},
    {ButtonType::Up, Qt::Key_F4, {266, 908, 68, 32}, "keyboard_arrow_up"},
    {ButtonType::Right, Qt::Key_F5, {340, 935, 68, 48}, "keyboard_arrow_right"},
    {ButtonType::Down, Qt::Key_F6, {266, 978, 68, 32}, "keyboard_arrow_down"},
    {ButtonType::Left, Qt::Key_F7, {192, 935, 68, 48}, "keyboard_arrow_left"},
    {ButtonType::Select, Qt::Key_F8, {266, 943, 68, 32}, "", "▣"},
    {ButtonType::LeftHold, Qt::Key_F9, {64, 926, 90, 66}, "", "▶▮"},
    {ButtonType::RightHold, Qt::Key_F10, {446, 926, 90, 66}, "", "▶▮"},
};

constexpr QPoint screenOrigin{60, 60};
constexpr QRect pwrBtn{528, 12, 40, 36};
constexpr auto holdGesture = 500ms;

// The case is a thing, not a screen: it keeps its colours in both themes.
constexpr QColor backdrop{0x14, 0x16, 0x1A};
constexpr QColor shell{0x23, 0x27, 0x2E};
constexpr QColor shellEdge{0x3A, 0x40, 0x4A};
constexpr QColor keyUp{0x03, 0x03, 0x03};
constexpr QColor keyDown{0x21, 0x21, 0x21};
constexpr QColor keyInk{0xEE, 0xF2, 0xF7};
constexpr QColor engraving{0x9A, 0xA7, 0xB8};

const CaseKey* findKey(const auto& matches)
{
    const auto* found = std::ranges::find_if(caseKeys, matches);
    return found == std::end(caseKeys) ? nullptr : found;
}

const CaseKey* keyOf(const QKeyEvent& event)
{
    return findKey([&](const CaseKey& key) { return key.functionKey == event.key(); });
}

const CaseKey* keyAt(QPoint point)
{
    return findKey([&](const CaseKey& key) { return key.area.contains(point); });
}

} // namespace

UnitCase::UnitCase(Platform::Clock& clock, bool withCase)
    : withCase(withCase), powerHold(clock, holdGesture, Platform::Timer::Mode::SingleShot)
{
    setWindowTitle("Tarvik");
    // paintEvent must fill every pixel, because Qt no longer clears the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (withCase)
        setFixedSize(caseSize);
    else
        resize(screenSize);
    connect(&powerHold, &Platform::Timer::timeout, this, &UnitCase::powerButtonHeld);
}

QRect UnitCase::areaOf(ButtonType key)
{
    const CaseKey* const found = findKey([&](const CaseKey& candidate) { return candidate.type == key; });
    return found ? found->area : QRect();
}

void UnitCase::setPage(QWidget* page)
{
    // The page must be new and not null: the one already shown is scheduled for deletion here.
    // deleteLater lets a page ask for its own replacement from one of its handlers.
    if (QWidget* const previous = std::exchange(shownPage, page)) {
        previous->hide();
        previous->deleteLater();
    }
    page->setParent(this);
    // The window itself is not being resized, so the new page gets its geometry by hand. The
    // handler ignores its argument, hence the null.
    resizeEvent(nullptr);
    page->show();
}

void UnitCase::press(ButtonType key)
{
    held.push_back(key);
    update();
    emit keyPressed(key);
}

void UnitCase::release(ButtonType key)
{
    // Erases every entry of the key, so one held by both mouse and keyboard is released once; a
    // key that is not held emits nothing.
    if (std::erase(held, key) == 0)
        return;
    update();
    emit keyReleased(key);
}

void UnitCase::releaseEverything()
{
    powerHold.stop();
    update(pwrBtn);
    // release() erases the entry it is given, so the list shrinks with each pass. The newest key
    // goes first.
    while (!held.empty())
        release(held.back());
}

void UnitCase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backdrop);
    if (!withCase)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(shellEdge, 2));
    painter.setBrush(shell);
    // The pen is 2 wide and centred on the outline, so an inset of 1 keeps the whole stroke inside
    // the widget.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 36, 36);
    Paint::text(painter, QRect(0, 0, width(), screenOrigin.y()), "TARVIK", {20, QFont::Bold}, engraving, Paint::centre);

    painter.setPen(Qt::NoPen);
    painter.setBrush(powerHold.isActive() ? keyDown : keyUp);
    painter.drawRoundedRect(pwrBtn, 18, 18);
    Paint::icon(painter, pwrBtn, "power_settings_new", keyInk);
    paintKeys(painter);
}

void UnitCase::paintKeys(QPainter& painter) const
{
    for (const CaseKey& key : caseKeys) {
        const bool down = std::ranges::count(held, key.type) > 0;
        Paint::plate(painter, key.area, down ? keyDown : keyUp, down ? engraving : Qt::transparent);
        Paint::icon(painter, key.area, key.icon, keyInk);
        Paint::text(painter, key.area, key.legend, Theme::softKeyType, keyInk, Paint::centre);
        // Qt numbers these keys in sequence: for Key_F10 the difference is 9, and 9 + 1 gives
        // "F10".
        const QString functionKey = "F" + QString::number(key.functionKey - Qt::Key_F1 + 1);
        Paint::text(painter, key.area.adjusted(0, 0, -5, -2), functionKey, {10}, engraving,
                    Qt::AlignRight | Qt::AlignBottom);
    }
}

void UnitCase::resizeEvent(QResizeEvent*)
{
    if (shownPage)
        shownPage->setGeometry(withCase ? QRect(screenOrigin, screenSize) : rect());
}

void UnitCase::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    if (const CaseKey* key = keyOf(*event))
        press(key->type);
    else
        emit otherKeyPressed(event->key());
}

void UnitCase::keyReleaseEvent(QKeyEvent* event)
{
    if (const CaseKey* key = keyOf(*event); key && !event->isAutoRepeat())
        release(key->type);
}

void UnitCase::mousePressEvent(QMouseEvent* event)
{
    if (!withCase)
        return;
    if (const CaseKey* key = keyAt(event->pos()))
        press(key->type);
    if (pwrBtn.contains(event->pos())) {
        powerHold.start();
        update(pwrBtn);
    }
}

void UnitCase::mouseMoveEvent(QMouseEvent* event)
{
    const CaseKey* const key = keyAt(event->pos());
    // While the power timer runs, the pointer must stay on that button. Otherwise it must be over
    // a held key: sliding from one key to the next releases the first and does not press the
    // second.
    const bool stillOn =
        powerHold.isActive() ? pwrBtn.contains(event->pos()) : key && std::ranges::count(held, key->type) > 0;
    if (!stillOn)
        releaseEverything();
}

void UnitCase::changeEvent(QEvent* event)
{
    // The release of a key would go to whichever window has the focus by then.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        releaseEverything();
}
