#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>

namespace Platform {

using namespace std::chrono_literals;

/// Time since the clock was made. It never jumps, whatever the calendar does.
using Uptime = std::chrono::nanoseconds;

class Timer;

/// The source of every timer and time stamp, so that a test can step time instead of waiting for it.
class Clock {
public:
    virtual ~Clock() = default;

    /// Callable from any thread.
    [[nodiscard]] virtual Uptime now() const = 0;

    /// Runs `action` once after `delay`, unless `owner` has been destroyed by then.
    void after(std::chrono::milliseconds delay, QObject* owner, std::function<void()> action);

    /// Awaited, gives true after `time`. It gives false at once when `owner` is destroyed meanwhile, and the coroutine
    /// must then return without touching it. Take the answer into a local variable: g++ 12 corrupts a coroutine that
    /// awaits inside a condition and has none.
    [[nodiscard]] QCoro::Task<bool> delay(std::chrono::milliseconds time, QObject* owner);

protected:
    friend class Timer;
    /// From now on, until `disarm`, fire the timer every `timer.interval()`.
    virtual void arm(Timer& timer) = 0;
    virtual void disarm(Timer& timer) = 0;
    static void fire(Timer& timer);
};

/// A timer of the interface thread. Its handler may stop, restart or destroy it.
class Timer : public QObject {
    Q_OBJECT

public:
    enum class Mode { Repeating, SingleShot };

    Timer(Clock& clock, std::chrono::milliseconds interval, Mode mode = Mode::Repeating, QObject* parent = nullptr);
    ~Timer() override;

    /// Counts a whole interval from now, whether or not it was running.
    void start();
    void start(std::chrono::milliseconds interval);
    void stop();

    [[nodiscard]] bool isActive() const { return active; }
    [[nodiscard]] std::chrono::milliseconds interval() const { return period; }

signals:
    void timeout();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class Clock;
    void expire();

    Clock& clock;
    std::chrono::milliseconds period;
    Mode mode;
    bool active = false;
};

/// The date, time of day and time zone that the operator sees and sets.
class Calendar {
public:
    virtual ~Calendar() = default;

    /// Now, in the unit's time zone. Callable from any thread.
    [[nodiscard]] virtual QDateTime localTime() const = 0;
    [[nodiscard]] virtual bool setDateTime(const QDateTime& time) = 0;

    [[nodiscard]] virtual bool canChangeTimeZone() const = 0;
    /// Names such as "Europe/Paris".
    [[nodiscard]] virtual QStringList timeZones() const = 0;
    [[nodiscard]] virtual QString timeZone() const = 0;
    [[nodiscard]] virtual bool setTimeZone(const QString& name) = 0;
};

} // namespace Platform
