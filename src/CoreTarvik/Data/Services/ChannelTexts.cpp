/*
 * Builds the labels for a channel from the data set's settings, looking everything up afresh on
 * each call. Public methods first check that the channel exists and then leave the wording to the
 * helpers above them. Numbers follow either the user's culture or the invariant one, whereas words
 * go through `Translate` in both cases. Composite channels join the texts of their parts: a mix
 * uses a hyphen, a merge a slash.
 */
#include "CoreTarvik/Data/Services/ChannelTexts.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/Channel/GainUnits.h"
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/Display/Angles.h"
#include "Utilities/Text/Aapp.h"

namespace {

// Put before the translated word and not translated itself, so cross-coil types stay distinct from
// array types of the same name.
const QLatin1String crossCoilMark("{+} ");

Utilities::Culture cultureFor(bool noCulture)
{
    return noCulture ? Utilities::Culture::invariant() : Aapp::Culture();
}

QString typeName(ChanType type)
{
    switch (type) {
    case ChanType::ArrayAxial: return Aapp::Translate("Axial");
    case ChanType::ArrayTransversal: return Aapp::Translate("Trans");
    case ChanType::KellAxial: return crossCoilMark + Aapp::Translate("Axial");
    case ChanType::KellTrans: return crossCoilMark + Aapp::Translate("Trans");
    case ChanType::KellMerge: return crossCoilMark + Aapp::Translate("Merge");
    case ChanType::ArrayMerge:
    case ChanType::MultiDriveMerge: return Aapp::Translate("Merge");
    case ChanType::BobbinAbs: return Aapp::Translate("Abs");
    case ChanType::BobbinDiff: return Aapp::Translate("Diff");
    case ChanType::MultiDriveReflection: return Aapp::Translate("Reflection");
    case ChanType::MultiDriveAbsolute: return Aapp::Translate("Absolute");
    case ChanType::Layers: return Aapp::Translate("Layers");
    // These two have no word of their own; the empty result makes `TypeString` call a mix of such
    // a type plainly "Mix".
    case ChanType::Abs:
    case ChanType::Diff: break;
    }
    return {};
}

QString frequencyOf(const ECChannel& channel, bool noCulture)
{
    // Recursion gives each part its own unit, as in "100kHz-25kHz", and also copes with a mix
    // whose part is a mix.
    if (channel.IsMix())
        return frequencyOf(*channel.MixPrimary(), noCulture) + '-' + frequencyOf(*channel.MixSecondary(), noCulture);
    const auto inUnits = [&](double hzPerUnit, const QString& unit) {
        return Utilities::format(cultureFor(noCulture), "{0:0.##}{1}", channel.FrequencyHz() / hzPerUnit, unit);
    };
    // The unit is chosen by the unrounded frequency: 150000 Hz becomes "150kHz" and 1500000 Hz
    // becomes "1.5MHz".
    if (channel.FrequencyHz() < 1000)
        return inUnits(1, Aapp::Translate("Hz"));
    return channel.FrequencyHz() < 1'000'000 ? inUnits(1e3, Aapp::Translate("kHz"))
                                             : inUnits(1e6, Aapp::Translate("MHz"));
}

QString filtersOf(const ECChannel& channel, bool shorthand)
{
    struct Filter {
        bool active;
        const char* name;
        const char* abbreviation;
    };
    const FilterParams& on = channel.Filters();
    const bool lowPass = channel.BandInUse().lowPass.has_value();
    const bool highPass = channel.BandInUse().highPass.has_value();
    // An expected scan length of at least one selects the rotating names. The same high-pass or
    // `cc_active` setting then reads differently, and at most one row of each such pair is active.
    const bool rotating = channel.ExpectedScanlen() >= 1;
    // The order of the rows is the order in the text. A non-rotating channel with median,
    // high-pass and `cc_active` on gives "M, HP1, HP2" in shorthand.
    const Filter filters[] = {
        {on.median_active, TR_KEY("Median"), "M"},
        {on.ma_active, TR_KEY("Average"), "MA"},
        {lowPass, TR_KEY("Lowpass"), "LP"},
        {highPass && !rotating, TR_KEY("Highpass-1"), "HP1"},
        {highPass && rotating, TR_KEY("Highpass"), "HP"},
        {on.cc_active && !rotating, TR_KEY("Highpass-2"), "HP2"},
        {on.cc_active && rotating, TR_KEY("Figure-6"), "F6"},
        {on.spike_active, TR_KEY("SNR"), nullptr},
    };

    QStringList names;
    for (const Filter& filter : filters) {
        if (filter.active)
            names << (shorthand && filter.abbreviation ? filter.abbreviation : Aapp::Translate(filter.name));
    }
    return names.join(", ");
}

} // namespace

QString ChannelTexts::TypeString(int chan, bool omit_mix_lbl) const
{
    if (!data.baseChannel(chan))
        return {};
    const QString type = typeName(data.ChanType(chan));
    // `IsMix` is asked only about raw and mix channels; the order of the two tests keeps other
    // indices away from it.
    if (!data.IsRawOrMixChan(chan) || !data.IsMix(chan))
        return type;
    // This comes before `omit_mix_lbl` is considered, so a mix without a type word is never left
    // with an empty label.
    if (type.isEmpty())
        return Aapp::Translate("Mix");
    return omit_mix_lbl ? type : type + ' ' + Aapp::Translate("Mix");
}

QString ChannelTexts::Frequency(int chan, bool noCulture) const
{
    const ECChannel* channel = data.baseChannel(chan);
    if (!channel)
        return {};
    const QString first = frequencyOf(*channel, noCulture);
    const QString second = data.IsAbsRefMerge(chan) ? Frequency(*data.secondarychan(chan), noCulture) : first;
    // Compares the finished texts, not the frequencies, so two that round alike are shown once.
    // Otherwise a merge reads like "100kHz/50kHz".
    return first == second ? first : first + '/' + second;
}

QString ChannelTexts::Drive(int chan, bool noCultureAlsoForceFullDriveWord) const
{
    const ECChannel* channel = data.baseChannel(chan);
    if (!channel)
        return {};
    const bool forFile = noCultureAlsoForceFullDriveWord;
    // On screen 8 volts is "8v", except in Chinese, which takes the translated word without a
    // space. The file form is the number, a space and the translated word.
    if (!forFile && Aapp::CurrentLanguage() != Aapp::Language::CHINESE)
        return Utilities::format(Aapp::Culture(), "{0:0.#}v", channel->DriveVolts());
    return Utilities::format(cultureFor(forFile), "{0:0.#}{1}{2}", channel->DriveVolts(), forFile ? " " : "",
                             Aapp::Translate("volts"));
}

QString ChannelTexts::ActiveFilters(int chan, bool shorthand, bool refl_chan_if_abs_refl_merge) const
{
    const ECChannel* channel = data.baseChannel(chan);
    // A merge reports no filters unless the caller asks for them, and disabled filters empty the
    // text for the layer channel as well.
    if (!channel || data.FiltersDisabled() || (data.IsAbsRefMerge(chan) && !refl_chan_if_abs_refl_merge))
        return {};
    return data.IsLayerChan(chan) ? Aapp::Translate("Layers") : filtersOf(*channel, shorthand);
}

QString ChannelTexts::Rotation(int chan, int coil, bool noCulture) const
{
    if (!data.baseChannel(chan))
        return {};
    // The layer channel keeps its rotation in its own coils, so `coil` has no effect there; other
    // channels get theirs from the geometry.
    const float degrees = data.IsLayerChan(chan) ? data.layerChannel()->coils().getRotation()
                                                 : data.geometry().RotationSetting(chan, coil);
    return Angles::RotationString(degrees, data.context().angleMode, true, noCulture);
}

QString ChannelTexts::calcDisplayRotation(int chan) const
{
    const ECChannel* channel = data.baseChannel(chan);
    // The coil count of 1 merely fills in for a missing channel, for which `Rotation` returns an
    // empty text anyway.
    return Rotation(chan, data.cursor().coilAtCursor(channel ? channel->NumCoils() : 1));
}

QString ChannelTexts::ScaleX(int chan, bool noCulture) const
{
    const auto scales = data.geometry().scales(chan);
    // Without scales for the channel the text stays empty instead of showing a zero.
    return scales ? GainUnits::ScaleStr(scales->h, data.context().scaleUnit, noCulture) : QString();
}

QString ChannelTexts::ScaleY(int chan, bool noCulture) const
{
    const auto scales = data.geometry().scales(chan);
    return scales ? GainUnits::ScaleStr(scales->v, data.context().scaleUnit, noCulture) : QString();
}

QString ChannelTexts::HoleDiameterString(bool noCulture) const
{
    const double inches = data.HoleDiameterInches();
    const Utilities::Culture culture = cultureFor(noCulture);
    switch (data.context().lengthUnit) {
    case LengthUnit::MM:
        // Millimetres are rounded to whole numbers, the other units are not: 0.5 inches gives "13
        // mm", "1.27 cm" or "0.5 in".
        return Utilities::format(culture, "{0} {1}", Base::roundTo(inches * 25.4), Aapp::Translate("mm"));
    case LengthUnit::CM: return Utilities::format(culture, "{0:0.##} {1}", inches * 2.54, Aapp::Translate("cm"));
    case LengthUnit::INCH: break;
    }
    return Utilities::format(culture, "{0:0.####} {1}", inches, Aapp::Translate("in"));
}
