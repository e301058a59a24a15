#pragma once

#include "CoreTarvik/State/Keys/KeyLayout.h"
#include "Platform/Clock.h"

/// Turns presses and releases into actions, one key at a time. A held arrow repeats with a growing step; holding Clear
/// or a run/stop key does something else than tapping it.
class KeyInput : public QObject {
public:
    KeyInput(AppState& state, SoftKeys& softKeys, Platform::Clock& clock);

    /// Gives all eight assignable keys their meaning.
    void apply(const KeyLayout& layout);

    void press(ButtonType key);
    void release(ButtonType key);
    /// A press and its release at once of a button of the scanner. It keeps to the guards of the run/stop keys, not to
    /// their meaning: nothing while another key is down or the name keyboard is open.
    void scannerPressed(ScannerButton button);
    /// Stops the repeats. The key still counts as down until it is released.
    void cancelHolding();
    /// The key that is down does nothing more: its repeats stop, and its release only lets it go.
    void disarm();

    /// From a held key's first repeat on.
    [[nodiscard]] bool isHeld() const { return held; }
    /// For cursors and geometry: 1 on a press, then a share of the data that grows by a tenth with each repeat.
    [[nodiscard]] int cursorStep() const { return cursorAmount; }
    /// For gains and widths: 1 on a press, and one more with each repeat.
    [[nodiscard]] int otherStep() const { return otherAmount; }

private:
    void assign(ButtonType key, const SoftKeyEntry& entry);
    void letGo();
    void runSoftKey(ButtonType key);
    void navigate(ButtonType key);
    void beginRepeating();
    void repeat();

    AppState& state;
    SoftKeys& softKeys;
    Platform::Clock& clock;
    Navigation navigation;

    std::optional<ButtonType> down;
    Platform::Timer holdTimer;
    Platform::Timer repeatTimer;
    Platform::Uptime lastTick{}; ///< Of the hold, then of each repeat.
    bool held = false;
    bool disarmed = false;
    int cursorAmount = 1;
    int otherAmount = 1;
};
