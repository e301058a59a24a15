#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>

namespace Platform {

enum class RadioState {
    NotFound,
    Unknown,
    On,
    Off,
    Disabled, ///< Blocked by a switch or by the firmware.
    Error,    ///< Its service did not answer.
};

/// What came of asking for a radio to be switched.
enum class RadioSwitch {
    Allowed,
    Refused,
    Unanswered, ///< Its service was away or silent: it may be asked again once it answers.
};

/// A transmitter that can be switched. Like every awaited call of the platform, these end by themselves within a
/// bounded time and resume on the interface thread.
class Radio {
public:
    virtual ~Radio() = default;

    [[nodiscard]] virtual QCoro::Task<RadioState> radioState() = 0;
    [[nodiscard]] virtual QCoro::Task<RadioSwitch> switchRadio(bool on) = 0;
};

/// Something within radio range: a Bluetooth device, or a casting receiver, which has only the first two.
struct Device {
    QString id;
    QString name;
    QStringList categories; ///< Such as "Audio.Speaker" or "Input.Keyboard".
    bool present = true;    ///< False for a device that is only remembered.
    bool canPair = false;
    bool paired = false;
    bool connected = false;

    bool operator==(const Device&) const = default;
};

/// One search for devices. It begins when control returns to the event loop and goes on reporting changes after the
/// first round, until it is stopped or destroyed. Its signals come on the interface thread, never from inside a call.
class DeviceWatcher : public QObject {
    Q_OBJECT

public:
    /// `stopped` follows, once, however often this is called.
    virtual void stop() = 0;

signals:
    void added(const Platform::Device& device);
    void updated(const Platform::Device& device);
    void removed(const QString& id);
    void enumerationCompleted();
    /// The last signal. `aborted` when the search ended without being asked to.
    void stopped(bool aborted);
};

} // namespace Platform
