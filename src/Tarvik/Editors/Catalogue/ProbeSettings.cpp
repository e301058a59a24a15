// Which array is attached, and how its encoder's counts become distances.

#include "Tarvik/Editors/Catalogue/Editing.h"

#include <QPointer>

#include <numbers>

namespace {

// Builds the forms for the attached probe and its encoder. Each specialisation of describe reads
// the present value and returns a form whose closures write the new one back. Encoder type,
// polarity and resolution are written both to the controller's encoder assembly and to the encoder
// data, and then the controller is refreshed. The calculator works in two steps: its two entries
// change the wheel itself, and Done turns the wheel's figures into a resolution override. Lengths
// are kept in centimetres, and only keypads and labels convert them to the user's unit.
constexpr double largestNumber = 999'999;
constexpr double usualCountsPerRev = 4096;
// One foot, the distance first shown when none can be worked out from the start and end marks.
constexpr double footInCm = 30.48;

TarvoEncoderAssembly& encodersOf(const Editing& e)
{
    return e.controller.ProbeInfo().EncoderAssembly();
}

/// Without an encoder it stores nothing.
Store wheelSetter(const Editing& e, void (WheelEncoderInfo::*set)(float))
{
    // The wheel is looked up at each store rather than captured, so an encoder that came or went
    // while the form was open is handled.
    return [e, set](double value) {
        if (WheelEncoderInfo* const wheel = encodersOf(e).Encoder1())
            (wheel->*set)(float(value));
    };
}

// An empty value clears the override. The encoder data is written even without a wheel, and both
// writes come before the controller remembers and refreshes, so neither step sees a half-made
// change.
void setResolution(const Editing& e, std::optional<float> countsPerCm)
{
    if (WheelEncoderInfo* const wheel = encodersOf(e).Encoder1())
        wheel->setCountsPerCmOverride(countsPerCm);
    e.data.encoder().setEncoderResolution(countsPerCm);
    e.controller.RememberCustomEncoder();
    e.controller.Refresh();
}

// Reads the override now and returns an action that puts it back later. It keeps the override and
// not the effective resolution: a wheel that had none returns to having none, instead of being
// pinned to a number.
Action keepResolution(const Editing& e)
{
    const WheelEncoderInfo* const wheel = encodersOf(e).Encoder1();
    return [e, before = wheel ? wheel->CountsPerCmOverride() : std::nullopt] { setResolution(e, before); };
}

double countsPerRevOf(const Editing& e)
{
    const WheelEncoderInfo* const wheel = encodersOf(e).Encoder1();
    // A count of zero or less is treated like a missing encoder, so the calculator starts from
    // 4096 instead.
    return wheel && wheel->CountsPerRev() > 0 ? wheel->CountsPerRev() : usualCountsPerRev;
}

double circumferenceOf(const Editing& e)
{
    const WheelEncoderInfo* const wheel = encodersOf(e).Encoder1();
    // Without an encoder the circumference is taken as one inch, which the calculator shows as a
    // diameter of 1/π, about 0.318 in.
    return wheel ? wheel->WheelCircumference() : cmPerInch;
}

/// One of the calculator's two numbers. It is typed under the calculator's title and soft keys, and stored on Enter.
Form calculatorInput(double value, Store store, Keypad keypad)
{
    // The false is the entry's live flag and the empty lambda its restore action. Nothing is
    // undone here because the calculator's menu takes one snapshot that covers both numbers.
    return titled(TR_KEY("Encoder Resolution Calculator"),
                  NumberEntry{value, std::move(store), std::move(keypad), false, [] {}})
        .leavingSoftKeys();
}

} // namespace

template <>
Form describe<Type::GenericFlexId>(const Editing& e)
{
    TarvoProbeInfo& probe = e.controller.ProbeInfo();
    std::vector<QString> ids;
    for (const FlexFamilyInfo& family : TarvoProbeInfo::FlexProbes())
        ids.push_back(family.GenericId());
    // The present id may belong to no listed family. It is added so that the list still holds an
    // entry for it.
    if (std::ranges::count(ids, probe.FlexId()) == 0)
        ids.push_back(probe.FlexId());
    const auto set = [&probe](const QString& id) {
        // The serial number goes with the old id, so it is cleared on a real change only. The
        // comparison has to come before setFlexId, after which the two ids would be equal.
        if (id != probe.FlexId())
            probe.setFlexSN({});
        probe.setFlexId(id);
        if (const auto family = TarvoProbeInfo::knownFlexFamily(id))
            probe.setFlexName(family->SpecificDescription(id));
    };
    return titled(TR_KEY("Probe Override"), oneOf(probe.FlexId(), set, ids, TarvoProbeInfo::DisplayName)).withRows(40);
}

template <>
Form describe<Type::EncoderType>(const Editing& e)
{
    using enum EncoderAssemblyType;
    const EncoderAssemblyType current = encodersOf(e).AssemblyType();
    const auto set = [e](EncoderAssemblyType type) {
        encodersOf(e).setAssemblyType(type);
        e.data.encoder().setEncoderAssemblyType(type);
        e.controller.Refresh();
    };
    // Two types are offered, and the first depends on the present one: None gives None and Custom,
    // while Custom gives OrvilFlex and Custom.
    return titled(
        TR_KEY("Encoder Type"),
        oneOf(current, set, {isOneOf(current, None, Orvil) ? current : OrvilFlex, Custom}, EncoderTypeString));
}

template <>
Form describe<Type::EncoderPolarity>(const Editing& e)
{
    const WheelEncoderInfo* const wheel = encodersOf(e).Encoder1();
    const auto set = [e](CountDirection direction) {
        encodersOf(e).SetCountDirection(direction);
        e.data.encoder().setCountDirection(direction);
        e.controller.Refresh();
    };
    // Normal is shown when there is no wheel to ask. A choice goes to the assembly, not to the
    // wheel, so it needs no null check.
    return titled(TR_KEY("Encoder Polarity"),
                  oneOf(wheel ? wheel->CountDirection() : CountDirection::Normal, set,
                        {{TR_KEY("Normal"), CountDirection::Normal}, {TR_KEY("Reversed"), CountDirection::Reverse}}));
}

template <>
Form describe<Type::EncoderResolution>(const Editing& e)
{
    const LengthUnit unit = e.display.LengthUnit();
    const WheelEncoderInfo* const wheel = encodersOf(e).Encoder1();
    // The value is in counts per centimetre, while the keypad's limits and digits are in counts
    // per displayed unit. In inches the factor is 2.54, so 1000 per cm reads as 2540 per inch.
    Form form = titled(TR_KEY("Encoder Resolution"),
                       NumberEntry{.value = wheel ? wheel->CountsPerCm() : 1000,
                                   .store = [e](double perCm) { setResolution(e, float(perCm)); },
                                   .keypad = Keypad::decimal(1, largestNumber, 0.1, 2, countsPerLengthString(unit))
                                                 .scaled(1 / unitsPerCm(unit)),
                                   .live = false,
                                   .restore = keepResolution(e)});
    form.softKeys[1] = {Aapp::Translate("Calculator"),
                        [e] { e.editor->openNested(e.open(Type::EncoderManualCalibration), true); }};
    // Live calibration needs a moving encoder, so its soft key is left out in review mode.
    if (AppState& state = e.controller.State(); !state.ReviewMode()) {
        form.softKeys[2] = {Aapp::Translate("Live Calibration"), [e, &state] {
                                e.editor->Cleanup();
                                state.setCalibrationState(CalibrationFunction::ConfiguringEncoder);
                            }};
    }
    return form;
}

template <>
Form describe<Type::EncoderDistance>(const Editing& e)
{
    const LengthUnit unit = e.display.LengthUnit();
    const Store store = [e](double cm) {
        const std::optional<float> countsPerCm =
            e.data.encoder().CalculateEncoderResolutionBasedOnStartAndEnd(float(cm));
        // A missing result and a zero result are both ignored, which leaves the earlier resolution
        // in place.
        if (countsPerCm.value_or(0) != 0)
            e.data.encoder().setEncoderResolution(countsPerCm);
    };
    const WheelEncoderInfo* const wheel = e.data.ProbeInfo().EncoderAssembly().Encoder1();
    return titled(
        TR_KEY("Set Distance"),
        NumberEntry{.value = e.data.encoder().CalculateCurrentDistanceCmBasedOnStartAndEnd().value_or(footInCm),
                    .store = store,
                    .keypad = Keypad::decimal(0.1, 9999.9, 0.1, 2, LengthUnitString(unit)).scaled(unitsPerCm(unit)),
                    .restore = [e, before = wheel ? wheel->CountsPerCmOverride() : std::nullopt] {
                        e.data.encoder().setEncoderResolution(before);
                    }});
}

template <>
Form describe<Type::EncoderManualCalibration>(const Editing& e)
{
    const Action doneResolutionCalculator = [e] {
        // Counts per revolution over circumference gives counts per centimetre: 4096 counts on a
        // 10 cm wheel make 409.6. The check prevents a division by zero; when it fails no
        // resolution is stored, but the editor is still accepted.
        if (const WheelEncoderInfo* const wheel = encodersOf(e).Encoder1(); wheel && wheel->WheelCircumference() > 0)
            setResolution(e, wheel->CountsPerRev() / wheel->WheelCircumference());
        e.editor->accept();
    };
    // Without an override the wheel's figures are the resolution, so a calculation that is not accepted is undone,
    // on that wheel only: another probe may have come meanwhile.
    const auto snapshot = [e]() -> Action {
        WheelEncoderInfo* const before = encodersOf(e).Encoder1();
        if (!before)
            return {};
        // The QPointer turns null when its wheel is deleted, and the undo then does nothing.
        return
            [wheel = QPointer(before), counts = before->CountsPerRev(), circumference = before->WheelCircumference()] {
                if (wheel) {
                    wheel->setCountsPerRev(counts);
                    wheel->setWheelCircumference(circumference);
                }
            };
    };
    const LengthUnit unit = e.display.LengthUnit();
    const QString counts = Utilities::formatValue(countsPerRevOf(e), "0.00", Aapp::Culture());
    // Converted to the user's unit first and then divided by π, since the menu speaks of a
    // diameter while the wheel stores a circumference.
    const QString diameter =
        withUnit(circumferenceOf(e) * unitsPerCm(unit) / std::numbers::pi, LengthUnitString(unit), "0.000");
    return titled(TR_KEY("Encoder Resolution Calculator"),
                  Menu{.items = {e.item(TR_KEY("Counts Per Revolution:"), Type::EncoderCountsPerRev, counts),
                                 e.item(TR_KEY("Wheel Diameter:"), Type::EncoderCircumference, diameter)},
                       .leftCloses = false,
                       .snapshot = snapshot})
        .withSoftKey(ButtonType::Btn1, {Aapp::Translate("Cancel"), [e] { e.editor->Cleanup(); }})
        .withSoftKey(ButtonType::Btn3, {Aapp::Translate("Done"), doneResolutionCalculator});
}

template <>
Form describe<Type::EncoderCountsPerRev>(const Editing& e)
{
    return calculatorInput(countsPerRevOf(e), wheelSetter(e, &WheelEncoderInfo::setCountsPerRev),
                           Keypad::decimal(1, largestNumber, 1, 2, Aapp::Translate("counts/revolution")));
}

template <>
Form describe<Type::EncoderCircumference>(const Editing& e)
{
    const LengthUnit unit = e.display.LengthUnit();
    // The user types a diameter, and the scale turns it into the stored circumference in
    // centimetres. A typed 1 in becomes π × 2.54, about 7.98 cm. The limits apply to the typed
    // diameter.
    return calculatorInput(
        circumferenceOf(e), wheelSetter(e, &WheelEncoderInfo::setWheelCircumference),
        Keypad::decimal(1, largestNumber, 0.01, 3, LengthUnitString(unit)).scaled(unitsPerCm(unit) / std::numbers::pi));
}
