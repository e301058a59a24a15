#pragma once

#include <QString>

#include <optional>

class AppState;
class QWidget;

/// The help line of a screen that hosts editors: under a keypad it names the keypad's keys, and under another screen
/// it may say what that one asks. Once neither is open it says again what it said before.
class KeypadHelp {
public:
    /// Call it each time the innermost of the host's open children changes. `otherwise` is the text, if any, while
    /// `innermost` is no keypad.
    void update(AppState& state, const QWidget* innermost, std::optional<QString> otherwise = {});

private:
    /// The help line that a keypad or an editor has covered; none while neither is open.
    std::optional<QString> covered;
};
