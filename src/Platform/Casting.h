#pragma once

#include "Platform/Radio.h"

#include <memory>

namespace Platform {

/// The screen's link to one receiver. Destroying it ends the casting; it must outlive the calls that are awaited.
class CastingConnection : public QObject {
    Q_OBJECT

public:
    enum class State { Disconnected, Connecting, Connected, Rendering, Disconnecting };
    Q_ENUM(State)
    enum class Result {
        Succeeded,
        DeviceDidNotRespond,
        DeviceError,
        DeviceLocked,
        ProtectedPlaybackFailed,
        InvalidCastingSource,
        Unknown,
    };
    Q_ENUM(Result)

    [[nodiscard]] virtual Device receiver() const = 0;
    [[nodiscard]] virtual State state() const = 0;

    /// What comes of it is told by the signals.
    [[nodiscard]] virtual QCoro::Task<Result> start() = 0;
    [[nodiscard]] virtual QCoro::Task<> stop() = 0;

signals:
    void stateChanged();
    void errorOccurred(const QString& message);
};

/// Shows the screen on a Miracast receiver.
class Casting {
public:
    virtual ~Casting() = default;

    [[nodiscard]] virtual std::unique_ptr<DeviceWatcher> watch() = 0;
    [[nodiscard]] virtual std::unique_ptr<CastingConnection> createConnection(const Device& receiver) = 0;
};

} // namespace Platform
