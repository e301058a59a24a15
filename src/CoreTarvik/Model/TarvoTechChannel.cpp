/*
 * Implements one channel of a technique, raw or mixed, and finds related channels through the
 * owner's layout and channel list. Channel numbers run over the raw channels first and then the
 * mixes, so a mix's own index is its number less the count of raw channels. Interactive setters
 * report a change to the owner, whereas assign(), markSaved() and loadFrom() make no announcement
 * of their own and leave that to the caller. Saving and loading share the curve attributes' names
 * through one template.
 */
#include "CoreTarvik/Model/TarvoTechChannel.h"

#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Utilities/Xml/XmlAttributes.h"

namespace {

constexpr int firstVersion = 10;
constexpr int sinceMixes = 11;
constexpr int sinceAlarmType = 12;
constexpr int sinceNullingLength = 13;
constexpr int sinceLengthCurve = 16;
constexpr int sincePercentCurve = 17;

// The xml argument is the writer in saveTo() and the reader in loadFrom(), so both sides use the
// same names. The prefix "pct_curve_" gives "pct_curve_state", for example. Renaming an attribute
// here makes existing documents unreadable for it.
void curveAttributes(const auto& xml, const QString& prefix, auto& curve, int since)
{
    xml(prefix + "state", curve.state, {.since = since});
    xml(prefix + "type", curve.type, {.since = since});
    xml(prefix + "mode", curve.mode, {.since = since});
}

} // namespace

bool TarvoTechChannel::Editing() const
{
    return owner.Editing();
}

TarvoTechChannel* TarvoTechChannel::Sister() const
{
    const int raws = owner.NumRawChans();
    // With 8 raw channels, a mix numbered 9 is looked up as mix 1. The answer is again an index
    // within the same kind, which is why the last line picks the list by IsMix().
    const std::optional<int> sister = owner.layout().sisterOf(IsMix() ? chan - raws : chan, IsMix(), raws);
    if (!sister)
        return nullptr;
    return IsMix() ? owner.channels.mixAt(*sister) : owner.channels.rawAt(*sister);
}

TarvoTechChannel* TarvoTechChannel::ParentPri() const
{
    return IsMix() ? owner.channels.rawAt(owner.layout().firstSourceOf(chan - owner.NumRawChans())) : nullptr;
}

TarvoTechChannel* TarvoTechChannel::ParentSec() const
{
    const int raws = owner.NumRawChans();
    return IsMix() ? owner.channels.rawAt(owner.layout().secondSourceOf(chan - raws, raws)) : nullptr;
}

// A mix without a primary parent, like any raw channel, answers with itself, so callers get a
// valid reference in each case.
const TarvoTechChannel& TarvoTechChannel::source() const
{
    const TarvoTechChannel* const parent = ParentPri();
    return parent ? *parent : *this;
}

int TarvoTechChannel::Freq2() const
{
    // 0 stands for no second frequency, as on a raw channel.
    const TarvoTechChannel* const parent = ParentSec();
    return parent ? parent->Freq() : 0;
}

void TarvoTechChannel::setFreq(int hz)
{
    if (!freq.set(hz))
        return;
    // This comes before the announcement, so listeners are called after the owner has done its
    // update. A mix does not trigger it.
    if (!IsMix())
        owner.updateConductivityGain();
    announce();
}

void TarvoTechChannel::assignFilterParams(const FilterSettings& settings)
{
    if (filters.assign(settings))
        announce();
}

const TarvoTechChannel::CurveChoice& TarvoTechChannel::curve(DepthUnit unit) const
{
    // Any unit other than PCT uses the length curve.
    return unit == DepthUnit::PCT ? *pct_curve : *len_curve;
}

void TarvoTechChannel::setCurve(DepthUnit unit, CurveChoice choice)
{
    update(unit == DepthUnit::PCT ? pct_curve : len_curve, choice);
}

DepthCurveSettings::CurveState TarvoTechChannel::CurveState(DepthUnit unit) const
{
    // The stored state is not touched while curves are disallowed, so it shows again once they are
    // allowed.
    return filter_and_alarms_allowed ? curve(unit).state : Curves::CurveState::Off;
}

void TarvoTechChannel::setCurveState(DepthUnit unit, Curves::CurveState state)
{
    setCurve(unit, {state, curve(unit).type, curve(unit).mode});
}

void TarvoTechChannel::setCurveType(DepthUnit unit, Curves::CurveType value)
{
    // The three parts are tracked as one value, so the other two are carried over. The state must
    // come from curve(), because CurveState() may report Off and would then overwrite the stored
    // state.
    setCurve(unit, {curve(unit).state, value, curve(unit).mode});
}

void TarvoTechChannel::setCurveMode(DepthUnit unit, Curves::CurveMode mode)
{
    setCurve(unit, {curve(unit).state, curve(unit).type, mode});
}

void TarvoTechChannel::announce()
{
    owner.announce(TechniqueProperty::Channels);
}

bool TarvoTechChannel::Modified() const
{
    return FreqModified() || DriveModified() || TypeModified() || IsMixModified() || AlarmStateModified() ||
           CurveStateModified() || FiltersModified();
}

// The settings differ in type, so they are visited as member pointers by a generic callable. A new
// tracked setting must be added to this tuple, or assign() and markSaved() will pass it by. The
// filters are handled separately by both.
void TarvoTechChannel::forEachSetting(const auto& visit)
{
    using Self = TarvoTechChannel;
    std::apply([&](auto... setting) { (visit(setting), ...); },
               std::tuple(&Self::freq, &Self::drive, &Self::type, &Self::is_mix, &Self::alarm_state, &Self::alarm_type,
                          &Self::len_curve, &Self::pct_curve));
}

void TarvoTechChannel::assign(const TarvoTechChannel& other, bool withTwins)
{
    // These two are plain values without tracking and are copied whatever withTwins says. The
    // channel number and the owner are not copied, so the channel keeps its place in its
    // technique.
    numcoils = other.numcoils;
    filter_and_alarms_allowed = other.filter_and_alarms_allowed;
    forEachSetting([&](auto setting) { (this->*setting).assign(other.*setting, withTwins); });
    filters.assign(other.filters, withTwins);
}

void TarvoTechChannel::markSaved()
{
    forEachSetting([this](auto setting) { (this->*setting).markSaved(); });
    filters.markSaved();
}

void TarvoTechChannel::saveTo(Utilities::XmlWriter& writer) const
{
    const Utilities::AttributeWriter xml(writer);
    writer.startElement("TarvoTechChannel");
    xml("version", "1.7");
    xml("chan", chan);
    xml("freq", *freq);
    // Two decimals are kept, so a drive of 1.234 comes back as 1.23.
    xml("drive", *drive, {.form = "0.00"});
    xml("type", *type);
    xml("alarm_state", *alarm_state);
    xml("alarm_type", *alarm_type);
    curveAttributes(xml, "curve_", *len_curve, sinceLengthCurve);
    curveAttributes(xml, "pct_curve_", *pct_curve, sincePercentCurve);
    xml("numcoils", NumCoils());
    xml("is_mix", *is_mix);
    // The filters are written before the element is closed, and loadFrom() hands them this same
    // element to read.
    filters.saveTo(writer);
    writer.endElement();
}

void TarvoTechChannel::loadFrom(const Utilities::XmlElement& element, int samplesPerSecond)
{
    // A channel without a version attribute counts as version 10, the oldest, and so takes each of
    // the fallbacks below.
    const int version = element.has("version") ? element.version() : firstVersion;
    freq.set(element.get<int>("freq"));
    // A drive above the limit is lowered to MAX_DRIVE on loading; there is no lower bound here.
    drive.set(std::min(element.get<float>("drive"), TarvoTechnique::MAX_DRIVE));
    type.set(element.get<ChanType>("type"));
    alarm_state.set(element.get<int>("alarm_state"));
    alarm_type.set(version >= sinceAlarmType ? element.get<int>("alarm_type") : 0);
    // In documents older than version 11 the attribute is not looked up at all, and the channel is
    // raw.
    is_mix.set(version >= sinceMixes && element.get<bool>("is_mix"));

    const Utilities::AttributeReader xml(element, version);
    // The attributes are gathered in local values first, because a tracked curve is set as a
    // whole.
    CurveChoice length, percent;
    curveAttributes(xml, "curve_", length, sinceLengthCurve);
    curveAttributes(xml, "pct_curve_", percent, sincePercentCurve);
    len_curve.set(length);
    pct_curve.set(percent);

    // The sample rate is passed on for documents before version 13 alone; newer ones get no value,
    // which tells the filters that no rate is needed.
    filters.loadFrom(element, version < sinceNullingLength ? std::optional(samplesPerSecond) : std::nullopt);
}
