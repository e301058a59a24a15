/*
 * Builds the forms for how long signals stay on the Lissajous plot and the C-scan, each a few
 * presets with a keypad for other values. The probe type picks between two Lissajous forms, one
 * that has persistence as an entry in its list and one with a soft key for it; both store through
 * setTrail. Times and distances are cut to hundredths on reading and on writing.
 */
#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Catalogue/ToolsCatalogue.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

namespace {

/// Cuts the decimal value, not its binary neighbour: 2.3 stays 2.3.
double inHundredths(double value)
{
    // In binary 2.3 * 100 is 229.99999999999997, which trunc alone would cut to 229. Rounded to
    // three decimals first, it is 230 and gives 2.3, while 2.349 still becomes 2.34.
    return std::trunc(Base::roundEven(value * 100, 3)) / 100;
}

QString secondsText(double seconds)
{
    return withUnit(seconds, Aapp::Translate("sec"));
}

std::function<Keypad(double)> secondsKeypad(double longest)
{
    return always(Keypad::decimal(0.1, longest, 0.1, 2, Aapp::Translate("sec")));
}

/// On a rotating scanner no time at all means "Sweep", which is stored as persistence.
void setTrail(ECController& controller, bool rotating, double seconds)
{
    DisplayOptions& options = controller.Options();
    // Asked for at the top, so that the early return for Sweep is covered too.
    saveSoon(options);
    if (rotating)
        options.setAcqLissPersistence(seconds == 0);
    // Sweep leaves the stored time as it was rather than writing 0 over it.
    if (rotating && seconds == 0)
        return;
    options.setAcqLissActiveSec(float(inHundredths(seconds)));
    if (!options.AcqLissPersistence())
        controller.Refresh(true);
}

Form rotatingTrail(ECController& controller, std::optional<double>& custom)
{
    DisplayOptions& options = controller.Options();
    Choices choices = Presets{
        .get = [&options] { return options.AcqLissPersistence() ? 0 : inHundredths(options.AcqLissEraseSec()); },
        .set = std::bind_front(setTrail, std::ref(controller), true),
        .values = {0, 1, 2},
        .label = secondsText,
        .keypad = secondsKeypad(ECController::MAX_LISS_ERASE_SECONDS),
        .presetLabels = {Aapp::Translate(
            "Sweep")}}.choices(custom);
    // The snapshot is taken as the keypad opens, and a typed time is an erase time.
    choices.snapshot = [&controller, snapshot = choices.snapshot] {
        // Taken before persistence is switched off; the other way round, restoring would not bring
        // Sweep back.
        const Action restore = snapshot();
        controller.Options().setAcqLissPersistence(false);
        controller.Refresh(true);
        return restore;
    };
    return {Aapp::Translate("Lissajous Erase"), std::move(choices)};
}

Form trail(ECController& controller, std::optional<double>& custom, const Action& rebuild)
{
    DisplayOptions& options = controller.Options();
    const bool persists = options.AcqLissPersistence();
    // A third preset of 0 reads as Never and is offered only in erase mode; with persistence on it
    // is 2 seconds, and the keypad then ends at 10.
    const Presets presets{
        .get = [&options] { return inHundredths(options.AcqLissActiveSec()); },
        .set = std::bind_front(setTrail, std::ref(controller), false),
        .values = {0.5, 1, persists ? 2.0 : 0.0},
        .label = [](double seconds) { return seconds == 0 ? Aapp::Translate("Never") : secondsText(seconds); },
        .keypad = secondsKeypad(persists ? 10 : ECController::MAX_LISS_ERASE_SECONDS)};
    // Title, presets and keypad limit were fixed by persists when the form was built, so the form
    // has to be rebuilt after the switch. The custom value is dropped first, as it belonged to the
    // other mode.
    const auto toggle = [&options, &custom, persists, rebuild] {
        options.setAcqLissPersistence(!persists);
        saveSoon(options);
        custom.reset();
        rebuild();
    };
    return Form{persists ? Aapp::Translate("Lissajous Persistence") : Aapp::Translate("Lissajous Erase"),
                presets.choices(custom)}
        .withSoftKeyNotWhileTyping(
            ButtonType::Btn1, {persists ? Aapp::Translate("To Erase") : Aapp::Translate("To Persistence"), toggle});
}

Presets cscanSeconds(DisplayOptions& options)
{
    return {.get = [&options] { return inHundredths(options.AcqCscanSec()); },
            .set =
                [&options](double seconds) {
                    options.setAcqCscanSec(float(inHundredths(seconds)));
                    saveSoon(options);
                },
            .values = {0.5, 1, 2},
            .label = secondsText,
            .keypad = secondsKeypad(5)};
}

Presets cscanDistance(DisplayOptions& options)
{
    // Distances are stored in centimetres and shown in the chosen length unit. With millimetres
    // perCm is 10: the preset 5.08 reads 50.8, and the keypad runs from 1 to 1000.
    const double perCm = unitsPerCm(options.LengthUnit());
    const QString unit = LengthUnitString(options.LengthUnit());
    const int decimals = options.LengthUnit() == LengthUnit::MM ? 1 : 2;
    return {.get = [&options] { return inHundredths(options.AcqCscanCm()); },
            .set =
                [&options](double cm) {
                    options.setAcqCscanCm(float(inHundredths(cm)));
                    saveSoon(options);
                },
            .values = {5.08, 12.7, 25.4},
            .label = [perCm, unit](double cm) { return withUnit(cm * perCm, unit); },
            .keypad = always(Keypad::decimal(0.1 * perCm, 100 * perCm, 0.1 * perCm, decimals, unit).scaled(perCm))};
}

} // namespace

std::optional<Form> persistenceSetting(ToolsSettingsControlType kind, std::optional<double>& custom,
                                       const Action& rebuild)
{
    using enum ToolsSettingsControlType;
    ECController& controller = ECController::me();
    const bool rotating = controller.Technique().Probe() == ProbeType::RotatingScanner;
    switch (kind) {
    // Only the Lissajous form depends on the probe, and only the one for other probes needs
    // rebuild, for its soft key.
    case AcqLissClearing: return rotating ? rotatingTrail(controller, custom) : trail(controller, custom, rebuild);
    case AcqLissSec2d:
        return Form{Aapp::Translate("C-scan Persistence"), cscanSeconds(controller.Options()).choices(custom)};
    case AcqLissCm2d:
        return Form{Aapp::Translate("C-scan Persistence"), cscanDistance(controller.Options()).choices(custom)};
    default: return std::nullopt;
    }
}
