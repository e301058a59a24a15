/*
 * Fires timers from a sorted list of appointments instead of real time. advance sets the time to
 * each appointment in turn and lets the event loop run after each, while turn fires what is
 * already due and leaves the time alone.
 */
#include "Platform/Simulated/SteppedClock.h"

#include <QCoreApplication>

namespace Platform {
namespace {

void deliverEvents()
{
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions waiting, so they are sent by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void SteppedClock::advance(Uptime duration)
{
    const Uptime end = now() + duration;
    deliverEvents();
    while (!appointments.empty() && appointments.front().due <= end) {
        const auto [due, timer] = appointments.front();
        // Time must not run back: after a stall to 50 ms, a timer due at 20 ms fires at 50 ms.
        time = std::max(now(), due);
        disarm(*timer);
        arm(*timer);
        fire(*timer);
        deliverEvents();
    }
    time = end;
}

void SteppedClock::turn()
{
    QCoreApplication::processEvents();
    // The loop comes to an end because arm puts a timer at least 1 ms ahead of now.
    while (!appointments.empty() && appointments.front().due <= now()) {
        Timer& timer = *appointments.front().timer;
        disarm(timer);
        arm(timer);
        fire(timer);
    }
    deliverEvents();
}

void SteppedClock::arm(Timer& timer)
{
    // A timer of no length still takes a moment, or a repeating one would hold time still.
    const Uptime due = now() + std::max<Uptime>(timer.interval(), 1ms);
    appointments.insert(std::ranges::upper_bound(appointments, due, {}, &Appointment::due), {due, &timer});
}

void SteppedClock::disarm(Timer& timer)
{
    std::erase_if(appointments, [&](const Appointment& appointment) { return appointment.timer == &timer; });
}

} // namespace Platform
