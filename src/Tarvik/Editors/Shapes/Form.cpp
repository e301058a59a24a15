/*
 * Builds what the editors show: keypads, forms and rows of choices. The modifiers of Keypad return
 * a changed copy and those of Form move the form on, so both can be chained. Presets::choices()
 * turns plain numbers into rows whose closures store them, with a custom row that carries a
 * NumberEntry for the keypad.
 */
#include "Tarvik/Editors/Shapes/Form.h"

#include "Base/Rounding.h"

namespace {

/// Presets are told apart to a thousandth, the finest that any of them is stored.
bool sameValue(double a, double b)
{
    // Both are rounded first, so 0.1229 and 0.1234 are the same, while 0.1234 and 0.1236 fall on
    // either side of a step and differ.
    return Base::roundEven(a, 3) == Base::roundEven(b, 3);
}

} // namespace

Keypad Keypad::whole(double min, double max, double step, const QString& suffix)
{
    return {{.MinValue = min, .MaxValue = max, .StepValue = step, .ModeIsInt = true, .Suffix = suffix}};
}

Keypad Keypad::decimal(double min, double max, double step, int decimals, const QString& suffix)
{
    return {{.MinValue = min,
             .MaxValue = max,
             .MaxPrecision = decimals,
             .StepValue = step,
             .ModeIsInt = decimals == 0,
             .Suffix = suffix}};
}

Keypad Keypad::scaled(double factor) const
{
    Keypad keypad = *this;
    // With a factor of 100 a stored 0.25 shows as 25, and a typed 30 is stored as 0.3. The factor
    // must not be zero.
    keypad.toShown = [factor](double stored) { return stored * factor; };
    keypad.toStored = [factor](double shown) { return shown / factor; };
    return keypad;
}

Keypad Keypad::inParts(double parts) const
{
    Keypad keypad = *this;
    // Wraps the conversion that is there already, so scaled() has to come before it: called later,
    // it would replace the rounding. With 4 parts a typed 1.3 becomes 5.2, then 5, and is stored
    // as 1.25.
    keypad.toStored = [parts, exact = toStored](double shown) { return Base::roundEven(exact(shown) * parts) / parts; };
    return keypad;
}

Keypad Keypad::withSignKey() const
{
    Keypad keypad = *this;
    // Sets the caption alone. SettingScreen::keypad_FunctionKey() changes the sign for a keypad
    // without `nextUnit`.
    keypad.setup.FunctionBtnText = "⁺∕₋";
    return keypad;
}

Form Form::withRows(int height) &&
{
    rowHeight = height;
    return std::move(*this);
}

Form Form::withSoftKey(ButtonType key, Screen::SoftKey softKey) &&
{
    softKeys.at(static_cast<std::size_t>(key)) = std::move(softKey);
    return std::move(*this);
}

Form Form::withSoftKeyNotWhileTyping(ButtonType key, Screen::SoftKey softKey) &&
{
    blankWhileTyping.at(static_cast<std::size_t>(key)) = true;
    return std::move(*this).withSoftKey(key, std::move(softKey));
}

Form Form::leavingSoftKeys() &&
{
    // Empty entries, unlike the blank soft keys that a form starts with, make takeSoftKeys() pass
    // the keys over.
    softKeys = {};
    return std::move(*this);
}

QString Form::summary() const
{
    if (const auto* choices = std::get_if<Choices>(&shape); choices && choices->current >= 0)
        return choices->rows[choices->current].label;
    if (const auto* number = std::get_if<NumberEntry>(&shape)) {
        const KeyPad::Setup& setup = number->keypad.setup;
        // A precision of 2 gives the pattern 0.##.
        const QString form = "0." + QString(setup.MaxPrecision, u'#');
        return Utilities::formatValue(number->keypad.toShown(number->value), form, Aapp::Culture()) + ' ' +
               setup.Suffix;
    }
    return {};
}

Choices Presets::choices(std::optional<double>& remembered) const
{
    const double current = get();
    const auto preset = std::ranges::find_if(values, [&](double value) { return sameValue(value, current); });
    if (preset == values.end())
        remembered = current;
    else if (!remembered)
        remembered = firstCustom.value_or(current);

    // For presets 1, 2 and 5 and a present value of 3 the search ends at index 3, which is where
    // the custom row will stand. The snapshot reads the value when it is called, not when its
    // result runs.
    Choices choices{.current = int(preset - values.begin()),
                    .snapshot = [get = get, set = set] { return [set, value = get()] { set(value); }; }};
    const auto add = [&](double value, const QString& text) {
        choices.rows.push_back({text, [set = set, value] { set(value); }, detail ? detail(value) : QString()});
    };
    // The number of rows so far is the index of this preset.
    for (const double value : values)
        add(value, presetLabels.value(std::ssize(choices.rows), label(value)));
    if (keypad) {
        // What was remembered for another probe, or under other settings, may be more or less than the keypad now
        // takes; the present value stands as it is.
        const Keypad pad = keypad(*remembered);
        const double shown = pad.toShown(*remembered);
        const bool beyond = preset != values.end() && (shown > pad.setup.MaxValue || shown < pad.setup.MinValue);
        // As the keypad holds a value between its bounds.
        const double custom =
            beyond ? pad.toStored(std::min(pad.setup.MaxValue, std::max(pad.setup.MinValue, shown))) : *remembered;
        // A bounded value goes into the row only; `remembered` keeps its own, which counts again
        // under wider bounds.
        add(custom, label(custom));
        choices.rows.back().custom = NumberEntry{custom, set, pad};
    } else if (preset == values.end()) {
        // No custom row follows, so the index past the last preset would point at nothing.
        choices.current = -1;
    }
    return choices;
}

std::function<Keypad(double)> always(Keypad keypad)
{
    return [keypad = std::move(keypad)](double) { return keypad; };
}
