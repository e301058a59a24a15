#pragma once

#include <QObject>

#include <chrono>
#include <filesystem>

namespace Platform {

/// The unit's three inputs. Each is wired to pull its line low while its condition holds.
enum class Pin { PowerButton, MainsPresent, BatteryHot };

class Pins : public QObject {
    Q_OBJECT

public:
    /// False when the unit has no pins that can be read.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    /// False until the pin's line has been read once: until then it has no level, and is asserted no more than at
    /// rest. A pin that the unit does not have is known, and never asserted.
    [[nodiscard]] virtual bool isKnown(Pin pin) const = 0;
    [[nodiscard]] virtual bool isAsserted(Pin pin) const = 0;

signals:
    /// On the interface thread, also for the first reading of a line whose level was not known.
    void changed(Platform::Pin pin, bool asserted);
};

/// What the program can ask of the unit's power.
enum class PowerRequest { ShutDown, Restart };

class Power : public QObject {
    Q_OBJECT

public:
    virtual void shutDown(std::chrono::milliseconds delay) = 0;
    virtual void restart(std::chrono::milliseconds delay) = 0;
    /// Withdraws a shut-down or restart whose delay has not run out.
    virtual void cancelShutdown() = 0;
    /// Holds off the operating system's own blanking of the display.
    virtual void keepDisplayOn(bool on) = 0;

signals:
    void suspending();
    void resumed();
    /// The unit is going down: the program saves and ends.
    void goingDown();
    /// What the program asked for will not happen: the system refused it, did not answer, or withdrew it after
    /// announcing it. A refused shut-down is first answered with `resumed`, as the program suspends itself before it
    /// asks.
    void refused(Platform::PowerRequest request);
};

class Display {
public:
    virtual ~Display() = default;

    /// From 0 to 1. False when the display has no brightness control.
    virtual bool setBrightness(double level) = 0;
    /// Turns the picture to 90 or 270 degrees.
    [[nodiscard]] virtual bool setOrientation(int degrees) = 0;
};

/// The speaker. A unit without sound is no error.
class Sound {
public:
    virtual ~Sound() = default;

    /// Loops a WAV file, at a volume from 0 to 1, until `stopTone`.
    virtual void playTone(const std::filesystem::path& file, double volume) = 0;
    virtual void stopTone() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
};

} // namespace Platform
