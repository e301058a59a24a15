#pragma once

#include "Platform/Hardware.h"
#include "Platform/Simulated/Outputs.h"
#include "Platform/UnitFile.h"

#include <map>

namespace Platform {

/// A line whose key is empty cannot be read: it keeps its last level, and has none before its first.
class SimulatedPins final : public Pins {
public:
    explicit SimulatedPins(const UnitFile& settings);

    [[nodiscard]] bool isAvailable() const override { return true; }
    [[nodiscard]] bool isKnown(Pin pin) const override { return levels.contains(pin); }
    [[nodiscard]] bool isAsserted(Pin pin) const override { return levels.contains(pin) && levels.at(pin); }

private:
    /// Whether the line could be read.
    bool read(Pin pin, const char* key);

    const UnitFile& settings;
    std::map<Pin, bool> levels;
};

/// A shut-down or restart shows in the outputs at once, and ends the program when its delay has run out, unless the
/// unit is set to refuse it.
class SimulatedPower final : public Power {
public:
    SimulatedPower(const UnitFile& settings, Clock& clock, Outputs& outputs);

    void shutDown(std::chrono::milliseconds delay) override { request(PowerRequest::ShutDown, delay); }
    void restart(std::chrono::milliseconds delay) override { request(PowerRequest::Restart, delay); }
    void cancelShutdown() override;
    void keepDisplayOn(bool on) override { outputs.set("keep_display_on", on ? "true" : "false"); }

private:
    void request(PowerRequest what, std::chrono::milliseconds delay);
    void goDown();

    const UnitFile& settings;
    Outputs& outputs;
    Timer countdown;
    PowerRequest pending = PowerRequest::ShutDown;
};

class SimulatedDisplay final : public Display {
public:
    explicit SimulatedDisplay(Outputs& outputs) : outputs(outputs) {}

    bool setBrightness(double level) override;
    [[nodiscard]] bool setOrientation(int degrees) override;

private:
    Outputs& outputs;
};

/// Shows the tone in the outputs, and plays it on the host's speaker when it is given one.
class SimulatedSound final : public Sound {
public:
    SimulatedSound(Outputs& outputs, Sound* speaker) : outputs(outputs), speaker(speaker) {}

    void playTone(const std::filesystem::path& file, double volume) override;
    void stopTone() override;
    [[nodiscard]] bool isPlaying() const override { return !outputs.value("tone").isEmpty(); }

private:
    Outputs& outputs;
    Sound* speaker;
};

} // namespace Platform
