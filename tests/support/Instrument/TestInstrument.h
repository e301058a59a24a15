#pragma once

#include "CoreTarvik/Control/ECController.h"
#include "Instrument/Simulated/SimulatedInstrument.h"
#include "support/Unit/TestUnit.h"

/// The whole instrument without a screen, switched on on a unit. One unit can see several in turn, as it does restarts.
class RunningInstrument {
public:
    static constexpr auto frameTime = 20ms;

    explicit RunningInstrument(TestUnit& unit);

    FileHandler files;
    SimulatedInstrument instrument;
    ECController controller;

    AppState& state = controller.State();
    ECData& data = controller.Data();
    TarvoTechnique& technique = controller.Technique();
    TarvoProbeInfo& probe = controller.ProbeInfo();
    DisplayOptions& options = controller.Options();

    /// Every message for the fault banner so far.
    QStringList faults;

    /// Lets time pass, with a frame every `frameTime`.
    void runFor(std::chrono::milliseconds time);
    void runFrame() { runFor(frameTime); }
    /// Starts, runs and stops. Throws when it does not start.
    void record(std::chrono::milliseconds time);

    void press(ButtonType key, int times = 1);
    /// Frames run while the key is down.
    void hold(ButtonType key, std::chrono::milliseconds time);
    /// The soft key with this text. Throws when there is none.
    void press(const QString& label);
    [[nodiscard]] QStringList softKeyTexts() const;

    /// Makes a stored technique the live one. Throws when there is none.
    void selectTechnique(const QString& application, const QString& name);
    /// Saves the data on show as the operator would, and gives the file.
    std::filesystem::path saveDataFile(const QString& name);

private:
    TestUnit& host;
};

/// A new unit whose last used technique is a plain one: "Default Pencil" of "Surface Cracks", at 400 kHz, unfiltered.
struct UnitWithPencilTechnique : TestUnit {
    UnitWithPencilTechnique();
};

/// The usual fixture: that unit, switched on. It shows the application list.
struct TestInstrument : UnitWithPencilTechnique, RunningInstrument {
    TestInstrument() : RunningInstrument(static_cast<TestUnit&>(*this)) {}
};

/// Counts the emissions of a signal for as long as it lives.
class SignalCount : QObject {
public:
    template <class Sender, class Signal>
    SignalCount(const Sender& sender, Signal signal)
    {
        connect(&sender, signal, this, [this] { ++count; });
    }

    [[nodiscard]] int operator()() const { return count; }

private:
    int count = 0;
};
