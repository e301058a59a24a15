/*
 * Holds logind's inhibitor locks and asks logind to power off or reboot once a countdown has run
 * out. A lock lives as long as its descriptor: hold() drops or requests it, take() fetches it, and
 * retakeLocks() repeats after a pause the requests that brought none. Both of logind's
 * announcements go through prepareForSleep(). goDown() and prepareForShutdown() share `asked`, and
 * the one that learns of a failure first empties it, so that one request is not refused twice.
 */
#include "Platform/Linux/Bus/LogindPower.h"

#include "Base/Log.h"

#include <QPointer>

namespace Platform {

namespace {

constexpr Base::Logger Log{"LogindPower"};
constexpr auto ManagerPath = "/org/freedesktop/login1";
constexpr auto Manager = "org.freedesktop.login1.Manager";
constexpr auto relockPause = 5s;

} // namespace

LogindPower::LogindPower(const QDBusConnection& bus, Clock& clock)
    : logind(bus, "org.freedesktop.login1"), countdown(clock, 0ms, Timer::Mode::SingleShot),
      relock(clock, relockPause, Timer::Mode::SingleShot)
{
    connect(&countdown, &Timer::timeout, this, [this] { goDown(pending); });
    connect(&relock, &Timer::timeout, this, &LogindPower::retakeLocks);
    logind.listen(Manager, "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    logind.listen(Manager, "PrepareForShutdown", this, SLOT(prepareForShutdown(bool)));
    QMetaObject::invokeMethod(
        this, [this] { hold(&savingLock, true); }, Qt::QueuedConnection);
}

void LogindPower::shutDown(std::chrono::milliseconds delay)
{
    // `pending` is read when the countdown ends, not when it starts, so the later of two requests
    // decides what logind is asked.
    pending = PowerRequest::ShutDown;
    countdown.start(delay);
}

void LogindPower::restart(std::chrono::milliseconds delay)
{
    pending = PowerRequest::Restart;
    countdown.start(delay);
}

void LogindPower::prepareForSleep(bool starting)
{
    if (starting)
        emit suspending();
    else
        emit resumed();
    // This comes after the signal, because letting go of the lock allows logind to go on: directly
    // connected slots of suspending() have finished their saving by then.
    hold(&savingLock, !starting);
}

void LogindPower::prepareForShutdown(bool starting)
{
    // A shut-down whose job fails is withdrawn, so the announcement only suspends the program, as a sleep does.
    prepareForSleep(starting);
    if (starting)
        return;
    Log.info("the system does not go down after all");
    if (const std::optional<PowerRequest> withdrawn = std::exchange(asked, std::nullopt))
        emit refused(*withdrawn);
}

QCoro::Task<> LogindPower::hold(Lock* lock, bool wanted)
{
    if (std::exchange(lock->wanted, wanted) == wanted)
        co_return;
    // An empty descriptor replaces the open one, and the lock is released when its last copy
    // closes.
    lock->descriptor = QDBusUnixFileDescriptor();
    if (wanted)
        co_await take(lock);
}

QCoro::Task<> LogindPower::take(Lock* lock)
{
    const QPointer self(this);
    const BusService::Call inhibit{ManagerPath, Manager, "Inhibit", {lock->what, "Tarvik", lock->why, lock->mode}};
    const BusReply reply = co_await logind.call(inhibit);
    // `self` is tested first, since the object may be gone after the wait. If the lock was given
    // up meanwhile, the new descriptor is dropped with the reply and closes.
    if (!self || !lock->wanted)
        co_return;
    // A failed reply has no values and so yields an invalid descriptor, which starts the pause
    // before the next attempt.
    lock->descriptor = reply.values.value(0).value<QDBusUnixFileDescriptor>();
    if (!lock->descriptor.isValid())
        relock.start();
}

void LogindPower::retakeLocks()
{
    for (Lock* lock : {&savingLock, &idleLock}) {
        if (lock->wanted && !lock->descriptor.isValid())
            take(lock);
    }
}

QCoro::Task<> LogindPower::goDown(PowerRequest request)
{
    const QPointer self(this);
    const bool restarting = request == PowerRequest::Restart;
    const BusService::Call call{ManagerPath, Manager, restarting ? "Reboot" : "PowerOff", {false}};
    asked = request;
    const BusReply reply = co_await logind.call(call);
    // Logind announces before it answers, and may have withdrawn already.
    if (!self || reply.ok() || !std::exchange(asked, std::nullopt))
        co_return;
    if (!restarting)
        emit resumed();
    emit refused(request);
}

} // namespace Platform
