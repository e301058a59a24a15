#pragma once

#include "CoreTarvik/State/Keys/SoftKeys.h"

#include <optional>

class AppState;

/// A signal or an operation of `AppState`. A key without one does nothing.
using KeyAction = void (AppState::*)();

/// The flags of a soft key that a state decides, and their values. The others stay as they are.
struct KeyLook {
    BtnStates decided;
    BtnStates value;
};

struct SoftKeyEntry {
    QString text; ///< Translated.
    KeyAction action = nullptr;
    KeyLook look;
    KeyAction then = nullptr; ///< Runs after `action`.
};

struct Arrows {
    KeyAction up = nullptr;
    KeyAction down = nullptr;
    KeyAction left = nullptr;
    KeyAction right = nullptr;
};

/// What the arrows and Select do, and the help line that says so.
struct Navigation {
    Arrows arrows;
    KeyAction select = nullptr;
    QString help;
    bool movesDisplay = false; ///< The arrows move the balance point or the C-scan.

    [[nodiscard]] KeyAction actionOf(ButtonType key) const;
};

/// The meaning of the keys in one state: one row of the key table.
struct KeyLayout {
    SoftKeyEntry btn1;
    SoftKeyEntry btn2;
    SoftKeyEntry btn3;
    Navigation navigation;
};

/// The row for the present state; none for a state that leaves the keys as they are.
[[nodiscard]] std::optional<KeyLayout> keyLayoutFor(const AppState& state);

/// The arrows and Select while they serve an open setter, popup or keyboard.
[[nodiscard]] Navigation standaloneNavigation();
