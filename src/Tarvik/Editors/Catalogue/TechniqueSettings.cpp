// What a technique is called, which probe it drives and how it samples; and the values that are only asked for.

#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Editors/Catalogue/Editing.h"

#include <numeric>

namespace {

// Builds the forms for a technique's name, application, probe, drive, sampling and buffers, and
// for answers such as a file name that go to the editor and not to the technique. The choices hang
// together: the application limits the probe, the probe with its array or motor limits the drive
// modes, and the motor limits the speed. The helpers below hold these rules as tables, starting
// with a motor's lowest and highest speed in rpm. Each list is worked out when its form is
// described, so a stored value may no longer be in it; some forms then mark the first entry.
struct SpeedRange {
    int min;
    int max;
};

// Used in two places: the motor form lowers a speed to the new maximum, and the speed form applies
// both ends. Motors not named here, Druva among them, get 600 to 3000.
SpeedRange rpmRangeOf(MotorType motor)
{
    switch (motor) {
    case MotorType::GEMiniDrive: return {600, 3600};
    case MotorType::OlympusRA2000: return {600, 2400};
    case MotorType::Ferrow: return {175, 350};
    case MotorType::FerrowIndex: return {100, 200};
    case MotorType::PrattWhitney: return {600, 1500};
    default: return {600, 3000};
    }
}

// The order matters. When the technique's mode is not in the list, the drive mode form marks the
// first entry, so a technique in Absolute mode on OrvilKell shows DifferentialDriverPickup. Orvil
// and OrvilFlex take the default.
std::vector<DriveMode> arrayModesOf(ArrayAssembly assembly)
{
    using enum DriveMode;
    switch (assembly) {
    case ArrayAssembly::OrvilWeld: return {Absolute, Reflection, ReflectionPlus};
    case ArrayAssembly::OrvilLowFreq: return {Absolute, Reflection, TightReflection};
    case ArrayAssembly::OrvilTape: return {Absolute, TightReflection};
    case ArrayAssembly::OrvilKell: return {DifferentialDriverPickup};
    default: return {Absolute, Reflection};
    }
}

// The tests run from special to general. Motors that match none of them, such as Druva,
// PrattWhitney and Ferrow, reach the last list.
std::vector<DriveMode> scannerModesOf(MotorType motor)
{
    using enum DriveMode;
    using enum MotorType;
    if (isOneOf(motor, OlympusMiniMite, OlympusRA2000, OlympusSpitFire))
        return {DifferentialDriverPickup};
    if (isOneOf(motor, GEMiniDrive, RohmannMR3, EtherNDE))
        return {Reflection, ReflectionPlusAbsolute};
    if (motor == Virtual)
        return {Absolute,
                Differential,
                Reflection,
                TightReflection,
                ReflectionPlus,
                DifferentialDriverPickup,
                ReflectionPlusAbsolute};
    return {Absolute, Differential, Reflection, DifferentialDriverPickup, ReflectionPlusAbsolute};
}

std::vector<DriveMode> driveModesOf(const TarvoTechnique& technique)
{
    using enum DriveMode;
    // There is no default label, so a compiler can warn when a probe type is added and not
    // handled. Pencil leaves the switch and takes the list below it.
    switch (technique.Probe()) {
    case ProbeType::SurfaceArray: return arrayModesOf(technique.ArrayAssembly());
    case ProbeType::RotatingScanner: return scannerModesOf(technique.Motor());
    case ProbeType::Bobbin: return {Absolute, Differential};
    case ProbeType::Conductivity: return {Reflection};
    case ProbeType::Pencil: break;
    }
    return {Absolute, Differential, Reflection, DifferentialDriverPickup};
}

/// The applications that have a probe of their own, which their techniques therefore cannot leave.
const std::map<QString, ProbeType>& ownProbes()
{
    // Built once and returned by reference, so iterators from separate calls belong to the same
    // map and can be compared, as the probe form does with find and end. The keys are the
    // untranslated application names and must match them exactly.
    static const std::map<QString, ProbeType> probes{{"Conductivity and Coating Thickness", ProbeType::Conductivity},
                                                     {"Bolt Holes", ProbeType::RotatingScanner},
                                                     {"Tubing", ProbeType::Bobbin},
                                                     {"Surface Array", ProbeType::SurfaceArray}};
    return probes;
}

// A technique may keep its application, or move between applications that have no probe of their
// own. From "Tubing" only "Tubing" passes; from an application outside the map, every other one
// outside it passes as well.
bool isAppropriateApplication(const QString& wanted, const QString& current)
{
    return wanted == current || (!ownProbes().contains(wanted) && !ownProbes().contains(current));
}

// A negative index means that the present value is not among the choices; it becomes 0, the first
// entry. Only the mark moves: the technique keeps its value until the user picks one. The list
// must not be empty, or index 0 would point at nothing.
Choices firstUnlessCurrent(Choices choices)
{
    choices.current = std::max(choices.current, 0);
    return choices;
}

Choices offOrOn(bool current, const auto& set)
{
    return oneOf(current, set, {false, true}, BoolToOnOff);
}

// The typed number goes to the editor through setEntered, narrowed to float, and no technique is
// touched. The subject must hold a float when the form is described, because std::get throws
// std::bad_variant_access for another type.
Form calibrationInput(const Editing& e, Keypad keypad)
{
    const Store store = [e](double value) { e.editor->setEntered(float(value)); };
    return titled(TR_KEY("Calibration Input"), NumberEntry{.value = std::get<float>(e.subject),
                                                           .store = store,
                                                           .keypad = std::move(keypad),
                                                           .isAnswer = true});
}

// The subject must hold a QString, the name first shown. As with the calibration input, the result
// goes to the editor and not to a technique.
TextEntry fileName(const Editing& e)
{
    return {std::get<QString>(e.subject), [e](const QString& name) { e.editor->setEntered(name); }, true};
}

} // namespace

// A question is a `Chooser`, and depth curves are managed on the main page: neither has anything to edit here.
template <>
Form describe<Type::Custom>(const Editing&)
{
    return {};
}
template <>
Form describe<Type::DepthCurvesManager>(const Editing&)
{
    return Form().leavingSoftKeys();
}

template <>
Form describe<Type::CalibrationInputVolts>(const Editing& e)
{
    return calibrationInput(e, Keypad::decimal(0, 999.9, 0.01, 2, Aapp::Translate("volts")));
}

template <>
Form describe<Type::CalibrationInputAngle>(const Editing& e)
{
    return calibrationInput(e, angleKeypad(e.display));
}
template <>
Form describe<Type::FileName>(const Editing& e)
{
    return titled(TR_KEY("Save Data File As"), fileName(e));
}
template <>
Form describe<Type::ImageName>(const Editing& e)
{
    return titled(TR_KEY("Save Screenshot File As"), fileName(e));
}

template <>
Form describe<Type::Name>(const Editing& e)
{
    return titled(TR_KEY("Technique Name"), TextEntry{e.technique.Name(), e.setter(&TarvoTechnique::setName)});
}

template <>
Form describe<Type::Application>(const Editing& e)
{
    std::vector<QString> offered;
    for (const QString& name : e.controller.Files().GetApplicationNames()) {
        if (isAppropriateApplication(name, e.technique.Application()))
            offered.push_back(name);
    }
    // Only the label is translated. The stored name stays as the files give it, since ownProbes
    // looks it up in that form.
    return titled(TR_KEY("Application"), oneOf(e.technique.Application(), e.setter(&TarvoTechnique::setApplication),
                                               offered, [](const QString& name) { return Aapp::Translate(name); }));
}

template <>
Form describe<Type::Access>(const Editing& e)
{
    // Locked is on offer for every technique, and UnLocked is added only if the name is not a
    // reserved one.
    std::vector offered{AccessMode::Locked};
    if (!e.controller.Files().ReservedTechs().contains(e.technique.Name()))
        offered.push_back(AccessMode::UnLocked);
    // A reserved technique that is stored as unlocked has no matching entry, so Locked is marked
    // for it.
    return titled(TR_KEY("Access"), firstUnlessCurrent(oneOf(e.technique.Access(), e.setter(&TarvoTechnique::setAccess),
                                                             offered, AccessString)));
}

template <>
Form describe<Type::Probe>(const Editing& e)
{
    const auto set = e.setter(&TarvoTechnique::setProbe);
    const auto own = ownProbes().find(e.technique.Application());
    // An application without a probe of its own offers Pencil alone.
    if (own == ownProbes().end())
        return titled(TR_KEY("Probe"), oneOf(e.technique.Probe(), set, {{TR_KEY("Pencil"), ProbeType::Pencil}}));
    std::vector offered{own->second};
    // Conductivity is the one application probe with an alternative, Pencil. The other three leave
    // a single entry.
    if (own->second == ProbeType::Conductivity)
        offered.push_back(ProbeType::Pencil);
    return titled(TR_KEY("Probe"), oneOf(e.technique.Probe(), set, offered, ProbeTypeString));
}

template <>
Form describe<Type::ArrayAssembly>(const Editing& e)
{
    using enum ArrayAssembly;
    // For a surface array this choice also decides, through arrayModesOf, which drive modes can be
    // picked afterwards. The stored mode is not changed here.
    return titled(TR_KEY("Probe"),
                  oneOf(e.technique.ArrayAssembly(), e.setter(&TarvoTechnique::setArrayAssembly),
                        {Orvil, OrvilFlex, OrvilLowFreq, OrvilWeld, OrvilTape}, CoreStringers::ArrayAssemblyString))
        .withRows(40);
}

template <>
Form describe<Type::Mode>(const Editing& e)
{
    // The modes follow the present probe, array and motor. If one of these has changed since the
    // mode was chosen, the old mode may be missing from the list and the first entry is marked.
    return titled(TR_KEY("Drive Mode"), firstUnlessCurrent(oneOf(e.technique.Mode(), e.setter(&TarvoTechnique::setMode),
                                                                 driveModesOf(e.technique), DriveModeString)));
}

template <>
Form describe<Type::Motor>(const Editing& e)
{
    using enum MotorType;
    std::vector offered{Druva,           PrattWhitney, OlympusMiniMite, OlympusRA2000,
                        OlympusSpitFire, GEMiniDrive,  RohmannMR3,      EtherNDE};
    // The two Ferrow scanners are listed only when the hardware is not V1.
    if (ScreenContext::current().IsV1Hardware == false)
        offered.insert(offered.end(), {Ferrow, FerrowIndex});
    // The words of the two Ferrow names are translated, and the model designation is added to them
    // unchanged. Other motors use their usual text.
    const auto label = [](MotorType motor) {
        return motor == Ferrow        ? Aapp::Translate("Corvane Rotating Scanner") + " RS-350"
               : motor == FerrowIndex ? Aapp::Translate("Corvane Indexing Rotating Scanner") + " RS-200X"
                                      : MotorTypeString(motor);
    };
    const auto set = [&technique = e.technique](MotorType motor) {
        // Has to be worked out before setMotor, after which the technique would already report
        // Druva. Picking Druva again therefore keeps the drive mode, and only a change to it sets
        // Reflection.
        const bool becomesDruva = motor == Druva && technique.Motor() != Druva;
        technique.setMotor(motor);
        // Only the upper end is applied: 2400 rpm becomes 350 on Ferrow, while 350 rpm taken to
        // PrattWhitney stays 350, below that motor's minimum of 600.
        technique.setRpm(std::min(technique.Rpm(), rpmRangeOf(motor).max));
        if (becomesDruva)
            technique.setMode(DriveMode::Reflection);
    };
    return titled(TR_KEY("Motor Type"), oneOf(e.technique.Motor(), set, offered, label));
}

template <>
Form describe<Type::Rpm>(const Editing& e)
{
    const SpeedRange range = rpmRangeOf(e.technique.Motor());
    // A speed under the motor's minimum is stored as 0 and one over its maximum is cut to the
    // maximum. For PrattWhitney, with 600 to 1500, an entry of 400 gives 0, 600 stays, and the
    // preset 2400 gives 1500. The keypad starts at 0 so that zero can be typed. The undo writes
    // the old speed directly, without these limits.
    Choices choices = e.withCustom(
        {.get = [e] { return e.technique.Rpm(); },
         .set = [e, range](double rpm) { e.technique.setRpm(rpm < range.min ? 0 : std::min(int(rpm), range.max)); },
         .values = {1200, 1800, 2400},
         .label = inUnit(TR_KEY("rpm")),
         .keypad = always(Keypad::whole(0, range.max, 10, Aapp::Translate("rpm")))});
    // A speed that came with another motor may be one that cannot be set.
    choices.snapshot = [e] { return [e, before = e.technique.Rpm()] { e.technique.setRpm(before); }; };
    return titled(TR_KEY("Motor Speed"), std::move(choices));
}

template <>
Form describe<Type::DepthEncoder>(const Editing& e)
{
    return titled(TR_KEY("Depth Encoder"),
                  oneOf(e.technique.DepthEncoder(), e.setter(&TarvoTechnique::setDepthEncoder),
                        {DepthEncoderType::None, DepthEncoderType::DruvaDepthEncoder}, DepthEncoderString));
}

template <>
Form describe<Type::NumFreqs>(const Editing& e)
{
    const DriveMode mode = e.technique.Mode();
    // Negative numbers are codes that join a frequency count with a multi-drive configuration, and
    // only ReflectionPlusAbsolute uses them. ReflectionPlus is fixed at two frequencies.
    const std::vector<int> offered = mode == DriveMode::ReflectionPlusAbsolute ? std::vector{-1, -2, -3, -4, -5}
                                     : mode == DriveMode::ReflectionPlus       ? std::vector{2}
                                                                               : std::vector{1, 2};
    const auto label = [](int count) {
        // The lists hold no positive number but 1 and 2, so whatever is left over here is Two.
        return count < 0 ? NumFreqsString(count) : count == 1 ? Aapp::Translate("One") : Aapp::Translate("Two");
    };
    const auto set = [e](int combined) {
        // Splits the joined number. The count is its size, at most 2; the configuration is
        // -combined - 2, at least 0. So -1 gives one frequency and configuration 0, -2 gives two
        // and 0, -3 two and 1, and -5 two and 3. Plain 1 and 2 keep their count and get
        // configuration 0.
        e.technique.setNumFreqs(std::min(std::abs(combined), 2),
                                static_cast<MultiDriveConfigMode>(std::max(-combined - 2, 0)));
        // Comes after the new count is set, so that the limit for continuous mode works on the new
        // drives.
        if (e.display.ContinuousMode())
            e.technique.limitContinuousModeDrives();
    };
    return titled(TR_KEY("Number of Frequencies"),
                  oneOf(e.technique.NumFreqsAndMultiModeCombined(), set, offered, label));
}

template <>
Form describe<Type::Gain>(const Editing& e)
{
    return titled(TR_KEY("Gain"),
                  e.number(&TarvoTechnique::Gain, &TarvoTechnique::setGain,
                           {.values = {10, 20, 30},
                            .label = inUnit(TR_KEY("dB")),
                            .keypad = always(Keypad::whole(TarvoTechnique::MIN_GAIN, TarvoTechnique::MAX_GAIN, 1,
                                                           Aapp::Translate("dB")))}));
}

template <>
Form describe<Type::EncoderSampling>(const Editing& e)
{
    return titled(TR_KEY("Encoder Sampling"),
                  offOrOn(e.technique.EncoderSampling(), e.setter(&TarvoTechnique::setEncoderSampling)));
}

template <>
Form describe<Type::SampleRateSeconds>(const Editing& e)
{
    // The upper limit depends on the probe, with a separate one for surface arrays.
    const int most = e.technique.Probe() == ProbeType::SurfaceArray ? TarvoTechnique::MAX_SAMPLERATE
                                                                    : TarvoTechnique::MAX_SILLY_SAMPLERATE;
    // The presets for a rotating probe equal those of the motor speed. A rate with the same number
    // as the rpm gives 60 samples per turn: 1200 rpm is 20 turns a second, and 1200 / 20 is 60.
    return titled(
        TR_KEY("Sample Rate"),
        e.number(
            &TarvoTechnique::SampleRate, &TarvoTechnique::setSampleRate,
            {.values = e.isRotating() ? std::vector{1200.0, 1800.0, 2400.0} : std::vector{300.0, 600.0, 900.0},
             .label = inUnit(TR_KEY("per sec")),
             .keypad = always(Keypad::whole(TarvoTechnique::MIN_SAMPLERATE, most, 10, Aapp::Translate("per sec")))}));
}

template <>
Form describe<Type::SampleRateCm>(const Editing& e)
{
    const LengthUnit unit = e.display.LengthUnit();
    // Reads the internal sample rate at each call, so the speed shown follows the technique and
    // the number being typed.
    const auto topSpeed = [e, unit](double perCm) {
        return CoreStringers::MaxSpdString(e.technique.InternalSampleRate(), float(perCm), false, unit);
    };
    // The limits are in samples per displayed unit. The maximum is 50 per cm in every unit, which
    // reads as 127 per inch or 5 per mm.
    Keypad keypad = Keypad::decimal(1, 50 / unitsPerCm(unit), 0.1, 2, {}).scaled(1 / unitsPerCm(unit)).inParts(1000);
    // The plain suffix was left empty because it has to change with the number. The lambda gets
    // samples per centimetre and copies what it uses, as it outlives this call.
    keypad.suffix = [=](double perCm) { return perLengthString(unit) + ' ' + topSpeed(perCm); };
    QStringList presetLabels;
    // These texts stand for the presets 10, 20 and 30 per cm and must stay in the same order.
    // Other units keep an empty list.
    if (unit == LengthUnit::MM)
        presetLabels = {"1.0 " + perLengthString(unit), "2.0 " + perLengthString(unit), "3.0 " + perLengthString(unit)};
    // Presets are stored per centimetre. In inches they are 25, 50 and 75 per inch divided by
    // 2.54, so 25 / 2.54 gives 9.843.
    return titled(TR_KEY("Sample Rate"),
                  e.number(&TarvoTechnique::SamplesPerCm, &TarvoTechnique::setSamplesPerCm,
                           {.values = unit == LengthUnit::INCH ? std::vector{9.843, 19.685, 29.528}
                                                               : std::vector{10.0, 20.0, 30.0},
                            .label = [unit](double perCm) { return SamplesPerCmString(float(perCm), unit); },
                            .keypad = always(keypad),
                            .detail = topSpeed,
                            .presetLabels = presetLabels}));
}

template <>
Form describe<Type::BufferSeconds>(const Editing& e)
{
    // The minimum is also the step of the presets, so none of them falls below what the keypad
    // accepts.
    const int least = e.isRotating() ? TarvoTechnique::MIN_BUFFER_SECONDS_ROTATING : TarvoTechnique::MIN_BUFFER_SECONDS;
    return titled(TR_KEY("Data Buffer Size"),
                  e.number(&TarvoTechnique::BufferSeconds, &TarvoTechnique::setBufferSeconds,
                           {.values = {1.0 * least, 2.0 * least, 3.0 * least},
                            .label = inUnit(TR_KEY("sec")),
                            .keypad = always(
                                Keypad::whole(least, TarvoTechnique::MAX_BUFFER_SECONDS, 1, Aapp::Translate("sec")))}));
}

template <>
Form describe<Type::BufferCm>(const Editing& e)
{
    const LengthUnit unit = e.display.LengthUnit();
    // The presets are one, two and three feet in inches, which is 30.48, 60.96 and 91.44 cm, and
    // round multiples of 30 cm in other units.
    const double foot = unit == LengthUnit::INCH ? 30.48 : 30;
    return titled(
        TR_KEY("Data Buffer Size"),
        e.number(&TarvoTechnique::BufferCm, &TarvoTechnique::setBufferCm,
                 {.values = {foot, 2 * foot, 3 * foot},
                  .label = [unit](double cm) { return BufferDistanceString(float(cm), unit); },
                  .keypad = always(lengthKeypad(TarvoTechnique::MIN_BUFFER_CM, TarvoTechnique::MAX_BUFFER_CM, unit))}));
}

template <>
Form describe<Type::MixActive>(const Editing& e)
{
    return titled(TR_KEY("Mix Active"), offOrOn(e.technique.MixActive(), e.setter(&TarvoTechnique::setMixActive)));
}

template <>
Form describe<Type::ArrayMerge>(const Editing& e)
{
    // One merge flag serves both cases, and only the title tells which pair of signals is merged.
    return titled(e.isRotating() ? TR_KEY("Reflection/Absolute Merge") : TR_KEY("Axial/Transverse Merge"),
                  offOrOn(e.technique.MergeActive(), e.setter(&TarvoTechnique::setMergeActive)));
}

template <>
Form describe<Type::LayerChannelMode>(const Editing& e)
{
    // One entry more than there are raw channels, because numbering starts at -1. Four raw
    // channels give -1, 0, 1, 2 and 3.
    std::vector<int> sources(e.technique.NumRawChans() + 1);
    std::iota(sources.begin(), sources.end(), -1);
    // The labels use the mode as it is now, while the soft key's action reads it again, since it
    // may have been switched while the form was open.
    const LayerMode mode = e.technique.LayerChannelMode();
    const Action toggleLayersMode = [e] {
        const LayerMode now = e.technique.LayerChannelMode();
        // Switches between RetainShape and Accentuate. In another mode the key changes nothing in
        // the technique, though the editor is still refreshed.
        if (isOneOf(now, LayerMode::RetainShape, LayerMode::Accentuate))
            e.technique.setLayerChannelMode(now == LayerMode::Accentuate ? LayerMode::RetainShape
                                                                         : LayerMode::Accentuate);
        e.editor->refresh();
    };
    return titled(TR_KEY("Layer Channel Mode"),
                  oneOf(e.technique.LayerChannelSource(), e.setter(&TarvoTechnique::setLayerChannelSource), sources,
                        [mode](int source) { return LayerModeString(mode, source); }))
        .withSoftKey(ButtonType::Btn1, {Aapp::Translate("Regular / Accentuate"), toggleLayersMode});
}

template <>
Form describe<Type::ReviewSetupMode>(const Editing& e)
{
    // This is a display option and not part of the technique. It is set first, because SaveOptions
    // is handed the display and would otherwise be given the old choice.
    const auto set = [e](ReviewSetupMode mode) {
        e.display.setReviewSetupMode(mode);
        e.controller.Files().SaveOptions(e.display);
        e.technique.NotifyForLanguageChange();
    };
    return titled(TR_KEY("Review Setup Mode"),
                  oneOf(e.display.ReviewSetupMode(), set,
                        {ReviewSetupMode::FromDataFile, ReviewSetupMode::FromReviewSetup}, ReviewSetupModeString));
}
