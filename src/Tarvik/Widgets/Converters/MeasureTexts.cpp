/*
 * Writes measured values, limits and filter settings as translated texts with their units. Values
 * arrive in a fixed unit, such as cm, Hz or %IACS, and are converted to the unit asked for just
 * before formatting, mostly through withUnit. Lists of channels pass through distinctOf, which
 * drops repeated texts, and lists of references through listOf, which shortens long ones to a
 * range. Alarm texts treat a limit at the end of its scale as absent. FilterString joins the
 * active filters in a fixed order and leaves out details when there are many.
 */
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

#include "CoreTarvik/Model/Probe/WheelEncoderInfo.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"

using Utilities::formatValue;

namespace {

// In %IACS. An upper alarm limit at or above this counts as no limit.
constexpr float highestIacs = 110;

// The leading space lets the result follow a filter's name directly.
QString bracketed(const QString& text)
{
    return " (" + text + ')';
}

QString distinctOf(const TechChannelList& channels, const auto& describe)
{
    QStringList texts;
    for (const auto& channel : channels)
        texts << describe(*channel);
    // Compares the finished texts, not the values, so channels that read alike appear once, in the
    // order of their first appearance. No channels give an empty text.
    texts.removeDuplicates();
    return texts.join(", ");
}

/// One or two references in full; more as a range and a count.
template <class Reference>
QString listOf(const std::vector<Reference>& references, const auto& describe, const auto& describeRange)
{
    switch (references.size()) {
    case 0: return Aapp::Translate("None");
    case 1: return describe(references.front());
    case 2: return describe(references.front()) + ", " + describe(references.back());
    // The first reference is passed as a value and the last as text, so the caller can leave the
    // unit off the first. They are the ends of the stored order, not the smallest and largest.
    default: return describeRange(references.front(), describe(references.back()), references.size());
    }
}

QString thicknessesOf(const std::vector<double>& stored, ThicknessUnit unit)
{
    return listOf(
        stored, [&](double value) { return unit.SystemValToDisplayString(value); },
        [&](double first, const QString& last, std::size_t count) {
            // The unit is named once, after the last value: three references read as first to last
            // (3).
            return Aapp::Translate("{0} to {1} ({2})", unit.SystemValToDisplayString(first, false), last, count);
        });
}

} // namespace

double unitsPerCm(LengthUnit unit)
{
    // Lengths in cm are multiplied by this and densities per cm divided by it: 2.54 cm is 1 inch,
    // and 10 per cm is 1 per mm or 25.4 per inch.
    return unit == LengthUnit::MM ? 10 : unit == LengthUnit::INCH ? 1 / 2.54 : 1;
}

QString perLengthString(LengthUnit unit)
{
    return Aapp::Translate(unit == LengthUnit::MM   ? TR_KEY("per mm")
                           : unit == LengthUnit::CM ? TR_KEY("per cm")
                                                    : TR_KEY("per inch"));
}

float conductivityFactor(ConductivityUnit unit)
{
    // Conductivities are held in %IACS, so that unit needs no change; 100 %IACS becomes about
    // 58.00 MS/m.
    return unit == ConductivityUnit::IACS ? 1 : 0.5800127387046814f;
}

QString withUnit(double value, const QString& unit, const QString& form)
{
    // The number is written for the current culture. Callers that need another number form pass
    // their own, as DriveString does.
    return formatValue(value, form, Aapp::Culture()) + ' ' + unit;
}

QString FreqString(int hz)
{
    if (hz < 1000)
        return withUnit(hz, Aapp::Translate("Hz"));
    // Dividing by a floating-point number keeps the fraction: 999 stays in Hz, 1500 becomes 1.5
    // kHz and 1'500'000 becomes 1.5 MHz.
    return hz < 1'000'000 ? withUnit(hz / 1e3, Aapp::Translate("kHz")) : withUnit(hz / 1e6, Aapp::Translate("MHz"));
}

QString FrequenciesString(const TarvoTechnique& technique)
{
    // Channels at 100, 100 and 200 kHz give two entries.
    return distinctOf(technique.RawChans(), [](const TarvoTechChannel& channel) { return FreqString(channel.Freq()); });
}

QString MixFrequenciesString(const TarvoTechnique& technique)
{
    // A pair is dropped only if both of its frequencies read the same as in an earlier one.
    return distinctOf(technique.MixChans(), MixFreqString);
}

QString MixFreqString(const TarvoTechChannel& channel)
{
    return FreqString(channel.Freq()) + " - " + FreqString(channel.Freq2());
}

QString FrequenciesLabel(int count)
{
    // A count of 0 takes the plural too.
    return count == 1 ? Aapp::Translate("Frequency:") : Aapp::Translate("Frequencies:");
}

QString LiftoffRefsString(const std::vector<double>& mils, LiftoffUnit unit)
{
    return thicknessesOf(mils, unit);
}

QString DepthRefsString(const std::vector<double>& depths, DepthUnit unit)
{
    return thicknessesOf(depths, unit);
}

QString ConductivityRefsString(const std::vector<Material>& materials, ConductivityUnit unit)
{
    return listOf(
        materials, [&](const Material& material) { return material.display_string(unit); },
        [&](const Material& first, const QString& last, std::size_t count) {
            return Aapp::Translate("{0:0.00} to {1} ({2})", first.display_val(unit), last, count);
        });
}

QString LiftoffAlarmString(MinMax mils, LiftoffUnit unit)
{
    const auto limit = [&](float value, bool named) {
        return ThicknessUnit(unit).SystemValToDisplayString(value, named);
    };
    // A minimum of 0 or less and a maximum at MAX_LIFTOFF_MILS or above each mean that the side is
    // not watched. With neither side watched the alarm reads "Off".
    const bool hasMax = mils.max < TarvoTechnique::MAX_LIFTOFF_MILS;
    if (mils.min <= 0)
        return hasMax ? Aapp::Translate("if greater than {0}", limit(mils.max, true)) : Aapp::Translate("Off");
    // In a range the lower limit goes without its unit, since the upper one names it.
    return hasMax ? Aapp::Translate("if outside range {0} to {1}", limit(mils.min, false), limit(mils.max, true))
                  : Aapp::Translate("if less than {0}", limit(mils.min, true));
}

QString ConductivityAlarmString(MinMax iacs, ConductivityUnit unit)
{
    const float low = iacs.min * conductivityFactor(unit);
    const float high = iacs.max * conductivityFactor(unit);
    const QString name = ConductivityUnitString(unit);
    // Both sides are judged in %IACS, before conversion, so the choice of unit cannot change which
    // text appears. A range of 0 to 50 shown in MS/m gives "if greater than 29.00 MS/m".
    const bool hasMax = iacs.max < highestIacs;
    if (iacs.min <= 0)
        return hasMax ? Aapp::Translate("if greater than {0:0.00} {1}", high, name) : Aapp::Translate("Off");
    return hasMax ? Aapp::Translate("if outside range {0:0.00} to {1:0.00} {2}", low, high, name)
                  : Aapp::Translate("if less than {0:0.00} {1}", low, name);
}

QString BufferDistanceString(float cm, LengthUnit unit)
{
    return withUnit(cm * unitsPerCm(unit), LengthUnitString(unit));
}

QString SamplesPerCmString(float perCm, LengthUnit unit)
{
    // Divided, where BufferDistanceString multiplies, because this is a number per length.
    return withUnit(perCm / unitsPerCm(unit), perLengthString(unit));
}

QString countsPerLengthString(LengthUnit unit)
{
    return Aapp::Translate(unit == LengthUnit::MM   ? TR_KEY("counts/mm")
                           : unit == LengthUnit::CM ? TR_KEY("counts/cm")
                                                    : TR_KEY("counts/in"));
}

QString Enc1CountsPerUnitString(const WheelEncoderInfo& encoder, LengthUnit unit)
{
    return withUnit(encoder.CountsPerCm() / unitsPerCm(unit), countsPerLengthString(unit));
}

QString BufferSecondsString(float seconds)
{
    // Zero and negative times also fall here.
    if (seconds < 0.001f)
        return Aapp::Translate("Never");
    return withUnit(seconds, seconds == 1 ? Aapp::Translate("sec") : Aapp::Translate("secs"));
}

QString CalAngleString(float degrees, const DisplayOptions& options)
{
    // Rounded first, so an angle that is displayed as 0 or 90 gets the word. The tolerance absorbs
    // floating-point error.
    const float angle = options.AppropriatelyRoundedAngle(degrees);
    if (std::abs(angle) < 0.01f)
        return Aapp::Translate("Horizontal");
    if (std::abs(angle - 90) < 0.01f)
        return Aapp::Translate("Vertical");
    // The two words are decided on the software angle; the remaining angles are converted to the
    // user's convention before they are written. -90 comes here, not to "Vertical".
    return options.RotationString(options.SoftwareAngleToUserAngle(angle), true);
}

QString DriveString(float volts)
{
    return withUnit(volts, Aapp::Translate("volts"), "0.#");
}

QString GainString(int db)
{
    return withUnit(db, Aapp::Translate("dB"));
}

QString SampleRateString(int perSecond)
{
    return withUnit(perSecond, Aapp::Translate("per sec"));
}

QString MotorSpeedString(int rpm)
{
    return withUnit(rpm, Aapp::Translate("rpm"));
}

QString PercentString(int percent)
{
    return QString::number(percent) + '%';
}

QString GridOffsetString(double divisions)
{
    return withUnit(divisions, Aapp::Translate("divisions"));
}

QString ChanString(int index)
{
    // Indexes count from 0, so 0 gives "Channel 1:".
    return Utilities::format("{0} {1}:", Aapp::Translate("Channel"), index + 1);
}

QString EvenShorterChanString(int index)
{
    return Utilities::format("C{0} ", index + 1);
}

QString MaybeNumCoilsString(int coils)
{
    // A single coil is not worth a mention and gives an empty text.
    return coils > 1 ? Utilities::format("({0} {1})", coils, Aapp::Translate("coil")) : QString();
}

QString ClockString(CscanClockDisplayType type, int degrees)
{
    if (type == CscanClockDisplayType::Off)
        return {};
    // Quarter turns from -180 to 180 are written as hours; other angles stay in degrees even on a
    // clock display.
    const bool onTheHour = type == CscanClockDisplayType::Clock && degrees % 90 == 0 && std::abs(degrees) <= 180;
    // 0 gives 12, 90 gives 3, 180 gives 6 and -90 gives 9. Adding 11 keeps the left side of % from
    // going negative, down to -180.
    return QString::number(onTheHour ? (degrees / 30 + 11) % 12 + 1 : degrees);
}

QString DisplayDimString(int seconds)
{
    if (seconds <= 0)
        return Aapp::Translate("Off");
    if (seconds < 60)
        return withUnit(seconds, Aapp::Translate("Seconds"));
    // Whole minutes, with the rest dropped: 150 seconds give 2.
    return withUnit(seconds / 60, seconds == 60 ? Aapp::Translate("Minute") : Aapp::Translate("Minutes"));
}

QString TranslateMeasParameter(const QString& key, MeasurementType type)
{
    // Works on the untranslated key. The same measured value bears another name when the
    // measurement type takes it from null or in time order.
    if (key == "VMax:" && type == MeasurementType::VmxFromNull)
        return Aapp::Translate("VMaxN:");
    if (key == "VPP:" && type == MeasurementType::VppFromNull)
        return Aapp::Translate("VPN:");
    if (key == "VPP:" && type == MeasurementType::VppTimeOrder)
        return Aapp::Translate("VPPT:");
    return Aapp::Translate(key);
}

QString FilterString(const TarvoTechChannel& channel, const DisplayOptions& options,
                     const AutoDescription& autoDescription, const AutoCutoff& autoCutoff)
{
    const FilterSettings& filters = channel.Filters();
    // The low-pass cutoff goes first. The band returned, not the stored cutoffs, decides below
    // whether either filter is listed.
    const FilterParams::Band band = filters.bandInUse(autoCutoff(true), autoCutoff(false));
    const bool rotating = channel.TechParent().Probe() == ProbeType::RotatingScanner;
    const auto points = [](int count) { return withUnit(count, Aapp::Translate("dp")); };
    // An automatic cutoff is described in words just for a rotating scanner; otherwise the number
    // is written in Hz.
    const auto cutOff = [&](int hz, bool lowPass) {
        return rotating && hz == FilterParams::Auto ? ' ' + Aapp::Translate("Auto") + autoDescription(lowPass)
                                                    : bracketed(withUnit(hz, Aapp::Translate("Hz")));
    };
    // Continuous nulling has no width to show. Otherwise the median is given as a distance when
    // sampling follows the encoder, and in Hz when it does not.
    const QString median = filters.median_continuous ? Aapp::Translate("Continuous Nulling")
                           : channel.TechParent().EncoderSampling()
                               ? BufferDistanceString(filters.median_cm, options.LengthUnit())
                               : withUnit(filters.median_hz, Aapp::Translate("Hz"), "0.#");
    const QString limit = filters.hasGreenzone() ? withUnit(filters.greenzone_cutoff,
                                                            CoreStringers::AmplitudeUnitString(options.MeasMode()))
                                                 : Aapp::Translate("No Limit");
    // The order of the entries is the order in the text. Parameters are built for inactive filters
    // too, and then passed over. The low-pass filter is described by high_cut and the high-pass
    // filter by low_cut.
    const struct {
        bool active;
        const char* name;
        QString parameters;
    } chain[] = {
        {filters.median_active, TR_KEY("Median"), bracketed(median)},
        {filters.spike_active, TR_KEY("SNR"), bracketed(points(filters.spike_length) + ", " + limit)},
        {band.lowPass.has_value(), TR_KEY("Lowpass"), cutOff(filters.high_cut, true)},
        {band.highPass.has_value(), rotating ? TR_KEY("Highpass") : TR_KEY("Highpass-1"),
         cutOff(filters.low_cut, false)},
        {filters.cc_active, rotating ? TR_KEY("Figure-6") : TR_KEY("Highpass-2"),
         bracketed(filters.cc_rate == FilterParams::Auto ? Aapp::Translate("Auto") : points(filters.cc_rate))},
    };

    QStringList names;
    QStringList detailed;
    // Collects both forms side by side, as the number of active filters is not known until the
    // end.
    for (const auto& filter : chain) {
        if (filter.active) {
            names << Aapp::Translate(filter.name);
            detailed << names.back() + filter.parameters;
        }
    }
    // One or two active filters are shown with their parameters; from three on, the names stand
    // alone to keep the text short.
    return names.isEmpty() ? Aapp::Translate("Off") : (names.size() > 2 ? names : detailed).join(", ");
}
