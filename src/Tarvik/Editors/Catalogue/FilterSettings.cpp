// A channel's filters.

#include "Base/Rounding.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Editors/Catalogue/Editing.h"

namespace {

constexpr int Auto = FilterParams::Auto;
constexpr int compactRows = 45;

// Edits a copy of this channel's filters and assigns the whole set to each channel that e covers.
// A sister therefore takes over the complete filters of this channel, not just the edited field.
// The refresh comes once, after the assignments.
void change(const Editing& e, const std::function<void(FilterParams&)>& edit)
{
    FilterSettings filters = e.channel().Filters();
    edit(filters);
    for (const TarvoTechChannel* channel : e.channels())
        e.controller.AssignFilterParams(channel->Chan(), filters);
    e.controller.Refresh();
}

/// Typing may switch a filter on and reach the sister, so a Cancel puts back all filters of both.
Choices withCustom(const Editing& e, const Presets& presets)
{
    Choices choices = e.withCustom(presets);
    // The filters are kept by channel number, as channel pointers do not last, and separately for
    // each channel, as the sister's may have differed before the edit overwrote them.
    choices.snapshot = [e] {
        std::map<int, FilterSettings> before;
        for (const TarvoTechChannel* channel : e.channels())
            before.emplace(channel->Chan(), channel->Filters());
        return [e, before] {
            for (const auto& [chan, filters] : before)
                e.controller.AssignFilterParams(chan, filters);
        };
    };
    return choices;
}

// Makes an action that writes one field through change(). The cast lets a keypad's double go to an
// int field, where a fraction is cut off: 9.7 becomes 9.
template <class Value>
auto setterOf(const Editing& e, Value FilterParams::*field)
{
    return [e, field](auto value) {
        change(e, [&](FilterParams& filters) { filters.*field = static_cast<Value>(value); });
    };
}

template <class Value>
Choices numberOf(const Editing& e, Value FilterParams::*field, Presets presets)
{
    presets.get = [e, field] { return double(e.channel().Filters().*field); };
    // A setter that the caller supplies is kept. SpikeLength uses this to make its number odd
    // before storing it.
    if (!presets.set)
        presets.set = setterOf(e, field);
    return withCustom(e, presets);
}

Form withHoleDiameterKey(const Editing& e, Form form, bool automatic)
{
    if (!automatic || !e.isRotating())
        return form;
    const Action adjustHoleDiameter = [e] {
        // The order matters: the keypad is cancelled while it is still open, so that a number
        // being typed is put back, then the child editor is closed, and the hole diameter opens
        // nested in this editor.
        if (auto* const pad = qobject_cast<KeyPad*>(e.editor->innermost()))
            emit pad->Cancel();
        e.editor->closeChild();
        e.editor->openNested(e.open(Type::HoleDiameter), false);
    };
    return std::move(form).withSoftKey(ButtonType::Btn1, {Aapp::Translate("Hole Diameter"), adjustHoleDiameter});
}

/// A filter that is off, automatic on a rotating scanner, or set to a number.
struct SwitchedFilter {
    const char* title;
    bool FilterParams::*active;
    int FilterParams::*value;
    const char* unit;
    // Both bounds are inclusive. Least may exceed most, which means that no number fits.
    int least;
    int most;
    // Must hold at least one value, as formOf takes the front one as the usual number.
    std::vector<double> presets;
    QString automatic;
    /// The automatic cut-off, where it is known; it is offered only between the bounds.
    std::optional<int> automaticHz;
};

Form formOf(const Editing& e, SwitchedFilter filter)
{
    const FilterSettings& now = e.channel().Filters();
    const bool automatic = now.*filter.active && now.*filter.value == Auto;
    const auto fits = [&](double value) { return value >= filter.least && value <= filter.most; };
    // Choosing a number or Auto also switches the filter on, as both fields are written in one
    // change.
    const Store set = [e, filter](double value) {
        change(e, [&](FilterParams& filters) {
            filters.*filter.active = true;
            filters.*filter.value = int(value);
        });
    };
    Presets presets{.set = set, .label = inUnit(filter.unit)};
    // Under a high-pass at the top of the band no low-pass fits, and there is no number to type.
    if (filter.least <= filter.most)
        presets.keypad = always(Keypad::whole(filter.least, filter.most, 1, Aapp::Translate(filter.unit)));
    // An automatic cut-off in use stays on offer even outside the bounds, so that the current
    // choice has a row. One that is not known is offered too, as there is nothing to test.
    const bool offersAuto = e.isRotating() && (automatic || !filter.automaticHz || fits(*filter.automaticHz));
    if (offersAuto) {
        // Auto has to come first: the single label given here belongs to the first value, and the
        // presets added below take theirs from label.
        presets.values = {Auto};
        presets.presetLabels = QStringList{Aapp::Translate("Auto") + filter.automatic};
    }
    std::ranges::copy_if(filter.presets, std::back_inserter(presets.values), fits);
    // The first preset, moved into the bounds. A low-pass preset of 40 Hz beside a high-pass of 60
    // Hz becomes 61. When the bounds are crossed this form still gives a defined result, most,
    // where std::clamp would not.
    const double usual = std::min<double>(std::max<double>(filter.presets.front(), filter.least), filter.most);
    const int stored = now.*filter.value;
    // The cut-off of a filter that is off is only what the custom row starts from, so it keeps within the bounds.
    double offered = stored;
    if (stored == Auto) {
        // Auto is a marker and not a cut-off, so typing starts from the usual number. Where Auto
        // has no row, the usual number also stands in as the current value.
        presets.firstCustom = usual;
        if (!offersAuto)
            offered = usual;
    } else if (!(now.*filter.active) && filter.least <= filter.most) {
        offered = std::clamp<double>(stored, filter.least, filter.most);
    }
    // Returns the number settled above, not the stored field, so that the adjusted value reaches
    // the custom row.
    presets.get = [offered] { return offered; };

    Choices choices = withCustom(e, presets);
    // Clears the flag alone, so the number stays stored while the filter is off.
    const auto switchOff = setterOf(e, filter.active);
    choices.rows.insert(choices.rows.begin(), {Aapp::Translate("Off"), [switchOff] { switchOff(false); }});
    // Off has moved the other rows down by one, so what was row 1 is now row 2.
    choices.current = !(now.*filter.active) ? 0 : choices.current + 1;
    return withHoleDiameterKey(e, titled(filter.title, std::move(choices)).withRows(compactRows), automatic);
}

/// The cut-off that a high-pass or a low-pass has in use; none when it is off or its automatic one is not known.
std::optional<int> cutoffInUse(const Editing& e, bool active, int cutoff, bool lowPass)
{
    if (!active)
        return std::nullopt;
    // The automatic cut-off may itself be unknown, and then the opposite filter is not limited by
    // this one.
    return cutoff == Auto ? e.controller.HiLowPassAutoCutoff(lowPass) : cutoff;
}

/// A share of the sample rate, as a round number.
double roundShare(const Editing& e, double share)
{
    const double hz = e.technique.InternalSampleRate() * share;
    // Shares up to 50 Hz go to a whole number and larger ones to tens: at a rate of 1000 Hz a
    // share of 0.04 gives 40, and at 1700 Hz it gives 68, offered as 70.
    return hz <= 50 ? Base::roundEven(hz) : Base::roundEven(hz / 10) * 10;
}

QString MedianLengthReminderText(double halfWindow, const QString& unit)
{
    return '(' + Aapp::Translate("can affect flaws >") + ' ' + withUnit(halfWindow, unit) + ')';
}

Form medianMenu(const Editing& e, Type length)
{
    Menu menu{{e.item(TR_KEY("Filter:"), Type::MedianFilterStyle), e.item(TR_KEY("Filter Length:"), length)}};
    // This row follows the style: it appears once Continuous Nulling is chosen and goes when
    // another style is.
    if (e.channel().Filters().median_continuous)
        menu.items.push_back(e.item(TR_KEY("Drift Allowance:"), Type::MedianContinuousCutoff));
    return titled(TR_KEY("Median Filter"), std::move(menu)).leavingSoftKeys();
}

QString named(const char* key, const QString& amount)
{
    return Utilities::format("{0} ({1})", Aapp::Translate(key), amount);
}

// An automatic value counts only while its filter is on, as a switched-off filter keeps its stored
// value.
bool haveAutoFilters(const FilterParams& filters)
{
    return (filters.lp_active && filters.high_cut == Auto) || (filters.hp_active && filters.low_cut == Auto) ||
           (filters.cc_active && filters.cc_rate == Auto);
}

Menu FilterConfigView(const Editing& e)
{
    const TarvoTechChannel& channel = e.channel();
    const bool rotating = e.isRotating();
    // The values are passed in, so item() need not describe a whole form for each summary. Encoder
    // sampling decides whether the median is edited in cm or in Hz.
    return rememberingRow(
        e, {e.item(TR_KEY("Median"), e.technique.EncoderSampling() ? Type::MedianCm : Type::MedianHz,
                   MedianString(channel, e.display.LengthUnit())),
            e.item(TR_KEY("SNR"), Type::Spike, SpikeString(channel, e.display.MeasMode())),
            e.item(rotating ? TR_KEY("Highpass") : TR_KEY("Highpass-1"), Type::Highpass1,
                   Highpass1String(channel, e.controller.HiLowPassAutoDescription(false))),
            e.item(rotating ? TR_KEY("Figure-6") : TR_KEY("Highpass-2"), Type::Highpass2, Highpass2String(channel)),
            e.item(TR_KEY("Lowpass"), Type::Lowpass,
                   LowpassString(channel, e.controller.HiLowPassAutoDescription(true)))});
}

} // namespace

template <>
Form describe<Type::Filters>(const Editing& e)
{
    return withHoleDiameterKey(e, {e.channelTitle(TR_KEY("Filters")), FilterConfigView(e)},
                               haveAutoFilters(e.channel().Filters()));
}

template <>
Form describe<Type::MedianCm>(const Editing& e)
{
    return medianMenu(e, Type::MedianLengthCm);
}
template <>
Form describe<Type::MedianHz>(const Editing& e)
{
    return medianMenu(e, Type::MedianLengthHz);
}

template <>
Form describe<Type::MedianFilterStyle>(const Editing& e)
{
    enum Style { Off, On, Continuous };
    const FilterSettings& now = e.channel().Filters();
    // Both flags are written together, so Off and On also clear the continuous flag. Reading goes
    // the other way round: an inactive median shows as Off whatever that flag says.
    const auto set = [e](Style style) {
        change(e, [style](FilterParams& filters) {
            filters.median_active = style != Off;
            filters.median_continuous = style == Continuous;
        });
    };
    return titled(TR_KEY("Median Filter"),
                  oneOf(!now.median_active      ? Off
                        : now.median_continuous ? Continuous
                                                : On,
                        set, {{TR_KEY("Off"), Off}, {TR_KEY("On"), On}, {TR_KEY("Continuous Nulling"), Continuous}}));
}

template <>
Form describe<Type::MedianLengthCm>(const Editing& e)
{
    const LengthUnit unit = e.display.LengthUnit();
    // Takes the stored cm, converts it and halves it: with inches shown, 5.08 cm is a window of 2
    // and gives a reminder of 1.
    const auto reminder = [unit](double cm) {
        return MedianLengthReminderText(cm * unitsPerCm(unit) / 2, LengthUnitString(unit));
    };
    Keypad keypad = lengthKeypad(1, 25.4, unit);
    keypad.suffix = [=](double cm) { return LengthUnitString(unit) + ' ' + reminder(cm); };
    return titled(TR_KEY("Median Filter Length"),
                  numberOf(e, &FilterParams::median_cm,
                           {.values = unit == LengthUnit::INCH ? std::vector{5.08, 7.62} : std::vector{5.0, 7.5},
                            .label = [unit](double cm) { return BufferDistanceString(float(cm), unit); },
                            .keypad = always(keypad),
                            .detail = reminder}));
}

template <>
Form describe<Type::MedianLengthHz>(const Editing& e)
{
    const int rate = e.technique.InternalSampleRate();
    // The rate divided by the frequency is the window in samples. At a rate of 1000 Hz, a setting
    // of 5 Hz spans 200 samples, so the reminder says 100.
    const auto reminder = [rate](double hz) {
        return MedianLengthReminderText(Base::roundEven(rate / hz / 2), Aapp::Translate("dp"));
    };
    Keypad keypad = Keypad::decimal(0.5, rate / 5.0, e.isRotating() ? 1 : 0.1, 1, {});
    keypad.suffix = [=](double hz) { return Aapp::Translate("Hz") + ' ' + reminder(hz); };
    return titled(TR_KEY("Median Filter Length"),
                  numberOf(e, &FilterParams::median_hz,
                           {.values = e.isRotating() ? std::vector{50.0, 100.0} : std::vector{5.0, 3.0},
                            .label = inUnit(TR_KEY("Hz"), "0.#"),
                            .keypad = always(keypad),
                            .detail = reminder}));
}

template <>
Form describe<Type::MedianContinuousCutoff>(const Editing& e)
{
    // Zero means no limit and is chosen as a preset, as the keypad starts at 1. The single label
    // given is for that zero; 30 and 60 use the percent text.
    return titled(TR_KEY("Continuous Drift Allowance"),
                  numberOf(e, &FilterParams::median_continuous_cutoff,
                           {.values = {0, 30, 60},
                            .label = [](double percent) { return PercentString(int(percent)); },
                            .keypad = always(Keypad::whole(1, 95, 1, "%")),
                            .presetLabels = {Aapp::Translate("No Limit")}}));
}

template <>
Form describe<Type::Spike>(const Editing& e)
{
    const QString length = inUnit(TR_KEY("dp"))(e.channel().Filters().spike_length);
    const float cutoff = e.channel().Filters().greenzone_cutoff;
    const QString limit = cutoff <= 0.001f ? Aapp::Translate("No Limit")
                                           : withUnit(cutoff, CoreStringers::AmplitudeUnitString(e.display.MeasMode()));
    return titled(TR_KEY("SNR"), Menu{{e.item(TR_KEY("Filter:"), Type::SpikeOn),
                                       e.item(TR_KEY("Filter Length:"), Type::SpikeLength, length),
                                       e.item(TR_KEY("SNR Limit:"), Type::GreenzoneCutoff, limit)}})
        .leavingSoftKeys();
}

template <>
Form describe<Type::SpikeOn>(const Editing& e)
{
    return titled(TR_KEY("SNR On/Off"), oneOf(e.channel().Filters().spike_active,
                                              setterOf(e, &FilterParams::spike_active), {true, false}, BoolToOnOff))
        .leavingSoftKeys();
}

template <>
Form describe<Type::SpikeLength>(const Editing& e)
{
    const auto points = inUnit(TR_KEY("dp"));
    // Setting the lowest bit makes the length odd: 8 is stored as 9, and 9 stays 9. The keypad
    // steps by 2 from 3, but an even number may still arrive here.
    Choices choices =
        numberOf(e, &FilterParams::spike_length,
                 {.set = [set = setterOf(e, &FilterParams::spike_length)](double length) { set(int(length) | 1); },
                  .values = {5, 9, 21},
                  .label = points,
                  .keypad = always(Keypad::whole(3, TarvoTechnique::MAX_GREENZONE_LENGTH, 2, Aapp::Translate("dp"))),
                  .presetLabels = {named(TR_KEY("Short"), points(5)), named(TR_KEY("Medium"), points(9)),
                                   named(TR_KEY("Long"), points(21))}});
    // With the filter off the first row is highlighted, whatever length is stored; the stored
    // length is not touched.
    if (!e.channel().Filters().spike_active)
        choices.current = 0;
    return titled(TR_KEY("SNR Filter Length"), std::move(choices)).leavingSoftKeys();
}

template <>
Form describe<Type::GreenzoneCutoff>(const Editing& e)
{
    const QString unit = CoreStringers::AmplitudeUnitString(e.display.MeasMode());
    return titled(TR_KEY("SNR Limit"),
                  numberOf(e, &FilterParams::greenzone_cutoff,
                           {.values = {0, 0.5, 1},
                            .label = [unit](double limit) { return withUnit(limit, unit); },
                            .keypad = always(Keypad::decimal(0.05, 10, 0.05, 2, unit)),
                            .presetLabels = {Aapp::Translate("No Limit"), named(TR_KEY("Low"), withUnit(0.5, unit)),
                                             named(TR_KEY("Medium"), withUnit(1, unit, "0.0"))}}))
        .leavingSoftKeys();
}

// The low-pass keeps above the high-pass, so that a band is left between them: at or under it, the taps would pass
// nothing and turn the signal over.

template <>
Form describe<Type::Highpass1>(const Editing& e)
{
    const FilterSettings& now = e.channel().Filters();
    const int nyquist = e.technique.InternalSampleRate() / 2;
    // Empty when the low-pass is off or its automatic cut-off is unknown, and then half the sample
    // rate is the limit. At a rate of 1000 Hz with a low-pass of 100, the high-pass may go up to
    // 99 instead of 500.
    const std::optional<int> lowPass = cutoffInUse(e, now.lp_active, now.high_cut, true);
    return formOf(e, {.title = e.isRotating() ? TR_KEY("Highpass Filter Cutoff") : TR_KEY("Highpass-1 Filter Cutoff"),
                      .active = &FilterParams::hp_active,
                      .value = &FilterParams::low_cut,
                      .unit = TR_KEY("Hz"),
                      .least = 0,
                      .most = lowPass ? std::min(nyquist, *lowPass - 1) : nyquist,
                      .presets = {roundShare(e, 0.01), roundShare(e, 0.02)},
                      .automatic = e.controller.HiLowPassAutoDescription(false),
                      .automaticHz = e.controller.HiLowPassAutoCutoff(false)});
}

template <>
Form describe<Type::Lowpass>(const Editing& e)
{
    const FilterSettings& now = e.channel().Filters();
    // The mirror of the high-pass: a high-pass of 20 makes 21 the least here. With the high-pass
    // at 500 and a rate of 1000, least is 501 and most is 500, so there is no number to type.
    const std::optional<int> highPass = cutoffInUse(e, now.hp_active, now.low_cut, false);
    return formOf(e, {.title = TR_KEY("Lowpass Filter Cutoff"),
                      .active = &FilterParams::lp_active,
                      .value = &FilterParams::high_cut,
                      .unit = TR_KEY("Hz"),
                      .least = highPass ? *highPass + 1 : 1,
                      .most = e.technique.InternalSampleRate() / 2,
                      .presets = {roundShare(e, 0.04), roundShare(e, 0.15)},
                      .automatic = e.controller.HiLowPassAutoDescription(true),
                      .automaticHz = e.controller.HiLowPassAutoCutoff(true)});
}

template <>
Form describe<Type::Highpass2>(const Editing& e)
{
    // No automatic cut-off is given, so on a rotating scanner Auto is offered without a test of
    // the bounds. The most is the number of samples in one second.
    return formOf(e, {.title = e.isRotating() ? TR_KEY("Figure-6 Filter Length") : TR_KEY("Highpass-2 Filter Length"),
                      .active = &FilterParams::cc_active,
                      .value = &FilterParams::cc_rate,
                      .unit = TR_KEY("dp"),
                      .least = 1,
                      .most = e.technique.InternalSampleRate(),
                      .presets = {9, 11}});
}

template <>
Form describe<Type::FilterSharpness>(const Editing& e)
{
    // A stored sharpness above 3 is shown as 3, the last row; it is not rewritten until a row is
    // chosen.
    const int current = std::min(e.channel().Filters().hilobp_sharpness, 3);
    return titled(TR_KEY("Dynamic Sharpness"),
                  oneOf(current, setterOf(e, &FilterParams::hilobp_sharpness), {0, 1, 2, 3}, SharpnessString))
        .leavingSoftKeys();
}
