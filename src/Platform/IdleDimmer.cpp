#include "Platform/IdleDimmer.h"

#include <QCoreApplication>

namespace Platform {
namespace {
constexpr double dimmedShare = 0.2;
}

IdleDimmer::IdleDimmer(Display& panel, Clock& clock)
    : panel(panel), dim(clock, 0ms, Timer::Mode::SingleShot), dark(clock, 0ms, Timer::Mode::SingleShot)
{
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
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress: wake(); break;
    default: break;
    }
    return false;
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
    applied = brightness && panel.setBrightness(*brightness * shading);
    return applied;
}

} // namespace Platform
