/*
 * Turns a technique into translated text for the panels: settingRowsOf gives the full list of
 * settings under headings, summaryOf a short list of labelled facts. The full list is built by
 * RowMaker, whose constructor runs the add functions in display order, each appending to one
 * shared vector. The probe type and the technique's own flags decide which rows exist, so a
 * setting that doesn't apply is left out, not greyed. Each setting's row also carries its control
 * type and, for a channel's setting, the channel index, by which an editor can find what to
 * change. The technique is only read here.
 */
#include "Tarvik/Shell/Panels/TechniqueRows.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

using Type = TechSettingsControlType;
using Property = TechniqueProperty;

namespace {

// Shared by the full list and the summary, so that both word the rate alike: samples per length in
// the chosen unit under encoder sampling, samples over time otherwise.
QString samplingOf(const TarvoTechnique& technique, const DisplayOptions& options)
{
    return technique.EncoderSampling() ? SamplesPerCmString(technique.SamplesPerCm(), options.LengthUnit())
                                       : SampleRateString(technique.SampleRate());
}

// Counts what is left on out of what is possible: 8 valid and 3 disabled give "5 / 8". The counts
// are unsigned, so the disabled one is capped first; 2 valid and 3 disabled give "0 / 2", where a
// plain subtraction would wrap to a huge number.
QString shownOf(std::size_t valid, std::size_t disabled)
{
    return Utilities::format("{0} / {1}", valid - std::min(disabled, valid), valid);
}

// Lives only as long as it takes to fill the vector. The order of the calls in the constructor is
// the order on the screen, and a row belongs to the last heading added before it.
class RowMaker {
public:
    RowMaker(const TarvoTechnique& technique, const DisplayOptions& options) : technique(technique), options(options)
    {
        addIdentity();
        addProbe();
        addSampling();
        addDerivedChannels();
        // The count takes in the mix channels as well as the raw ones; addChannel tells them
        // apart.
        for (int index = 0; index < technique.NumRawAndMixChans(); ++index)
            addChannel(*technique.GetChan(index));
        // Both branches open with a Calibration heading, so the list has exactly one, whichever
        // kind of technique it is.
        if (technique.IsConductivity())
            addConductivity();
        else
            addCalibration();
        addDisplay();
    }

    std::vector<SettingRow> rows;

private:
    // A heading has neither control type nor channel, which sets it apart from a setting. The note
    // travels in the value field; channels use it to describe themselves.
    void heading(const QString& text, const QString& note = {})
    {
        rows.push_back({{.kind = Row::Kind::Heading, .label = text, .value = note}});
    }

    // Takes the untranslated key and translates it here, so callers pass TR_KEY texts, while the
    // value must come ready for display. Without a channel the row stands for a setting of the
    // technique itself.
    void add(const char* label, Type type, const QString& value, bool modified, std::optional<int> channel = {})
    {
        const Row::Tone tone = modified ? Row::Tone::Warning : Row::Tone::Normal;
        rows.push_back({{.label = Aapp::Translate(label), .value = value, .tone = tone}, type, channel});
    }

    // For a setting that has one property to ask about. Channel settings, and those whose change
    // is told by a combined flag, such as the number of frequencies, pass their own answer to the
    // overload above.
    void add(const char* label, Type type, const QString& value, Property property)
    {
        add(label, type, value, technique.isModified(property));
    }

    void addIdentity()
    {
        add(TR_KEY("Name"), Type::Name, technique.Name(), Property::Name);
        add(TR_KEY("Application"), Type::Application, Aapp::Translate(technique.Application()), Property::Application);
        add(TR_KEY("Access"), Type::Access, AccessString(technique.Access()), Property::Access);
    }

    void addProbe()
    {
        heading(Aapp::Translate("Probe"));
        // Compared with the untranslated application name; the translated one is only for display.
        // These three applications get no row for the probe type.
        if (!isOneOf(technique.Application(), "Surface Cracks", "Sub-Surface", "Surface Array"))
            add(TR_KEY("Probe"), Type::Probe, ProbeTypeString(technique.Probe()), Property::Probe);
        // Carries the same label as the row above, but another control type: for an array it is
        // the assembly that is chosen.
        if (array)
            add(TR_KEY("Probe"), Type::ArrayAssembly, CoreStringers::ArrayAssemblyString(technique.ArrayAssembly()),
                Property::ArrayAssembly);
        if (rotating) {
            add(TR_KEY("Motor Type"), Type::Motor, MotorTypeString(technique.Motor()), Property::Motor);
            add(TR_KEY("Motor Speed"), Type::Rpm, MotorSpeedString(technique.Rpm()), Property::Rpm);
            add(TR_KEY("Depth Encoder"), Type::DepthEncoder, DepthEncoderString(technique.DepthEncoder()),
                Property::DepthEncoder);
        }
        add(TR_KEY("Drive Mode"), Type::Mode, DriveModeString(technique.Mode()), Property::Mode);
        // A conductivity probe ends here, with neither frequencies nor gain. The test below is a
        // different one: a conductivity technique on another probe loses only the number of
        // frequencies and keeps its gain.
        if (technique.Probe() == ProbeType::Conductivity)
            return;
        if (!technique.IsConductivity())
            add(TR_KEY("Number of Frequencies"), Type::NumFreqs,
                NumFreqsString(technique.NumFreqsAndMultiModeCombined()), technique.NumFreqsOrMultiDriveModeModified());
        add(TR_KEY("Gain"), Type::Gain, GainString(technique.Gain()), Property::Gain);
    }

    void addSampling()
    {
        if (technique.Probe() == ProbeType::Conductivity)
            return;
        heading(Aapp::Translate("Sampling"));
        // An array has this row whether it is on or off. Other probes show it only while it is on,
        // so there it goes away once switched off.
        if (array || technique.EncoderSampling())
            add(TR_KEY("Encoder Sampling"), Type::EncoderSampling, BoolToOnOff(technique.EncoderSampling()),
                Property::EncoderSampling);
        // Rate and buffer come as a pair, both by time or both by distance, each with control
        // types of its own. The return keeps the two pairs from appearing together.
        if (!technique.EncoderSampling()) {
            add(TR_KEY("Sample Rate"), Type::SampleRateSeconds, samplingOf(technique, options), Property::SampleRate);
            add(TR_KEY("Data Buffer Size"), Type::BufferSeconds, BufferSecondsString(float(technique.BufferSeconds())),
                Property::BufferSeconds);
            return;
        }
        add(TR_KEY("Sample Rate"), Type::SampleRateCm, samplingOf(technique, options), Property::SamplesPerCm);
        // Must directly follow the row it describes, since it writes to the last one added; a row
        // put in between would receive the speed limit instead.
        rows.back().row.detail = CoreStringers::MaxSpdString(technique.InternalSampleRate(), technique.SamplesPerCm(),
                                                             false, options.LengthUnit());
        add(TR_KEY("Data Buffer Size"), Type::BufferCm,
            BufferDistanceString(technique.BufferCm(), options.LengthUnit()), Property::BufferCm);
    }

    // Adds no heading, so these rows stand under the last one: Sampling, or Probe for a
    // conductivity probe, which has no sampling section.
    void addDerivedChannels()
    {
        if (technique.MixAllowed())
            add(TR_KEY("Mix Active"), Type::MixActive, BoolToOnOff(technique.MixActive()), Property::MixActive);
        if (technique.MergeAvailable())
            add(rotating ? TR_KEY("Reflection/Absolute Merge") : TR_KEY("Axial/Transverse Merge"), Type::ArrayMerge,
                BoolToOnOff(technique.MergeActive()), Property::MergeActive);
        if (technique.LayerChannelAllowed())
            add(TR_KEY("Layer Channel Mode"), Type::LayerChannelMode,
                LayerModeString(technique.LayerChannelMode(), technique.LayerChannelSource()), Property::LayerChannel);
    }

    void addChannel(const TarvoTechChannel& channel)
    {
        const int index = channel.Chan();
        // Parts may be empty. Joining empty, "A" and empty gives " A ", and simplified() trims
        // that to "A" and also closes double gaps in the middle.
        const QStringList about{channel.IsMix() ? MixFreqString(channel) : QString(), ChanTypeString(channel.Type()),
                                MaybeNumCoilsString(channel.NumCoils())};
        // Drops the last character of the channel's text, which therefore must not be empty.
        heading(ChanString(index).chopped(1), about.join(' ').simplified());
        // A mix gets no rows for frequency and drive; its frequencies are told in the heading's
        // note instead.
        if (!channel.IsMix()) {
            add(TR_KEY("Frequency"), Type::Frequency, FreqString(channel.Freq()), channel.FreqModified(), index);
            add(TR_KEY("Drive"), Type::Drive, DriveString(channel.Drive()), channel.DriveModified(), index);
        }
        if (!channel.FilterAndAlarmsAllowed())
            return;
        // Handed to FilterString as functions, so the controller is asked for the automatic
        // cut-off only when they are called. The flag picks low pass when true and high pass when
        // false.
        const auto automatic = [](bool lowPass) { return ECController::me().HiLowPassAutoDescription(lowPass); };
        const auto figure = [](bool lowPass) { return ECController::me().HiLowPassAutoCutoff(lowPass); };
        const FilterSettings& filters = channel.Filters();
        add(TR_KEY("Filters"), Type::Filters, FilterString(channel, options, automatic, figure),
            channel.FiltersModified(), index);
        // Shown while a low or a high pass is active; with both off the row is left out.
        if (filters.lp_active || filters.hp_active)
            add(TR_KEY("Dynamic Sharpness"), Type::FilterSharpness, SharpnessString(filters.hilobp_sharpness),
                filters.SharpnessModified(), index);
        add(TR_KEY("Alarm"), Type::Alarms, AlarmString(channel.AlarmState(), channel.AlarmType()),
            channel.AlarmStateModified(), index);
        add(TR_KEY("Depth Curve"), Type::Curves, CurveString(channel, options.DepthUnit()),
            channel.CurveStateModified(), index);
    }

    // Takes the place of addCalibration for a conductivity technique. The alarm rows stay in the
    // list when an alarm is off and then read "Off" instead of the limits.
    void addConductivity()
    {
        const QString off = Aapp::Translate("Off");
        heading(Aapp::Translate("Calibration"));
        add(TR_KEY("Conductivity Calibration Coupons"), Type::ConductivityRefs,
            ConductivityRefsString(technique.ConductivityRefs(), options.ConductivityUnit()),
            Property::ConductivityRefs);
        add(TR_KEY("Liftoff Calibration References"), Type::LiftoffRefs,
            LiftoffRefsString(technique.LiftoffRefs(), options.LiftoffUnit()), Property::LiftoffRefs);
        heading(Aapp::Translate("Alarms"));
        add(TR_KEY("Conductivity Alarm"), Type::ConductivityAlarms,
            technique.CondAlarmOn() ? ConductivityAlarmString(technique.CondAlarmMinMax(), options.ConductivityUnit())
                                    : off,
            Property::CondAlarm);
        add(TR_KEY("Liftoff Alarm"), Type::LiftoffAlarms,
            technique.LiftoffAlarmOn() ? LiftoffAlarmString(technique.LiftoffAlarmMinMax(), options.LiftoffUnit())
                                       : off,
            Property::LiftoffAlarm);
    }

    void addCalibration()
    {
        heading(Aapp::Translate("Calibration"));
        add(TR_KEY("V/H Scale Ratio"), Type::LockAspectRatio, LockAspectString(technique.LockAspectRatio()),
            Property::LockAspectRatio);
        add(TR_KEY("Auto Rotate Orientation"), Type::CalAngle, CalAngleString(technique.CalAngle(), options),
            Property::CalAngle);
        add(TR_KEY("Auto Scale Defect Height"), Type::CalScaleHt, GridOffsetString(technique.CalScaleHt()),
            Property::CalScaleHt);
        // With the ratio locked only the height is offered for scaling; the width row appears once
        // the ratio is free.
        if (!technique.LockAspectRatio())
            add(TR_KEY("Auto Scale Defect Width"), Type::CalScaleWid, GridOffsetString(technique.CalScaleWid()),
                Property::CalScaleWid);
        if (array)
            add(TR_KEY("Auto Rotate/Scale Mode"), Type::ArrayCalMode, ArrayCalModeString(technique.ArrayCalMode()),
                Property::ArrayCalMode);
    }

    void addDisplay()
    {
        heading(Aapp::Translate("Display"));
        // The shading is more than one property, hence the combined flag.
        if (array || rotating)
            add(TR_KEY("C-scan Shading"), Type::CscanConfig, GrayScaleString(technique.CscanGrayScale()),
                technique.CscanShadingStuffModified());
        add(TR_KEY("Acquisition Displays"), Type::AcqDispModes,
            shownOf(DisplayModes::GetValidAcqDispModes(technique).size(), technique.DisabledDispModes().size()),
            Property::DisabledDispModes);
        add(TR_KEY("Review Displays"), Type::ReviewDispModes,
            shownOf(DisplayModes::GetValidReviewDispModes(technique).size(),
                    technique.DisabledReviewDispModes().size()),
            Property::DisabledReviewDispModes);
    }

    // Held by reference and not owned: both must outlive the RowMaker.
    const TarvoTechnique& technique;
    const DisplayOptions& options;
    // Members are initialized in the order of their declaration, so these two must stay below the
    // technique that they read. They are ready before the constructor's body adds the first row.
    const bool array = technique.Probe() == ProbeType::SurfaceArray;
    const bool rotating = technique.Probe() == ProbeType::RotatingScanner;
};

} // namespace

std::vector<SettingRow> settingRowsOf(const TarvoTechnique& technique, const DisplayOptions& options)
{
    // The RowMaker is a temporary, so its vector is moved out and not copied.
    return RowMaker(technique, options).rows;
}

// Starts with six facts that each technique has, in a fixed order, so that entries can be compared
// line by line. Motor facts follow for a rotating scanner and the mix if there is one.
std::vector<Row::Fact> summaryOf(const TarvoTechnique& technique, const DisplayOptions& options)
{
    const bool array = technique.Probe() == ProbeType::SurfaceArray;
    std::vector<Row::Fact> facts{
        {Aapp::Translate("Probe:"),
         array ? CoreStringers::ArrayAssemblyString(technique.ArrayAssembly()) : ProbeTypeString(technique.Probe())},
        {Aapp::Translate("Drive Mode:"), DriveModeString(technique.Mode())},
        {FrequenciesLabel(technique.NumFreqs()), FrequenciesString(technique)},
        {Aapp::Translate("Sample Rate:"), samplingOf(technique, options)},
        {Aapp::Translate("Encoder Sampling:"), BoolToOnOff(technique.EncoderSampling())},
        {Aapp::Translate("Access:"), AccessString(technique.Access())},
    };
    if (technique.Probe() == ProbeType::RotatingScanner) {
        facts.push_back({Aapp::Translate("Motor:"), MotorTypeString(technique.Motor())});
        facts.push_back({Aapp::Translate("Motor Speed:"), MotorSpeedString(technique.Rpm())});
    }
    if (technique.NumMixChans() > 0)
        facts.push_back({Aapp::Translate("Mix:"), MixFrequenciesString(technique)});
    return facts;
}
