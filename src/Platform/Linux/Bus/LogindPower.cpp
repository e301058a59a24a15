#include "Platform/Linux/Bus/LogindPower.h"

#include <QPointer>

namespace Platform {

namespace {

constexpr auto ManagerPath = "/org/freedesktop/login1";
constexpr auto Manager = "org.freedesktop.login1.Manager";

} // namespace

LogindPower::LogindPower(const QDBusConnection& bus, Clock& clock)
    : logind(bus, "org.freedesktop.login1"), countdown(clock, 0ms, Timer::Mode::SingleShot)
{
    connect(&countdown, &Timer::timeout, this, [this] { goDown(); });
    logind.listen(Manager, "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    logind.listen(Manager, "PrepareForShutdown", this, SLOT(prepareForShutdown(bool)));
    QMetaObject::invokeMethod(
        this, [this] { hold(&savingLock, true); }, Qt::QueuedConnection);
}

void LogindPower::shutDown(std::chrono::milliseconds delay)
{
    restarting = false;
    countdown.start(delay);
}

void LogindPower::restart(std::chrono::milliseconds delay)
{
    restarting = true;
    countdown.start(delay);
}

void LogindPower::prepareForSleep(bool starting)
{
    if (starting)
        emit suspending();
    else
        emit resumed();
    hold(&savingLock, !starting);
}

void LogindPower::prepareForShutdown(bool starting)
{
    if (starting)
        emit goingDown();
    hold(&savingLock, !starting);
}

QCoro::Task<> LogindPower::hold(Lock* lock, bool wanted)
{
    if (std::exchange(lock->wanted, wanted) == wanted)
        co_return;
    lock->descriptor = QDBusUnixFileDescriptor();
    if (!wanted)
        co_return;
    const QPointer self(this);
    const BusService::Call inhibit{ManagerPath, Manager, "Inhibit", {lock->what, "Tarvik", lock->why, lock->mode}};
    const BusReply reply = co_await logind.call(inhibit);
    if (self && lock->wanted)
        lock->descriptor = reply.values.value(0).value<QDBusUnixFileDescriptor>();
}

QCoro::Task<> LogindPower::goDown()
{
    const QPointer self(this);
    const BusService::Call request{ManagerPath, Manager, restarting ? "Reboot" : "PowerOff", {false}};
    const BusReply reply = co_await logind.call(request);
    if (self && !reply.ok() && !restarting)
        emit resumed();
}

} // namespace Platform
