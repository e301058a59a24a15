/*
 * Turns filter, channel and probe settings into short texts, and a technique into the name of a
 * picture folder. The filter texts share one pattern: a switched-off filter gives "Off", a special
 * mode gives its own words, and otherwise a number is joined to its unit. Lengths and speeds are
 * held in centimetres and pass through one conversion, which picks the number and the unit words
 * together. The functions keep no state, so they can be called in any order.
 */
#include "CoreTarvik/Model/SettingTexts.h"

#include "CoreTarvik/Model/TarvoTechnique.h"

using Utilities::format;

namespace {

/// A length in the operator's unit, with the words for that unit.
struct Length {
    float value;
    const char* unit;
    const char* perSecond;
};

// The words come back as untranslated keys, and the callers pass them to Translate(). A length of
// 2.5 cm becomes 25 with "mm" and "mm/sec"; a unit without a case of its own stays in centimetres.
Length inUnit(float cm, LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::MM: return {cm * 10, TR_KEY("mm"), TR_KEY("mm/sec")};
    case LengthUnit::INCH: return {cm / cmPerInch, TR_KEY("in"), TR_KEY("inch/sec")};
    default: return {cm, TR_KEY("cm"), TR_KEY("cm/sec")};
    }
}

QString cutoffString(const TarvoTechChannel& channel, bool active, int cutoff, const QString& autoDescription)
{
    if (!active)
        return Aapp::Translate("Off");
    // Auto is put into words for the rotating scanner, with the caller's description joined on
    // without a separator, so any space between them must be part of that description.
    if (cutoff == FilterParams::Auto && channel.TechParent().Probe() == ProbeType::RotatingScanner)
        return Aapp::Translate("Auto") + autoDescription;
    return format("{0} {1}", cutoff, Aapp::Translate("Hz"));
}

QString arrayFolder(DriveMode mode)
{
    switch (mode) {
    case DriveMode::Absolute: return "SurfaceArrayAbsolute";
    // Both reflection modes share one set of pictures.
    case DriveMode::Reflection:
    case DriveMode::TightReflection: return "SurfaceArrayReflection";
    case DriveMode::ReflectionPlus: return "SurfaceArrayWeld";
    default: return "SurfaceArray";
    }
}

QString probeFolder(ProbeType probe, DriveMode mode)
{
    switch (probe) {
    case ProbeType::Pencil: return "Pencil";
    case ProbeType::SurfaceArray: return arrayFolder(mode);
    case ProbeType::RotatingScanner: return "RotatingScanner";
    case ProbeType::Bobbin: return mode == DriveMode::Absolute ? "BobbinAbsolute" : "BobbinDifferential";
    default: return {};
    }
}

} // namespace

QString MedianString(const TarvoTechChannel& channel, LengthUnit unit, const Utilities::Culture& culture)
{
    const FilterSettings& filters = channel.Filters();
    if (!filters.median_active)
        return Aapp::Translate("Off");
    // Continuous nulling takes precedence over the window, so neither median_hz nor median_cm is
    // shown while it is on.
    if (filters.median_continuous)
        return Aapp::Translate("Continuous Nulling");
    // The window is held twice, in hertz and in centimetres, and the sampling decides which of the
    // two applies. The operator's length unit matters just for the second.
    if (!channel.TechParent().EncoderSampling())
        return format(culture, "{0:0.##} {1}", filters.median_hz, Aapp::Translate("Hz"));
    const Length window = inUnit(filters.median_cm, unit);
    return format(culture, "{0:0.##} {1}", window.value, Aapp::Translate(window.unit));
}

QString SpikeString(const TarvoTechChannel& channel, MeasurementMode mode, const Utilities::Culture& culture)
{
    const FilterSettings& filters = channel.Filters();
    if (!filters.spike_active)
        return Aapp::Translate("Off");
    // The limit is formatted here with the caller's culture, because the final format call is not
    // given one. A length of 5 with a cut-off of 0.5 volts reads "5 dp, 0.5 volts" in the
    // invariant culture.
    const QString limit = filters.hasGreenzone() ? format(culture, "{0:0.##} {1}", filters.greenzone_cutoff,
                                                          CoreStringers::AmplitudeUnitString(mode))
                                                 : Aapp::Translate("No Limit");
    return format("{0} {1}, {2}", filters.spike_length, Aapp::Translate("dp"), limit);
}

QString LowpassString(const TarvoTechChannel& channel, const QString& autoDescription)
{
    return cutoffString(channel, channel.Filters().lp_active, channel.Filters().high_cut, autoDescription);
}

QString Highpass1String(const TarvoTechChannel& channel, const QString& autoDescription)
{
    return cutoffString(channel, channel.Filters().hp_active, channel.Filters().low_cut, autoDescription);
}

QString Highpass2String(const TarvoTechChannel& channel)
{
    const FilterSettings& filters = channel.Filters();
    if (!filters.cc_active)
        return Aapp::Translate("Off");
    // Auto is a marker stored in the rate itself, so it must be caught before the rate is printed
    // as a number.
    if (filters.cc_rate == FilterParams::Auto)
        return Aapp::Translate("Auto");
    return format("{0} {1}", filters.cc_rate, Aapp::Translate("dp"));
}

QString ChanTypeString(ChanType type)
{
    switch (type) {
    case ChanType::ArrayAxial: return Aapp::Translate("Axial");
    case ChanType::ArrayTransversal: return Aapp::Translate("Transversal");
    // The prefix stays outside the translated text, so the Kell and the array channels share the
    // same translation keys and still look different.
    case ChanType::KellAxial: return "{+} " + Aapp::Translate("Axial");
    case ChanType::KellTrans: return "{+} " + Aapp::Translate("Transversal");
    case ChanType::BobbinAbs:
    case ChanType::MultiDriveAbsolute: return Aapp::Translate("Absolute");
    case ChanType::BobbinDiff: return Aapp::Translate("Differential");
    case ChanType::MultiDriveReflection: return Aapp::Translate("Reflection");
    default: return {};
    }
}

namespace CoreStringers {

QString ArrayAssemblyString(ArrayAssembly assembly)
{
    switch (assembly) {
    case ArrayAssembly::Orvil: return Aapp::Translate("Orvil");
    case ArrayAssembly::OrvilFlex: return Aapp::Translate("Orvil Flex");
    case ArrayAssembly::OrvilWeld: return Aapp::Translate("Orvil Weld");
    case ArrayAssembly::OrvilLowFreq: return Aapp::Translate("Orvil Low Freq");
    case ArrayAssembly::OrvilTape: return Aapp::Translate("Orvil Tape");
    case ArrayAssembly::Orvil64: return Aapp::Translate("Orvil 64");
    case ArrayAssembly::OrvilKell: return Aapp::Translate("Orvil Kell");
    }
    // The switch has no default, which lets the compiler warn when an enumerator is added without
    // a name. A value outside the enumeration ends here with an empty text.
    return {};
}

QString AmplitudeUnitString(MeasurementMode mode)
{
    return mode == MeasurementMode::RawVolts ? Aapp::Translate("divisions") : Aapp::Translate("volts");
}

QString MaxSpdString(int sampleRate, float samplesPerCm, bool bare, LengthUnit unit)
{
    // Without a positive rate and density there is no meaningful speed, so even the label is left
    // out. The check also keeps the division below from dividing by zero.
    if (sampleRate <= 0 || samplesPerCm <= 0)
        return {};
    // 1000 samples per second at 10 per cm allow 100 cm per second, which in millimetres reads
    // "1000 mm/sec", or "(max speed: 1000 mm/sec)" when not bare.
    const Length speed = inUnit(static_cast<float>(sampleRate) / samplesPerCm, unit);
    const QString text = format(Aapp::Culture(), unit == LengthUnit::MM ? "{0:0.#} {1}" : "{0:0.##} {1}", speed.value,
                                Aapp::Translate(speed.perSecond));
    return bare ? text : format("({0}: {1})", Aapp::Translate("max speed"), text);
}

QString DispModeDirString(const TarvoTechnique& technique)
{
    if (technique.IsConductivity())
        return "Conductivity";
    // The name is built in a fixed order of probe, frequencies and merge. A surface array in
    // reflection mode with one frequency and an active merge gives
    // "SurfaceArrayReflectionSingleFreq+Merge". Changing a part here means renaming the folders
    // too.
    QString folder = probeFolder(technique.Probe(), technique.Mode());
    // ReflectionPlus has one folder for any number of frequencies, such as "SurfaceArrayWeld".
    if (technique.Mode() != DriveMode::ReflectionPlus)
        folder += technique.NumFreqs() == 1 ? "SingleFreq" : "MultiFreq";
    if (technique.MergeActive() && technique.Probe() != ProbeType::RotatingScanner)
        folder += "+Merge";
    return folder;
}

} // namespace CoreStringers
