/*
 * Two timers, restarted whenever the display is woken, shade the set brightness to a fifth and
 * then to nothing. An application-wide event filter sees input before its receiver and swallows a
 * press that lit a dark screen, along with the moves, repeats and releases that belong to it.
 * Moves and releases do not restart the timers.
 */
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
    switch (event.type()) {
    case QEvent::KeyPress: {
        const auto& pressed = static_cast<QKeyEvent&>(event);
        // Holding down the key that woke the screen must not act on what it lit. Another key
        // starts afresh.
        if (keyDown == pressed.key() && pressed.isAutoRepeat())
            return true;
        keyDown.reset();
        if (!wakeFromDark())
            return false;
        keyDown = pressed.key();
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
    case QEvent::TouchBegin: touchDown = mouseDown = false; return touchDown = wakeFromDark();
    // The touch that woke the screen has already lit it, so wakeFromDark would now say false. That
    // is why touchDown is asked first.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A touch comes again as a mouse press, within its own sequence.
        return mouseDown = touchDown || wakeFromDark();
    case QEvent::MouseMove: return mouseDown || touchDown;
    // The exchange stands first so that the flag is cleared even while a touch is down.
    case QEvent::MouseButtonRelease: return std::exchange(mouseDown, false) || touchDown;
    case QEvent::TouchUpdate: return touchDown;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return std::exchange(touchDown, false);
    default: return false;
    }
}

bool IdleDimmer::wakeFromDark()
{
    // Read first, because waking changes it.
    const bool wasDark = showsNothing;
    wake();
    return wasDark;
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
    // A brightness of 0.8 gives 0.16 when dimmed. Until a brightness has been set, nothing is
    // written and the result is false.
    const double level = brightness.value_or(0) * shading;
    applied = brightness && panel.setBrightness(level);
    // A write that failed leaves the panel as it was.
    if (applied)
        showsNothing = level <= 0;
    return applied;
}

} // namespace Platform
