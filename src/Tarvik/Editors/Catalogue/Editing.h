#pragma once

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Editors/TechSettingsControl.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

using Type = TechSettingsControlType;

/// One setting and all that its description may need. It is cheap to copy, and the actions of a form hold a copy.
struct Editing {
    using Subject = TechSettingsControl::Subject;

    /// Without an editor, the form is only good for its summary.
    Editing(Type type, Subject subject, TechSettingsControl::Options options = {},
            TechSettingsControl* editor = nullptr);

    Type type;
    Subject subject;
    TechSettingsControl::Options options;
    TechSettingsControl* editor;
    int chan = 0; ///< The channel is kept by its number, since a technique remakes its channels.

    ECController& controller = ECController::me();
    TarvoTechnique& technique = controller.Technique();
    DisplayOptions& display = controller.Options();
    ECData& data = controller.Data();

    [[nodiscard]] Form form() const;

    [[nodiscard]] TarvoTechChannel& channel() const;
    /// The channel, and its sister when that is to follow.
    [[nodiscard]] std::vector<TarvoTechChannel*> channels(bool alwaysSister = false) const;
    [[nodiscard]] bool isRotating() const { return technique.Probe() == ProbeType::RotatingScanner; }
    /// "Ch. 2 & 3 " and the translation of `key`.
    [[nodiscard]] QString channelTitle(const char* key, bool alwaysSister = false) const;

    /// The same subject under another type, for its summary.
    [[nodiscard]] Editing as(Type other) const;
    [[nodiscard]] Screen* open(Type other) const;
    /// A menu row that opens another type's editor, and shows that type's summary unless given a value.
    [[nodiscard]] MenuItem item(const char* label, Type other, std::optional<QString> value = {}) const;
    /// The presets with this type's custom value, which is remembered while the program runs.
    [[nodiscard]] Choices withCustom(const Presets& presets) const;

    /// A setter of the technique as an action.
    template <class Value>
    [[nodiscard]] auto setter(void (TarvoTechnique::*set)(Value)) const
    {
        return [&technique = technique, set](auto value) { (technique.*set)(static_cast<Value>(value)); };
    }

    /// A number of the technique, from presets or the keypad.
    template <class Value>
    [[nodiscard]] Choices number(Value (TarvoTechnique::*get)() const, void (TarvoTechnique::*set)(Value),
                                 Presets presets) const
    {
        presets.get = [&technique = technique, get] { return double((technique.*get)()); };
        presets.set = setter(set);
        return withCustom(presets);
    }
};

/// The catalogue: one specialisation for each setting type, in the files beside this one. A type without one does not
/// link.
template <Type>
[[nodiscard]] Form describe(const Editing& e);

[[nodiscard]] inline Form titled(const char* key, Form::Shape shape)
{
    return {Aapp::Translate(key), std::move(shape)};
}

/// A label of the form "12.5 kHz", from the English key of the unit.
[[nodiscard]] std::function<QString(double)> inUnit(const char* unit, const char* form = "0.##");

/// A menu that opens on the row that was highlighted when a menu of that type was last open.
[[nodiscard]] Menu rememberingRow(const Editing& e, std::vector<MenuItem> items);

// Keypads that several families share.
/// In the unit that suits the value; the function key leads to the next.
[[nodiscard]] Keypad frequencyKeypad(double hz, bool array);
/// Shows the operator's angle for a stored software angle.
[[nodiscard]] Keypad angleKeypad(const DisplayOptions& display);
/// For a length that is stored in cm. The bounds are in cm too.
[[nodiscard]] Keypad lengthKeypad(double minCm, double maxCm, LengthUnit unit);
