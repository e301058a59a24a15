#include "Platform/IdleDimmer.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace Platform {
namespace {
constexpr double dimmedShare = 0.2;
}

IdleDimmer::IdleDimmer(Display& panel, Clock& clock, const Pins& pins)
    : panel(panel), dim(clock, 0ms, Timer::Mode::SingleShot), dark(clock, 0ms, Timer::Mode::SingleShot)
{
    connect(&pins, &Pins::changed, this, [this](Pin pin, bool asserted) {
        if (pin == Pin::PowerButton && asserted)
            wake();
    });
    connect(&dim, &Timer::timeout, this, [this] { shade(dimmedShare); });
    connect(&dark, &Timer::timeout, this, [this] { shade(0); });
    QCoreApplication::instance()->installEventFilter(this);
}

void IdleDimmer::setTimeouts(std::chrono::seconds toDim, std::chrono::seconds toDark)
{
    constexpr std::chrono::seconds longestTimer = 24h;
    dimAfter = std::min(toDim, longestTimer);
    darkAfter = std::min(toDark, longestTimer);
    wake();
}

bool IdleDimmer::setBrightness(double level)
{
    brightness = level;
    return apply();
}

bool IdleDimmer::eventFilter(QObject*, QEvent* event)
{
    return swallows(*event);
}

bool IdleDimmer::swallows(QEvent& event)
{
    const bool pointerDown = touchDown || mouseDown;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::KeyPress: {
        const bool isKey = event.type() == QEvent::KeyPress;
        const int key = isKey ? static_cast<QKeyEvent&>(event).key() : 0;
        bool& pointer = event.type() == QEvent::TouchBegin ? touchDown : mouseDown;
        // A key's repeats, and a touch that comes again as a mouse press, belong to the press that woke the screen.
        const bool wakingStill = isKey ? keyDown == key : pointerDown;
        if (!wakingStill) {
            const bool wasDark = showsNothing;
            wake();
            if (!wasDark)
                return false;
        }
        isKey ? void(keyDown = key) : void(pointer = true);
        return true;
    }
    case QEvent::KeyRelease: {
        const auto& released = static_cast<QKeyEvent&>(event);
        if (keyDown != released.key())
            return false;
        if (!released.isAutoRepeat())
            keyDown.reset();
        return true;
    }
    case QEvent::MouseMove: return pointerDown;
    case QEvent::MouseButtonRelease: return std::exchange(mouseDown, false) || pointerDown;
    case QEvent::TouchUpdate: return pointerDown;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return std::exchange(touchDown, false) || pointerDown;
    default: return false;
    }
}

void IdleDimmer::wake()
{
    shade(1);
    dimAfter > 0s ? dim.start(dimAfter) : dim.stop();
    darkAfter > 0s ? dark.start(darkAfter) : dark.stop();
}

void IdleDimmer::shade(double share)
{
    if (std::exchange(shading, share) != share || !applied)
        apply();
}

bool IdleDimmer::apply()
{
    const double level = brightness.value_or(0) * shading;
    applied = brightness && panel.setBrightness(level);
    // A write that failed leaves the panel as it was.
    if (applied)
        showsNothing = level <= 0;
    return applied;
}

} // namespace Platform
