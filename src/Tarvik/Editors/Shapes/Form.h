#pragma once

#include "Tarvik/Widgets/Pads/KeyPad.h"
#include "Tarvik/Widgets/Screen/Screen.h"
#include "Utilities/Text/Aapp.h"

#include <variant>

// The shapes that a setting can take on screen. A catalogue describes each setting as a `Form`, and `SettingScreen`
// shows any form without knowing which setting it is. All texts are translated.

using Action = std::function<void()>;
using Store = std::function<void(double)>;
using Opener = std::function<Screen*()>;

/// How a stored number is typed.
struct Keypad {
    KeyPad::Setup setup;
    std::function<double(double)> toShown = std::identity();
    std::function<double(double)> toStored = std::identity();
    /// A suffix that follows the stored value, such as the fastest scan that it allows.
    std::function<QString(double)> suffix;
    /// The function key leads to this keypad, in another unit. Without one it changes the sign.
    std::function<Keypad()> nextUnit;

    [[nodiscard]] static Keypad whole(double min, double max, double step, const QString& suffix);
    [[nodiscard]] static Keypad decimal(double min, double max, double step, int decimals, const QString& suffix);
    /// The shown value is the stored one times `factor`. The bounds and the step are as shown.
    [[nodiscard]] Keypad scaled(double factor) const;
    /// The stored value is a whole number of `1 / parts`.
    [[nodiscard]] Keypad inParts(double parts) const;
    [[nodiscard]] Keypad withSignKey() const;
};

struct NumberEntry {
    double value = 0;
    Store store;
    Keypad keypad;
    bool live = true; ///< Stored with every digit, and not only on Enter.
    /// Undoes the typing; by default `value` is stored again.
    Action restore;
    /// Someone is waiting for the number, so backing out of it cancels.
    bool isAnswer = false;
};

struct TextEntry {
    QString text;
    std::function<void(const QString&)> store;
    bool allowBlank = false;
};

struct Slider {
    int min;
    int max;
    std::function<int()> value;
    std::function<void(int)> store;
    bool showsPercent = false;
};

struct Choice {
    QString label;
    Action apply;
    QString detail;
    std::optional<QColor> swatch;
    /// For the custom row: picking it opens the keypad.
    std::optional<NumberEntry> custom;
    /// Picking it opens a screen, with which the editor ends.
    Opener opens;
    /// In place of `apply`, for work that takes time: the editor ends when it is done.
    std::function<QCoro::Task<>()> work;
};

struct Choices {
    std::vector<Choice> rows;
    int current = -1;
    /// The arrows apply each row that they reach. A confirmation waits for Select.
    bool instantApply = true;
    /// Notes the setting as it is now, and gives what puts it back.
    std::function<Action()> snapshot;
    QString note;
};

struct MenuItem {
    QString label;
    QString value;
    Opener opens; ///< It may give null, having acted by itself.
    QString detail;
    std::optional<QColor> swatch;
};

struct Menu {
    std::vector<MenuItem> items;
    int first = 0; ///< Highlighted on opening. With -1 none is, and either arrow goes to the last.
    std::function<void(int)> highlighted;
    Action afterItem;
    bool leftCloses = true;
    /// For a menu whose items count only once its own Done accepts them: notes the setting as the menu opens, and
    /// gives what puts it back however else the menu ends.
    std::function<Action()> snapshot;
};

/// A screen of its own, with which the editor ends.
struct HostedView {
    Opener opens;
};

struct Form {
    using Shape = std::variant<Choices, Menu, NumberEntry, TextEntry, Slider, HostedView>;
    /// A key without an entry stays as the opener has it.
    using SoftKeyRow = std::array<std::optional<Screen::SoftKey>, 3>;

    QString title;
    Shape shape;
    int rowHeight = 0;
    SoftKeyRow softKeys{Screen::SoftKey{}, Screen::SoftKey{}, Screen::SoftKey{}};
    /// Keys that are blank while a custom value is typed, because what they do would rebuild the rows beneath.
    std::array<bool, 3> blankWhileTyping{};

    [[nodiscard]] Form withRows(int height) &&;
    [[nodiscard]] Form withSoftKey(ButtonType key, Screen::SoftKey softKey) &&;
    [[nodiscard]] Form withSoftKeyNotWhileTyping(ButtonType key, Screen::SoftKey softKey) &&;
    [[nodiscard]] Form leavingSoftKeys() &&;

    /// The present value in words: the current choice, or the number with its unit.
    [[nodiscard]] QString summary() const;
};

/// One of `values`, each labelled by `label(value)`.
template <class T>
[[nodiscard]] Choices oneOf(T current, const auto& set, const std::vector<std::type_identity_t<T>>& values,
                            const auto& label)
{
    Choices choices;
    for (const T& value : values) {
        if (value == current && choices.current < 0)
            choices.current = int(choices.rows.size());
        choices.rows.push_back({label(value), [set, value] { set(value); }});
    }
    return choices;
}

/// One of several values, each with the English key of its label.
template <class T>
[[nodiscard]] Choices oneOf(T current, const auto& set,
                            const std::vector<std::pair<const char*, std::type_identity_t<T>>>& rows)
{
    std::vector<T> values;
    for (const auto& row : rows)
        values.push_back(row.second);
    auto next = rows.begin();
    return oneOf(current, set, values, [&](const T&) { return Aapp::Translate(next++->first); });
}

/// A number from a few presets, or from the keypad.
struct Presets {
    std::function<double()> get;
    Store set;
    std::vector<double> values;
    std::function<QString(double)> label;
    /// Of the custom row, for the value that it holds.
    std::function<Keypad(double)> keypad;
    std::function<QString(double)> detail;
    /// For the presets, where they are not named as a custom value is.
    QStringList presetLabels;
    /// What the custom row holds at first, in place of a current preset that is no number to type.
    std::optional<double> firstCustom;

    /// `remembered` is the custom row's value. It takes the current one when that is no preset, or when it is empty.
    [[nodiscard]] Choices choices(std::optional<double>& remembered) const;
};

/// For a keypad that does not depend on the value.
[[nodiscard]] std::function<Keypad(double)> always(Keypad keypad);
