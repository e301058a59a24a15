#pragma once

#include "Platform/Hardware.h"
#include "Platform/Linux/Bus/BusService.h"

#include <QDBusUnixFileDescriptor>

namespace Platform {

/// Power through logind, which is made to wait with a sleep or a shut-down until the program has saved.
/// An announced shut-down only suspends the program: logind may still withdraw it, and the system ends the program
/// when it really goes down.
class LogindPower final : public Power {
    Q_OBJECT

public:
    LogindPower(const QDBusConnection& bus, Clock& clock);

    /// The program suspends itself before it asks, so a refusal is answered with `resumed`.
    void shutDown(std::chrono::milliseconds delay) override;
    void restart(std::chrono::milliseconds delay) override;
    void cancelShutdown() override { countdown.stop(); }
    void keepDisplayOn(bool on) override { hold(&idleLock, on); }

private slots:
    void prepareForSleep(bool starting);
    void prepareForShutdown(bool starting);

private:
    /// An inhibitor lock, which holds while its descriptor is open.
    struct Lock {
        QString what;
        QString why;
        QString mode;
        bool wanted = false;
        QDBusUnixFileDescriptor descriptor;
    };

    QCoro::Task<> hold(Lock* lock, bool wanted);
    /// A lock that logind refused or left unanswered is asked for again a little later.
    QCoro::Task<> take(Lock* lock);
    void retakeLocks();
    QCoro::Task<> goDown(PowerRequest request);

    BusService logind;
    Timer countdown;
    Timer relock;
    PowerRequest pending = PowerRequest::ShutDown;
    /// What the program has asked of logind, until logind refuses or withdraws it.
    std::optional<PowerRequest> asked;
    Lock savingLock{"sleep:shutdown", "Saving the inspection", "delay"};
    Lock idleLock{"idle", "The instrument is in use", "block"};
};

} // namespace Platform
