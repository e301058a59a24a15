/*
 * Compares, copies, stores and reloads one channel's filter parameters, and works out which pass
 * cut-offs can run together. Comparing and copying both rest on withinTolerance, so a value that
 * counts as unchanged is also left unchanged. Loading writes straight into the live parameters,
 * and neither loading nor saving touches the saved copy. Modified therefore measures against the
 * old copy until markSaved is called or assign is asked to bring the other's along.
 */
#include "CoreTarvik/Model/FilterSettings.h"

#include "CoreTarvik/Model/Tracked.h"
#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

using Utilities::XmlElement;

namespace {

/// `wanted`, but for its fractional values that are as good as those of `held`.
FilterParams withinTolerance(FilterParams wanted, const FilterParams& held)
{
    // Taking over the held value of each close fraction lets the exact comparison in differs
    // ignore it; the other fields pass through unaltered.
    for (const auto value : {&FilterParams::median_hz, &FilterParams::median_cm, &FilterParams::greenzone_cutoff})
        if (!differs(wanted.*value, held.*value))
            wanted.*value = held.*value;
    return wanted;
}

void readMedian(FilterParams& filters, const XmlElement& element)
{
    filters.median_active = element.get<bool>("median_active");
    filters.median_continuous = element.tryGet<bool>("median_continuous").value_or(false);
    filters.median_continuous_cutoff = element.get("median_continuous_cutoff", 0);

    // A window in seconds is turned into its rate: 0.2 s gives 5 Hz. A window of 0 s gives
    // infinity, and the present rate stays. With neither attribute, median_cm is left alone too.
    if (element.has("median_hz"))
        filters.median_hz = element.get<float>("median_hz");
    else if (!element.has("median_sec"))
        return;
    else if (const float hz = 1 / element.get<float>("median_sec"); std::isfinite(hz))
        filters.median_hz = hz;
    filters.median_cm = element.get<float>("median_cm");
}

/// Old files have a band-pass of its own, which narrows the high-pass and the low-pass.
void foldBandPass(FilterParams& filters, int low, int high)
{
    // Must come before both switches are set, since the cut-off of a pass that was off does not
    // count. With the low-pass on at 100, a band of 20 to 80 makes high_cut 80.
    filters.high_cut = filters.lp_active ? std::min(high, filters.high_cut) : high;
    filters.low_cut = filters.hp_active ? std::max(low, filters.low_cut) : low;
    filters.hp_active = filters.lp_active = true;
}

void readPasses(FilterParams& filters, const XmlElement& element)
{
    filters.lp_active = element.get<bool>("lp_active");
    filters.hp_active = element.get<bool>("hp_active");
    filters.cc_active = element.get<bool>("cc_active");
    filters.low_cut = element.get<int>("low_cut");
    filters.high_cut = element.get<int>("high_cut");
    filters.cc_rate = element.get<int>("cc_rate");
    if (element.get<bool>("bp_active"))
        foldBandPass(filters, element.get<int>("bp_low_cut"), element.get<int>("bp_high_cut"));
    // Between them they would pass nothing, and turn the signal over; the high-pass keeps the drift away.
    if (filters.passesOutOfOrder())
        filters.lp_active = false;
}

} // namespace

FilterParams::Band FilterParams::bandInUse(std::optional<int> autoLowPassHz, std::optional<int> autoHighPassHz) const
{
    const auto cutoff = [](bool active, int chosen, std::optional<int> automatic) -> std::optional<int> {
        if (!active)
            return std::nullopt;
        return chosen == Auto ? automatic.value_or(Auto) : chosen;
    };
    Band band{cutoff(hp_active, low_cut, autoHighPassHz), cutoff(lp_active, high_cut, autoLowPassHz)};
    // `Auto` is -1 and no frequency; compared as one, an unknown low-pass would fall under a
    // high-pass of 10 and be dropped.
    const bool comparable = band.highPass && band.lowPass && *band.highPass != Auto && *band.lowPass != Auto;
    if (comparable && *band.lowPass <= *band.highPass) {
        // An automatic high-pass of 120 gives way to a set low-pass of 100; a set high-pass of 10
        // stays, and an automatic low-pass of 8 goes.
        const bool highPassGivesWay = low_cut == Auto && high_cut != Auto;
        (highPassGivesWay ? band.highPass : band.lowPass).reset();
    }
    return band;
}

bool differs(const FilterParams& a, const FilterParams& b)
{
    return withinTolerance(a, b) != b;
}

bool FilterSettings::assign(const FilterSettings& other, bool copyCached)
{
    // Worked out before the copy, which would leave nothing to compare. Only the base part is then
    // assigned, so `saved` keeps its own values.
    const bool changed = differs(other.params(), params());
    FilterParams::operator=(withinTolerance(other, *this));
    if (copyCached)
        saved = other.saved;
    return changed;
}

void FilterSettings::saveTo(Utilities::XmlWriter& writer) const
{
    writer.startElement("FilterSettings");
    writer.attribute("median_active", median_active);
    writer.attribute("median_continuous", median_continuous);
    writer.attribute("median_hz", median_hz, "0.00");
    writer.attribute("median_cm", median_cm, "0.000");
    writer.attribute("median_continuous_cutoff", median_continuous_cutoff);
    writer.attribute("spike_active", spike_active);
    writer.attribute("spike_length", spike_length);
    writer.attribute("greenzone_cutoff", greenzone_cutoff, "0.000");
    writer.attribute("ma_active", ma_active);
    writer.attribute("ma_length", ma_length);
    writer.attribute("lp_active", lp_active);
    writer.attribute("high_cut", high_cut);
    writer.attribute("hp_active", hp_active);
    writer.attribute("low_cut", low_cut);
    // readPasses reads bp_active without a fallback, so it has to be there; written as off, it
    // keeps the zero cut-offs from being folded in.
    writer.attribute("bp_active", false);
    writer.attribute("bp_low_cut", 0);
    writer.attribute("bp_high_cut", 0);
    writer.attribute("cc_active", cc_active);
    writer.attribute("cc_rate", cc_rate);
    writer.attribute("hilobp_sharpness", hilobp_sharpness);
    writer.endElement();
}

void FilterSettings::loadFrom(const XmlElement& channel, std::optional<int> legacySampleRate)
{
    const XmlElement& element = channel.require("FilterSettings");
    readMedian(*this, element);
    spike_active = element.get<bool>("spike_active");
    spike_length = element.get<int>("spike_length");
    greenzone_cutoff = element.get("greenzone_cutoff", 0.0f);
    // Older files keep no sharpness, and leave the channel's as it is.
    hilobp_sharpness = element.get("hilobp_sharpness", hilobp_sharpness);

    ma_active = element.get("ma_active", false);
    if (element.has("ma_active"))
        ma_length = element.get<int>("ma_length");

    // Without the pass attributes the three filters go off, but their cut-offs and cc_rate stay as
    // they were, and legacySampleRate is not applied.
    if (!element.has("lp_active")) {
        cc_active = hp_active = lp_active = false;
        return;
    }
    readPasses(*this, element);
    if (legacySampleRate) {
        if (cc_rate == 0)
            element.refuse("cc_rate");
        // At 1000 samples per second a frequency of 10 gives 2 * (500 / 10) + 1 = 101. The
        // doubling and the added 1 keep the length odd.
        cc_rate = 2 * (*legacySampleRate / 2 / cc_rate) + 1;
    }
}
