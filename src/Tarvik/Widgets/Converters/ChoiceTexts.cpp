/*
 * Turns enumeration members, small numbers and flags into translated display texts. Most functions
 * hand their value and a list of translation keys to `named`, which uses the value as an index, so
 * the position of a key decides which member it belongs to. Functions that take plain numbers
 * first convert them to such an index. Others get their text from ThicknessUnit,
 * DepthCurveSettings or nameOf, and the flags choose between two fixed texts.
 */
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"

#include "CoreTarvik/Model/Display/ThicknessUnit.h"
#include "CoreTarvik/Model/Probe/TarvoEncoderAssembly.h"
#include "CoreTarvik/Model/TarvoTechChannel.h"
#include "Utilities/Text/Aapp.h"

namespace {

/// `keys` are in the order of the enumeration's members.
QString named(auto value, std::initializer_list<const char*> keys)
{
    // A negative value becomes a huge index in this conversion, so one comparison covers both
    // ends: -1 and a number past the last key both give an empty text. LayerModeString and
    // NumFreqsString rely on this.
    const auto index = static_cast<std::size_t>(value);
    return index < keys.size() ? Aapp::Translate(keys.begin()[index]) : QString();
}

} // namespace

QString AccessString(AccessMode access)
{
    return named(access, {TR_KEY("Locked"), TR_KEY("Unlocked"), TR_KEY("Auto Save")});
}

QString AcquisitionModeString(AcquisitionMode mode)
{
    return named(mode, {TR_KEY("Normal"), TR_KEY("Simulation"), TR_KEY("Remote")});
}

QString AngleModeString(AngleModes mode)
{
    // The three fine forms follow the three plain ones in the same order: 1 is "ASME Inverted" and
    // 4 is its fine form.
    return named(mode, {TR_KEY("ASME"), TR_KEY("ASME Inverted"), TR_KEY("EDF"), TR_KEY("ASME (Fine)"),
                        TR_KEY("ASME Inverted (Fine)"), TR_KEY("EDF (Fine)")});
}

QString ArrayCalModeString(ArrayAutocalMode mode)
{
    return named(mode, {TR_KEY("Independent Per Coil"), TR_KEY("Single Scale"), TR_KEY("Single Rotation"),
                        TR_KEY("Single Rotation & Scale")});
}

QString CalMeasDisplayString(CalMeasDisplayMode mode)
{
    return named(mode, {TR_KEY("Measurement Mode Only"), TR_KEY("Measurement Mode or Calibrating"), TR_KEY("Always")});
}

QString ClockTickTypeString(CscanClockDisplayType type)
{
    return named(type, {TR_KEY("Off"), TR_KEY("Degrees"), TR_KEY("Clock")});
}

QString ColorModeString(ColorMode mode)
{
    // "Normal" and "Absolute" are keys of other functions here too, so their translations have to
    // suit all those places.
    return named(mode, {TR_KEY("Normal"), TR_KEY("Absolute"), TR_KEY("Positive Only")});
}

QString ConductivityUnitString(ConductivityUnit unit)
{
    // ConductivityAlarmString writes this name after limits it has converted to the same unit.
    return named(unit, {TR_KEY("%IACS"), TR_KEY("MS/m")});
}

QString CscanDispModeString(CscanDisplayMode mode)
{
    return named(mode, {TR_KEY("Normal"), TR_KEY("Top Down Mode"), TR_KEY("Hide Scan Lines"), TR_KEY("Wireframe Only"),
                        TR_KEY("Color Wireframe")});
}

QString DepthEncoderString(DepthEncoderType type)
{
    // The second name also appears in EncoderTypeString, but at index 5 instead of 1, so the
    // numbers of the two types are not interchangeable.
    return named(type, {TR_KEY("None"), TR_KEY("Druva Depth Encoder")});
}

QString DriveModeString(DriveMode mode)
{
    return named(mode, {TR_KEY("Differential"), TR_KEY("Absolute"), TR_KEY("Reflection"), TR_KEY("Tight Reflection"),
                        TR_KEY("Reflection with Kell"), TR_KEY("Differential Reflection"),
                        TR_KEY("Reflection and Absolute")});
}

QString EncoderTypeString(EncoderAssemblyType type)
{
    return named(type, {TR_KEY("None"), TR_KEY("Orvil"), TR_KEY("Orvil Flex"), TR_KEY("NDT Traverin"),
                        TR_KEY("NDT Lumbrel"), TR_KEY("Druva Depth Encoder"), TR_KEY("Custom")});
}

QString GrayScaleString(GrayMode mode)
{
    return named(mode, {TR_KEY("Spectrum"), TR_KEY("Gray Scale"), TR_KEY("Inverse Gray Scale"), TR_KEY("Stark Red"),
                        TR_KEY("Custom")});
}

QString GridTypeString(GridType type)
{
    return named(type, {TR_KEY("Off"), TR_KEY("Fine"), TR_KEY("10 x 10"), TR_KEY("Coarse")});
}

QString LengthUnitString(LengthUnit unit)
{
    return named(unit, {TR_KEY("mm"), TR_KEY("cm"), TR_KEY("in")});
}

QString LiftoffUnitString(LiftoffUnit unit)
{
    // Takes the name from ThicknessUnit, as DepthUnitString does, so it matches the unit that
    // formats the thickness values.
    return ThicknessUnit(unit).name();
}

QString MeasModeString(MeasurementMode mode)
{
    return named(mode, {TR_KEY("Scaled Voltage"), TR_KEY("Raw Voltage")});
}

QString MeasTypeString(MeasurementType type)
{
    return named(type, {TR_KEY("Vert Max (VMax)"), TR_KEY("Volts Peak to Peak (VPP)"),
                        TR_KEY("Volts Peak to Peak Time Order (VPPT)"), TR_KEY("Vert Max from Null (VMaxN)"),
                        TR_KEY("Volts Peak from Null (VPN)"), TR_KEY("Cursor Info")});
}

QString MotorTypeString(MotorType motor)
{
    // Eleven names, for 0 to 10. A new motor needs its name at the position of its enumeration
    // member; a name left out in the middle would shift all that follow.
    return named(motor, {TR_KEY("Olympus MiniMite"), TR_KEY("GE MiniDrive"), TR_KEY("Druva"), TR_KEY("Olympus RA2000"),
                         TR_KEY("Rohmann MR3"), TR_KEY("Ether NDE"), TR_KEY("Olympus SpitFire"), TR_KEY("Ferrow"),
                         TR_KEY("Ferrow Indexing"), TR_KEY("Pratt & Whitney"), TR_KEY("Virtual")});
}

QString ProbeTypeString(ProbeType probe)
{
    return named(probe, {TR_KEY("Other"), TR_KEY("Surface Array"), TR_KEY("Rotating Scanner"), TR_KEY("Bobbin"),
                         TR_KEY("Corvane Conductivity")});
}

QString ReviewSetupModeString(ReviewSetupMode mode)
{
    return named(mode, {TR_KEY("Load from Data File"), TR_KEY("Load Review Setup")});
}

QString ScaleUnitString(ScaleUnit unit)
{
    return named(unit, {TR_KEY("dB"), TR_KEY("millivolts per division")});
}

QString SharpnessString(int sharpness)
{
    // Indexed by a plain number: 0 gives the default and 3 the last name, while 4 or -1 gives an
    // empty text.
    return named(sharpness,
                 {TR_KEY("Default (51)"), TR_KEY("Full Dynamic"), TR_KEY("Downsample 2"), TR_KEY("Downsample 3")});
}

QString SmoothModeString(SmoothMode mode)
{
    return named(mode, {TR_KEY("Continuous"), TR_KEY("Graduated"), TR_KEY("Minimal")});
}

QString AlarmString(int state, int type)
{
    // Three states for each type: type 1 with state 2 gives index 5, "Vert-Outside". The state
    // must be 0 to 2, because type 0 with state 3 would land on the "Off" of type 1. Type 3 and
    // above give an empty text.
    return named(type * 3 + state,
                 {TR_KEY("Off"), TR_KEY("On-Inside"), TR_KEY("On-Outside"), TR_KEY("Off"), TR_KEY("Vert-Inside"),
                  TR_KEY("Vert-Outside"), TR_KEY("Off"), TR_KEY("Polar-Inside"), TR_KEY("Polar-Outside")});
}

QString CurveString(const TarvoTechChannel& channel, DepthUnit unit)
{
    // State, type and mode must all be read for the same unit, since the channel is asked for them
    // by unit.
    return DepthCurveSettings::Descriptor(channel.CurveState(unit), channel.CurveType(unit), channel.CurveMode(unit));
}

QString DepthUnitString(DepthUnit unit)
{
    return ThicknessUnit(unit).name();
}

QString EncoderPolarityString(const TarvoEncoderAssembly& assembly)
{
    // The encoder is tested before its direction is read. An assembly without a first encoder
    // counts as "Normal".
    return CoilOrientationString(assembly.Encoder1() &&
                                 assembly.Encoder1()->CountDirection() != CountDirection::Normal);
}

QString GroupNameConverter(DiagReportGroup group)
{
    // This group's text is joined from two translations; the other groups use the result of nameOf
    // as their key.
    if (group == DiagReportGroup::DIAGNOSTICS)
        return Aapp::Translate("Diagnostics") + ' ' + Aapp::Translate("(18 & 26-pin)");
    return Aapp::Translate(nameOf(group));
}

QString TestNameConverter(DiagTest test)
{
    // The result of nameOf is the translation key, so a name changed there needs a translation
    // under its new wording.
    return Aapp::Translate(nameOf(test));
}

QString LayerModeString(LayerMode mode, int source)
{
    // Without a source channel the mode does not matter.
    if (source < 0)
        return Aapp::Translate("Off");
    // Sources count from 0 and have words up to 3: source 1 gives "Two", while source 4 has no
    // word and is shown as the number 5.
    const QString word = named(source, {TR_KEY("One"), TR_KEY("Two"), TR_KEY("Three"), TR_KEY("Four")});
    const QString sourcing =
        Aapp::Translate("Sourcing Channel ") + (word.isEmpty() ? QString::number(source + 1) : word);
    // This mode is shown by the source alone, with no effect in brackets.
    if (mode == LayerMode::RetainShape)
        return sourcing;
    const QString effect = named(mode, {TR_KEY("Off"), TR_KEY("Retain Shape"), TR_KEY("Accentuate"),
                                        TR_KEY("Straighten Out"), TR_KEY("Transitions Only")});
    // In English, source 1 with a mode numbered 2 gives "Sourcing Channel Two (Accentuate)".
    return Utilities::format("{0} ({1})", sourcing, effect);
}

QString NumFreqsString(int combined)
{
    // Negative numbers stand for the combinations listed: -1 becomes index 0 and -5 becomes index
    // 4. A plain count such as 3 becomes -4, which has no name.
    const QString multiDrive =
        named(-1 - combined, {TR_KEY("One  (1 Reflection, 1 Absolute)"), TR_KEY("Two  (2 Reflection, 2 Absolute)"),
                              TR_KEY("Two  (2 Reflection, 1 Absolute)"), TR_KEY("Two  (1 Reflection, 2 Absolute)"),
                              TR_KEY("Two  (1 Reflection, 1 Absolute)")});
    // Numbers without a name are shown as they are, so 3 gives "3" and 0 gives "0".
    return multiDrive.isEmpty() ? QString::number(combined) : multiDrive;
}

QString TranslateVideoName(const QString& fileName)
{
    // Cuts at the last dot, so "scan.setup.mp4" gives the key "scan.setup". Without a dot the
    // index is -1, for which QString::left returns the whole name.
    return Aapp::Translate(fileName.left(fileName.lastIndexOf(u'.')));
}

QString AcquisitionDirectionString(bool leftAndDown)
{
    // One flag covers both axes: left goes with down, right with up.
    return leftAndDown ? Aapp::Translate("Acquiring Left / Down") : Aapp::Translate("Acquiring Right / Up");
}

QString BoolToOnOff(bool on)
{
    return on ? Aapp::Translate("On") : Aapp::Translate("Off");
}

QString BuzzerEnabledString(bool enabled)
{
    return enabled ? Aapp::Translate("Buzzer Enabled") : Aapp::Translate("Buzzer Disabled");
}

QString CoilOrientationString(bool reversed)
{
    // Also supplies the text for EncoderPolarityString.
    return reversed ? Aapp::Translate("Reversed") : Aapp::Translate("Normal");
}

QString LockAspectString(bool locked)
{
    return locked ? Aapp::Translate("Lock to 1:1") : Aapp::Translate("Scale Independently");
}

QString TouchDisabledString(bool disabled)
{
    // True means off here, the reverse of BuzzerEnabledString.
    return disabled ? Aapp::Translate("Touch Disabled") : Aapp::Translate("Touch Enabled");
}

QString YesNoString(bool yes)
{
    return yes ? Aapp::Translate("Yes") : Aapp::Translate("No");
}

QString boolToContModeString(bool continuous)
{
    // "Continuous" shares its key, and so its translation, with SmoothModeString.
    return continuous ? Aapp::Translate("Continuous") : Aapp::Translate("Multiplexed");
}

QString boolToDynSamplingString(bool dynamic)
{
    return dynamic ? Aapp::Translate("Dynamic") : Aapp::Translate("Normal");
}
