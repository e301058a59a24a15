#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

/// The instrument's ten keys: three soft keys, two run/stop keys, four arrows and Select.
enum class ButtonType { Btn1, Btn2, Btn3, LeftHold, RightHold, Left, Right, Up, Down, Select };

/// The two buttons on the handle of a scanner or a probe.
enum class ScannerButton { Start, Balance };

inline constexpr std::array softKeyTypes{ButtonType::Btn1, ButtonType::Btn2, ButtonType::Btn3};

[[nodiscard]] constexpr bool isSoftKey(ButtonType key)
{
    return key <= ButtonType::Btn3;
}

/// How a soft key is drawn.
enum class BtnState {
    Up = 0,
    Down = 1,        ///< Pressed.
    Highlighted = 2, ///< The confirming key: Done, Next.
    Locked = 4,      ///< The arrows act on what this key adjusts.
    SecondLock = 8,  ///< They act on its second function. Always together with `Locked`.
};
Q_DECLARE_FLAGS(BtnStates, BtnState)
Q_DECLARE_OPERATORS_FOR_FLAGS(BtnStates)

inline constexpr BtnStates lockBits = BtnState::Locked | BtnState::SecondLock;

[[nodiscard]] constexpr bool islocked(BtnStates state)
{
    return state.testAnyFlags(lockBits);
}

[[nodiscard]] constexpr bool secondlocked(BtnStates state)
{
    return state.testFlag(BtnState::SecondLock);
}

/// The three soft keys and the help line under them: what they say, how they look and what they do. The key table
/// assigns them; an open screen borrows them and gives them back.
class SoftKeys : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    struct Binding {
        QString text; ///< Translated.
        Handler handler;
        bool actsOnRelease = false; ///< So that holding the key can do something else.
    };

    [[nodiscard]] const Binding& binding(ButtonType key) const { return at(key).binding; }
    [[nodiscard]] QString text(ButtonType key) const { return binding(key).text; }
    /// The look to draw: a key that does nothing is always plain.
    [[nodiscard]] BtnStates state(ButtonType key) const { return binding(key).handler ? flags(key) : BtnStates{}; }
    /// The look that the key has whenever it does something.
    [[nodiscard]] BtnStates flags(ButtonType key) const { return at(key).flags; }

    [[nodiscard]] const QString& HelpText() const { return help; }
    void setHelpText(const QString& text);

    /// Borrows a soft key until the matching `popOverride`; with no text and no handler the key is blank. The loan
    /// ends early when the key table is refreshed. Other keys cannot be borrowed.
    void addTempOverride(ButtonType key, const QString& text = {}, Handler handler = {});
    /// Does nothing for a key that is not borrowed.
    void popOverride(ButtonType key);

    /// While on, the arrows and Select go to the open popup. Turning it off when it is not on throws `logic_error`.
    void TogglePopupMode(bool on);
    [[nodiscard]] bool inPopupMode() const { return popupMode; }

    /// Gives a key its own function, and ends every loan of it.
    void assign(ButtonType key, Binding binding);
    void setText(ButtonType key, const QString& text);
    /// Sets the flags of `mask` as they are in `value`.
    void setFlags(ButtonType key, BtnStates mask, BtnStates value);

    void resetLocks();
    /// Unlocks the other keys and takes this one to its next stage: unlocked, locked, second lock, unlocked.
    /// `stages` is 1 for a key without a second lock.
    void cycleLock(ButtonType key, int stages);

signals:
    /// A text, a look or the help line.
    void changed();
    /// The key has its own function again, and whoever had borrowed it has it no longer.
    void loansEnded(ButtonType key);

private:
    struct Key {
        Binding binding;
        BtnStates flags;
        std::vector<Binding> beneath; ///< What the borrowers replaced, the latest last.
    };

    [[nodiscard]] Key& at(ButtonType key) { return keys.at(static_cast<std::size_t>(key)); }
    [[nodiscard]] const Key& at(ButtonType key) const { return keys.at(static_cast<std::size_t>(key)); }
    void bind(ButtonType key, Binding binding);

    std::array<Key, 3> keys;
    QString help;
    bool popupMode = false;
};
