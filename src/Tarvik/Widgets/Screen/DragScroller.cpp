#include "Tarvik/Widgets/Screen/DragScroller.h"

#include "Tarvik/Widgets/Screen/ScreenContext.h"

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

namespace {

constexpr double tapSlack = 12; ///< A gloved finger moves this far without meaning to.
constexpr double slowestGlide = 60;
constexpr double speedKeptPerStep = 0.95;
constexpr auto glideStep = 16ms;
constexpr auto restBeforeRelease = 80ms;

Platform::Uptime now()
{
    return ScreenContext::current().clock.now();
}

} // namespace

DragScroller::DragScroller() : gliding(ScreenContext::current().clock, glideStep)
{
    connect(&gliding, &Platform::Timer::timeout, this, &DragScroller::glide);
}

void DragScroller::setRange(int pixels)
{
    range = std::max(pixels, 0);
    place(position);
}

void DragScroller::scrollTo(double offset)
{
    gliding.stop();
    place(offset);
}

void DragScroller::press(double y)
{
    // A touch that stops a glide is not meant for the row that happens to be under it.
    dragging = gliding.isActive();
    gliding.stop();
    speed = 0;
    lastY = y;
    lastMove = now();
}

void DragScroller::move(double y)
{
    dragging = dragging || std::abs(y - lastY) > tapSlack;
    if (!dragging)
        return;
    const double step = std::exchange(lastY, y) - y;
    if (const double seconds = Seconds(now() - std::exchange(lastMove, now())).count(); seconds > 0)
        speed = (speed + step / std::max(seconds, 0.004)) / 2;
    place(position + step);
}

bool DragScroller::release()
{
    if (dragging && now() - lastMove < restBeforeRelease && std::abs(speed) > slowestGlide)
        gliding.start();
    return !dragging;
}

void DragScroller::glide()
{
    place(position + speed * Seconds(glideStep).count());
    speed *= speedKeptPerStep;
    if (std::abs(speed) < slowestGlide || position <= 0 || position >= range)
        gliding.stop();
}

void DragScroller::place(double offset)
{
    const double limited = std::clamp<double>(offset, 0, range);
    if (std::exchange(position, limited) != limited)
        emit scrolled();
}
