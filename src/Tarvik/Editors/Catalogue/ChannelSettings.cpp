// What one channel is driven with, and where its signal and its alarm lie on the impedance plane.

#include "CoreTarvik/Data/Channel/GainUnits.h"
#include "Tarvik/Editors/Catalogue/Editing.h"

namespace {

// A surface array has a limit of its own. Other probes get 6 volts only when two frequencies are
// driven in continuous mode; if either condition fails, the limit is 12.
double determineMaxDrive(const Editing& e)
{
    if (e.technique.Probe() == ProbeType::SurfaceArray)
        return TarvoTechnique::MAX_DRIVE;
    return e.technique.NumFreqs() == 2 && e.display.ContinuousMode() ? 6 : 12;
}

Keypad divisions(double min, double max, double step, int decimals)
{
    const Keypad keypad = Keypad::decimal(min, max, step, decimals, Aapp::Translate("divisions"));
    // The sign key appears only where the range goes below zero, so display offsets and alarm
    // sides have it and alarm radii do not.
    return min < 0 ? keypad.withSignKey() : keypad;
}

/// For volts per division.
Keypad scaleKeypad(ScaleUnit unit)
{
    // The stored value is in volts per division, and the factor of 1000 shows it in millivolts.
    // The zero bounds are overwritten below, once it is settled how a stored value is shown.
    Keypad keypad = Keypad::decimal(0, 0, 1, 4, Aapp::Translate("mV/d")).scaled(1000);
    if (unit == ScaleUnit::DB) {
        keypad = Keypad::decimal(0, 0, 1, 1, Aapp::Translate("dB"));
        // Decibels are not proportional to volts, so functions take the place of the scale. They
        // work in millivolts, hence the 1000 on the way in and again on the way out.
        keypad.toShown = [](double volts) { return GainUnits::convertFromMillvoltsPerDivToDb(volts * 1000); };
        keypad.toStored = [](double dB) { return GainUnits::convertFromDbToMillvoltsPerDiv(dB) / 1000; };
    }
    constexpr double smallestScale = 1.0f / 65535;
    // Both ends go through the keypad's own conversion, so the limits come out in the unit shown.
    // This has to come after the choice between millivolts and decibels.
    const double oneEnd = keypad.toShown(GainUnits::convertToVoltsPerDiv(smallestScale));
    const double otherEnd = keypad.toShown(GainUnits::convertToVoltsPerDiv(smallestScale * 1e6));
    // Sorted, so the lower limit is the smaller number whichever way the conversion runs.
    std::tie(keypad.setup.MinValue, keypad.setup.MaxValue) = std::minmax(oneEnd, otherEnd);
    return keypad;
}

template <class Value>
NumberEntry geometry(const Editing& e, double current, void (ECController::*set)(int, Value), Keypad keypad)
{
    // The value type is deduced from the setter, and the typed number is cast to it. A setter that
    // takes an integer would therefore drop the fraction.
    return {current, [e, set](double value) { (e.controller.*set)(e.chan, Value(value)); }, std::move(keypad)};
}

Form alarmElement(const Editing& e, const char* title, AlarmElement element, Keypad keypad)
{
    // A limit that passes its partner swaps places with it, so each digit starts again from the alarm as it was.
    const Action restore = [e, before = e.data.alarms().Alarm(e.chan)] { e.controller.SetAlarmStuff(e.chan, before); };
    const Store store = [e, element, restore](double value) {
        // Take X1 at 2 and X2 at 5, and type 7.3 for X1. The 7 passes X2, so the pair becomes 5
        // and 7. Without going back to 2 and 5 first, 7.3 would then replace the 5 and leave 7 and
        // 7.3; with it, the result is 5 and 7.3.
        restore();
        e.controller.SetAlarmElement(e.chan, element, float(value));
    };
    return {e.channelTitle(title),
            NumberEntry{e.controller.GetAlarmElement(e.chan, element), store, std::move(keypad), true, restore}};
}

Form alarmSide(const Editing& e, const char* title, AlarmElement element)
{
    return alarmElement(e, title, element, divisions(-100, 100, 0.1, 2));
}

Form alarmRadius(const Editing& e, const char* title, AlarmElement element)
{
    return alarmElement(e, title, element, divisions(0, 100, 0.1, 2));
}

Form alarmAngle(const Editing& e, const char* title, AlarmElement element)
{
    return alarmElement(e, title, element, Keypad::decimal(0, 360, 0.1, 1, "°"));
}

} // namespace

template <>
Form describe<Type::Frequency>(const Editing& e)
{
    const QString title = e.channelTitle(TR_KEY("Frequency"), true);
    // A mix has no frequency of its own to set, so its text is the one choice and picking it does
    // nothing.
    if (e.channel().IsMix())
        return {title, Choices{{{MixFreqString(e.channel()), [] {}}}, 0}};
    const Store set = [e](double hz) {
        for (TarvoTechChannel* channel : e.channels(true))
            channel->setFreq(int(hz));
    };
    // The current value is read through a function each time it is needed, so it follows a change
    // made while the form is open. Conductivity has its own presets.
    return {title, e.withCustom({.get = [e] { return e.channel().Freq(); },
                                 .set = set,
                                 .values = e.technique.IsConductivity() ? std::vector{60e3, 120e3, 240e3, 480e3}
                                                                        : std::vector{400e3, 200e3, 100e3},
                                 .label = [](double hz) { return FreqString(int(hz)); },
                                 .keypad =
                                     [e](double hz) {
                                         return frequencyKeypad(hz, e.technique.Probe() == ProbeType::SurfaceArray);
                                     }})};
}

template <>
Form describe<Type::Drive>(const Editing& e)
{
    // Chooses the lower presets of 4, 5 and 6 volts; it does not limit what can be typed. The
    // keypad's ceiling comes from determineMaxDrive, which looks at the number of frequencies
    // instead.
    const bool shared = e.display.ContinuousMode() && e.technique.Probe() != ProbeType::SurfaceArray &&
                        (e.technique.NumRawChans() == 2 || e.technique.Mode() == DriveMode::ReflectionPlusAbsolute);
    const Store set = [e](double volts) {
        for (TarvoTechChannel* channel : e.channels(true))
            channel->setDrive(float(volts));
    };
    return {
        e.channelTitle(TR_KEY("Drive"), true),
        e.withCustom({.get = [e] { return e.channel().Drive(); },
                      .set = set,
                      .values = shared ? std::vector{4.0, 5.0, 6.0} : std::vector{8.0, 10.0, 12.0},
                      .label = inUnit(TR_KEY("volts"), "0.#"),
                      .keypad = always(Keypad::decimal(0, determineMaxDrive(e), 0.1, 1, Aapp::Translate("volts")))})};
}

template <>
Form describe<Type::Alarms>(const Editing& e)
{
    using Alarm = std::pair<int, int>; // state and type
    // A channel that is off may still hold a type, but the list has one entry for off, with type
    // 0. Reading it as that pair lets it match.
    const Alarm current =
        e.channel().AlarmState() == 0 ? Alarm() : Alarm(e.channel().AlarmState(), e.channel().AlarmType());
    const auto set = [e](Alarm alarm) {
        for (TarvoTechChannel* channel : e.channels()) {
            channel->setAlarmState(alarm.first);
            // Switching off leaves the stored type alone, so the channel still has it afterwards.
            if (alarm.first != ChannelSettings::AlarmOff)
                channel->setAlarmType(alarm.second);
        }
    };
    return Form{e.channelTitle(TR_KEY("Alarm")),
                oneOf(current, set, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}},
                      [](Alarm alarm) { return AlarmString(alarm.first, alarm.second); })}
        .withRows(45);
}

template <>
Form describe<Type::HOffset>(const Editing& e)
{
    return titled(TR_KEY("H-Display Offset"), geometry(e, e.data.geometry().getOriginOffsetX(e.chan),
                                                       &ECController::SetOriginOffsetX, divisions(-5, 5, 0.5, 1)));
}

template <>
Form describe<Type::VOffset>(const Editing& e)
{
    return titled(TR_KEY("V-Display Offset"), geometry(e, e.data.geometry().getOriginOffsetY(e.chan),
                                                       &ECController::SetOriginOffsetY, divisions(-5, 5, 0.5, 1)));
}

template <>
Form describe<Type::HGain>(const Editing& e)
{
    // The controller's value is in volts per division; the keypad alone deals with the unit that
    // is shown.
    return {e.channelTitle(TR_KEY("H-Scale")),
            geometry(e, e.controller.GetHorizontalVoltsPerDiv(e.chan), &ECController::SetHorizontalVoltsPerDiv,
                     scaleKeypad(e.display.ScaleUnit()))};
}

template <>
Form describe<Type::VGain>(const Editing& e)
{
    return {e.channelTitle(TR_KEY("V-Scale")),
            geometry(e, e.controller.GetVerticalVoltsPerDiv(e.chan), &ECController::SetVerticalVoltsPerDiv,
                     scaleKeypad(e.display.ScaleUnit()))};
}

template <>
Form describe<Type::Rotation>(const Editing& e)
{
    // Fine control adds a decimal place and leaves the step at 1. The range stops short of 360,
    // which would be the same angle as 0.
    const Keypad keypad = Keypad::decimal(0, 359.9, 1, e.display.FineRotationControl() ? 1 : 0, "°");
    return Form{e.channelTitle(TR_KEY("Rotation")),
                geometry(e, e.controller.GetRotation(e.chan), &ECController::SetRotation, keypad)}
        .leavingSoftKeys();
}

template <>
Form describe<Type::AlarmX1>(const Editing& e)
{
    return alarmSide(e, TR_KEY("Alarm X1"), AlarmElement::X1);
}
template <>
Form describe<Type::AlarmX2>(const Editing& e)
{
    return alarmSide(e, TR_KEY("Alarm X2"), AlarmElement::X2);
}
template <>
Form describe<Type::AlarmY1>(const Editing& e)
{
    return alarmSide(e, TR_KEY("Alarm Y1"), AlarmElement::Y1);
}
template <>
Form describe<Type::AlarmY2>(const Editing& e)
{
    return alarmSide(e, TR_KEY("Alarm Y2"), AlarmElement::Y2);
}
template <>
Form describe<Type::AlarmM1>(const Editing& e)
{
    return alarmRadius(e, TR_KEY("Alarm Inner Mag"), AlarmElement::M1);
}
template <>
Form describe<Type::AlarmM2>(const Editing& e)
{
    return alarmRadius(e, TR_KEY("Alarm Outer Mag"), AlarmElement::M2);
}
template <>
Form describe<Type::AlarmT1>(const Editing& e)
{
    return alarmAngle(e, TR_KEY("Alarm Phase Start"), AlarmElement::T1);
}
template <>
Form describe<Type::AlarmT2>(const Editing& e)
{
    return alarmAngle(e, TR_KEY("Alarm Phase Stop"), AlarmElement::T2);
}

template <>
Form describe<Type::HoleDiameter>(const Editing& e)
{
    const LengthUnit unit = e.display.LengthUnit();
    // The diameter is stored in inches, and an inch is 2.54 cm. For millimetres this gives 10 ×
    // 2.54 = 25.4, so the limits of 0.1 and 10 inches read 2.54 and 254.
    const double perInch = unitsPerCm(unit) * 2.54;
    // Millimetres are entered whole, in steps of 1. The other units have decimals and go in steps
    // of 0.1.
    const int decimals = unit == LengthUnit::MM ? 0 : unit == LengthUnit::CM ? 2 : 4;
    return titled(TR_KEY("Hole Diameter"),
                  NumberEntry{e.data.HoleDiameterInches(),
                              [e](double inches) { e.controller.SetHoleDiameterInches(inches); },
                              Keypad::decimal(0.1 * perInch, 10 * perInch, decimals == 0 ? 1 : 0.1, decimals,
                                              LengthUnitString(unit))
                                  .scaled(perInch)});
}
