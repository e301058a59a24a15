/*
 * Builds one-off actions and awaitable delays on single-shot timers. Starting a timer arms it with
 * its clock, and fire or timerEvent then leads to expire, which emits the timeout. Stopping or
 * destroying it disarms it.
 */
#include "Platform/Clock.h"

#include <coroutine>

namespace Platform {
namespace {

/// Suspends until a timer fires or goes down with its owner.
struct Delay {
    Timer* timer;
    bool elapsed = false;

    [[nodiscard]] bool await_ready() const { return false; }
    [[nodiscard]] bool await_resume() const { return elapsed; }

    void await_suspend(std::coroutine_handle<> coroutine)
    {
        // The timer is the owner's child, so the owner's destruction ends the wait with elapsed
        // still false.
        QObject::connect(timer, &QObject::destroyed, [coroutine] { coroutine.resume(); });
        QObject::connect(timer, &Timer::timeout, [this, coroutine] {
            // Without this the deletion below would resume the coroutine a second time.
            timer->disconnect();
            timer->deleteLater();
            elapsed = true;
            coroutine.resume();
        });
        timer->start();
    }
};

} // namespace

void Clock::after(std::chrono::milliseconds delay, QObject* owner, std::function<void()> action)
{
    auto* timer = new Timer(*this, delay, Timer::Mode::SingleShot, owner);
    QObject::connect(timer, &Timer::timeout, timer, &QObject::deleteLater);
    QObject::connect(timer, &Timer::timeout, owner, std::move(action));
    timer->start();
}

QCoro::Task<bool> Clock::delay(std::chrono::milliseconds time, QObject* owner)
{
    Delay wait{new Timer(*this, time, Timer::Mode::SingleShot, owner)};
    co_return co_await wait;
}

void Clock::fire(Timer& timer)
{
    timer.expire();
}

Timer::Timer(Clock& clock, std::chrono::milliseconds interval, Mode mode, QObject* parent)
    : QObject(parent), clock(clock), period(interval), mode(mode)
{
}

Timer::~Timer()
{
    stop();
}

void Timer::start()
{
    stop();
    active = true;
    clock.arm(*this);
}

void Timer::start(std::chrono::milliseconds interval)
{
    period = interval;
    start();
}

void Timer::stop()
{
    // Only an active timer is disarmed, so a second stop never reaches the clock.
    if (std::exchange(active, false))
        clock.disarm(*this);
}

void Timer::timerEvent(QTimerEvent*)
{
    expire();
}

void Timer::expire()
{
    // Comes before the signal, so that a handler's restart is not undone. Nothing may follow the
    // signal, as the handler may destroy the timer.
    if (mode == Mode::SingleShot)
        stop();
    emit timeout();
}

} // namespace Platform
