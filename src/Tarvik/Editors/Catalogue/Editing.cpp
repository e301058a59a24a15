/*
 * Turns a setting type and its subject into a form, and links the forms to one another. An Editing
 * carries the subject, the options and references to the controller's state; form() uses the
 * type's number to find the matching describe function in a table built at compile time. Menu rows
 * lead from there to other types, whose own forms supply the summaries where no value is given.
 * Custom values and highlighted rows live in the memory of the current screen context under the
 * type, so they outlast a single form.
 */
#include "Tarvik/Editors/Catalogue/Editing.h"

namespace {

struct CustomDefaults {
    std::map<Type, std::optional<double>> values;
};

struct LastRows {
    std::map<Type, int> rows;
};

// Entry n points to the describe of the type numbered n, so the types must run from 0 to
// settingTypeCount - 1 without a gap.
template <std::size_t... Numbers>
constexpr auto catalogueOf(std::index_sequence<Numbers...>)
{
    return std::array{&describe<static_cast<Type>(Numbers)>...};
}

constexpr auto catalogue = catalogueOf(std::make_index_sequence<settingTypeCount>());

struct FrequencyUnit {
    const char* name;
    double hertz;
    double least;
    double step;
};

constexpr FrequencyUnit frequencyUnits[] = {
    {TR_KEY("Hz"), 1, 5, 10}, {TR_KEY("kHz"), 1e3, 1, 10}, {TR_KEY("MHz"), 1e6, 0.1, 0.1}};
constexpr double highestHertz = 10e6;
constexpr double lowestArrayHertz = 100;

Keypad keypadInUnit(std::size_t index, bool array)
{
    const FrequencyUnit& unit = frequencyUnits[index];
    const double least = index == 0 && array ? lowestArrayHertz : unit.least;
    Keypad keypad =
        Keypad::decimal(least, highestHertz / unit.hertz, unit.step, index == 0 ? 0 : 2, Aapp::Translate(unit.name))
            .scaled(1 / unit.hertz)
            .inParts(1);
    keypad.setup.FunctionBtnText = keypad.setup.Suffix;
    // Made on demand, since building the next keypad here would recurse without end. After MHz,
    // index 2, the remainder leads back to Hz, index 0.
    keypad.nextUnit = [=] { return keypadInUnit((index + 1) % std::size(frequencyUnits), array); };
    return keypad;
}

} // namespace

Editing::Editing(Type type, Subject given, TechSettingsControl::Options options, TechSettingsControl* editor)
    : type(type), subject(std::move(given)), options(options), editor(editor)
{
    if (const auto* channel = std::get_if<TarvoTechChannel*>(&subject)) {
        chan = (*channel)->Chan();
        // Set for the Filters type alone, but open() hands the flag on, so the editors reached
        // from that menu cover the sister too. The or keeps a flag that the caller has set.
        this->options.ForceSister |=
            type == Type::Filters && isOneOf((*channel)->Type(), ChanType::KellAxial, ChanType::KellTrans);
    }
}

Form Editing::form() const
{
    return catalogue.at(static_cast<std::size_t>(type))(*this);
}

TarvoTechChannel& Editing::channel() const
{
    return *technique.GetChan(std::min(chan, technique.NumRawAndMixChans() - 1));
}

std::vector<TarvoTechChannel*> Editing::channels(bool alwaysSister) const
{
    if ((alwaysSister || options.ForceSister) && channel().Sister())
        return {&channel(), channel().Sister()};
    return {&channel()};
}

QString Editing::channelTitle(const char* key, bool alwaysSister) const
{
    if (!std::holds_alternative<TarvoTechChannel*>(subject))
        return Aapp::Translate(key);
    QStringList numbers;
    for (const TarvoTechChannel* each : channels(alwaysSister))
        numbers << QString::number(each->Chan() + 1);
    return Utilities::format("{0} {1} {2}", Aapp::Translate("Ch."), numbers.join(" & "), Aapp::Translate(key));
}

Editing Editing::as(Type other) const
{
    Editing copy = *this;
    copy.type = other;
    copy.editor = nullptr;
    return copy;
}

Screen* Editing::open(Type other) const
{
    // The pointer in the subject may be out of date, so the channel is looked up again by its
    // number.
    const Subject same = std::holds_alternative<TarvoTechChannel*>(subject) ? Subject(&channel()) : subject;
    return new TechSettingsControl(other, same, {.ForceSister = options.ForceSister, .standalone = options.standalone});
}

MenuItem Editing::item(const char* label, Type other, std::optional<QString> value) const
{
    // Without a value this describes the other type in full, so two types whose rows summarise
    // each other would recurse without end.
    return {Aapp::Translate(label), value ? *value : as(other).form().summary(),
            [*this, other] { return open(other); }};
}

Choices Editing::withCustom(const Presets& presets) const
{
    return presets.choices(ScreenContext::current().memory<CustomDefaults>().values[type]);
}

std::function<QString(double)> inUnit(const char* unit, const char* form)
{
    return [=](double value) { return withUnit(value, Aapp::Translate(unit), form); };
}

Menu rememberingRow(const Editing& e, std::vector<MenuItem> items)
{
    // A reference into a std::map stays valid while entries for other types are added.
    int& last = ScreenContext::current().memory<LastRows>().rows[e.type];
    return {std::move(items), last, [&last](int row) { last = row; }};
}

Keypad frequencyKeypad(double hz, bool array)
{
    return keypadInUnit(hz < 1e3 ? 0 : hz < 1e6 ? 1 : 2, array);
}

Keypad angleKeypad(const DisplayOptions& display)
{
    const bool aboutZero = isOneOf(display.AngleMode(), AngleModes::EDF, AngleModes::EDF_Fine);
    Keypad keypad =
        Keypad::decimal(aboutZero ? -180 : 0, aboutZero ? 180 : 359.9, 1, display.FineRotationControl() ? 1 : 0, "°");
    // Holds display by reference, so the options must outlive the keypad.
    keypad.toShown = [&display](double angle) { return display.SoftwareAngleToUserAngle(float(angle)); };
    keypad.toStored = [&display](double angle) { return display.UserAngleToSoftwareAngle(float(angle)); };
    return keypad;
}

Keypad lengthKeypad(double minCm, double maxCm, LengthUnit unit)
{
    const double factor = unitsPerCm(unit);
    return Keypad::decimal(minCm * factor, maxCm * factor, 0.1, 2, LengthUnitString(unit)).scaled(factor).inParts(1000);
}
