/*
 * Derives what a technique's settings imply in combination and tracks which of them need saving.
 * One table pairs member pointers with properties; the change checks, the save mark and the copy
 * all run through it, so a setting left out of it would escape all three. The drive-mode check
 * builds a channel layout from the current values and asks it for a supported mode.
 */
#include "CoreTarvik/Model/Technique/TechniqueSettings.h"

#include "CoreTarvik/Model/OneOf.h"

using Property = TechniqueProperty;

namespace {

/// Visits a pointer to each member, with the property that it belongs to.
void forEachSetting(const auto& visit)
{
    using S = TechniqueSettings;
    visit(&S::application, Property::Application);
    visit(&S::name, Property::Name);
    visit(&S::access, Property::Access);
    visit(&S::probe, Property::Probe);
    visit(&S::mode, Property::Mode);
    visit(&S::multidrivemode, Property::MultiDriveMode);
    visit(&S::arrayassembly, Property::ArrayAssembly);
    visit(&S::motor, Property::Motor);
    visit(&S::depth_encoder, Property::DepthEncoder);
    visit(&S::rpm, Property::Rpm);
    visit(&S::gain, Property::Gain);
    visit(&S::numfreqs, Property::NumFreqs);
    visit(&S::samplerate, Property::SampleRate);
    visit(&S::buffer_seconds, Property::BufferSeconds);
    visit(&S::encodersampling, Property::EncoderSampling);
    visit(&S::samplespercm, Property::SamplesPerCm);
    visit(&S::buffer_cm, Property::BufferCm);
    visit(&S::lock_ratio, Property::LockAspectRatio);
    visit(&S::cal_mode, Property::ArrayCalMode);
    visit(&S::cal_angle, Property::CalAngle);
    visit(&S::cal_scale_ht, Property::CalScaleHt);
    visit(&S::cal_scale_wid, Property::CalScaleWid);
    visit(&S::cscan_color_mode, Property::CscanColorMode);
    visit(&S::cscan_gray_scale, Property::CscanGrayScale);
    visit(&S::cscan_custom_palette, Property::CscanCustomPalette);
    visit(&S::cscan_smooth_mode, Property::CscanSmoothMode);
    visit(&S::cscan_shade_f1, Property::CscanShadeF1);
    visit(&S::cscan_shade_f2, Property::CscanShadeF2);
    visit(&S::cscan_dispmode, Property::CscanDispMode);
    visit(&S::cscan_show_hidden, Property::CscanShowHidden);
    // Source and mode share one property, so a change to either reports the layer channel. The
    // alarm switches and their limits below are paired likewise.
    visit(&S::layer_channel_source, Property::LayerChannel);
    visit(&S::layer_channel_mode, Property::LayerChannel);
    visit(&S::merge_active, Property::MergeActive);
    visit(&S::mix_active, Property::MixActive);
    visit(&S::acq_dispmodes, Property::DisabledDispModes);
    visit(&S::review_dispmodes, Property::DisabledReviewDispModes);
    visit(&S::default_setup, Property::DefaultSetup);
    visit(&S::cond_refs, Property::ConductivityRefs);
    visit(&S::liftoff_refs, Property::LiftoffRefs);
    visit(&S::cond_alarm_on, Property::CondAlarm);
    visit(&S::cond_alarm_minmax, Property::CondAlarm);
    visit(&S::liftoff_alarm_on, Property::LiftoffAlarm);
    visit(&S::liftoff_alarm_minmax, Property::LiftoffAlarm);
}

// Tests a member only if `counts` accepts its property. A property that no member carries, such as
// Channels, gives false.
bool anyModified(const TechniqueSettings& settings, const auto& counts)
{
    // A layer channel that is off has no mode to save.
    const bool layersStayOff = *settings.layer_channel_source < 0 && !settings.layer_channel_source.modified();
    bool found = false;
    // With the source unmodified at -1, a changed layer mode is ignored. A source switched from 2
    // to -1 still counts, because it is itself modified.
    forEachSetting([&](auto setting, Property property) {
        if (counts(property) && !(property == Property::LayerChannel && layersStayOff))
            found = found || (settings.*setting).modified();
    });
    return found;
}

} // namespace

ChannelLayout TechniqueSettings::layout() const
{
    // The stored choice applies only in multi-drive with several frequencies. ABB at one frequency
    // gives a Normal layout, but stays stored for when a second is added.
    const bool hasChoice = *mode == DriveMode::ReflectionPlusAbsolute && *numfreqs > 1;
    return {*probe, *mode, *arrayassembly, *numfreqs, hasChoice ? *multidrivemode : MultiDriveConfigMode::Normal};
}

bool TechniqueSettings::mergeAvailable() const
{
    // Surface arrays are decided here in full; the line below is for scanners, where
    // `layersAllowed()` depends on the opposite answer.
    if (*probe == ProbeType::SurfaceArray)
        return *encodersampling && !isOneOf(*mode, DriveMode::Absolute, DriveMode::DifferentialDriverPickup);
    return *probe == ProbeType::RotatingScanner && *mode == DriveMode::ReflectionPlusAbsolute;
}

bool TechniqueSettings::checkDriveMode()
{
    // The layout is built from the mode about to be replaced. Only the mode decides the result:
    // forcing two frequencies below does not by itself return true.
    const bool replaced = mode.set(layout().supportedMode(*motor));
    // ReflectionPlus allows no mix, so the mixes are off there, yet the switch stays on: a weld technique that goes
    // back to Reflection has its mixes again. Saving in ReflectionPlus stores them as off.
    if (*probe == ProbeType::SurfaceArray && *mode == DriveMode::ReflectionPlus)
        numfreqs.set(2);
    return replaced;
}

bool TechniqueSettings::modified(Property wanted) const
{
    return anyModified(*this, [wanted](Property property) { return property == wanted; });
}

bool TechniqueSettings::modified() const
{
    // Conductivity references and alarms count only while the application name starts with "Cond".
    // Access and multi-drive mode are left out here, though `modified(property)` still answers for
    // them.
    return anyModified(*this, [this](Property property) {
        switch (property) {
        case Property::Access:
        case Property::MultiDriveMode: return false;
        case Property::ConductivityRefs:
        case Property::LiftoffRefs:
        case Property::CondAlarm:
        case Property::LiftoffAlarm: return isConductivity();
        default: return true;
        }
    });
}

void TechniqueSettings::markSaved()
{
    // Has to precede the marking, so that the mark covers the effective mix state and not a switch
    // that the layout overrules.
    mix_active.set(mixing());
    forEachSetting([this](auto setting, Property) { (this->*setting).markSaved(); });
}

void TechniqueSettings::assign(const TechniqueSettings& other, bool withTwins)
{
    forEachSetting([&](auto setting, Property) { (this->*setting).assign(other.*setting, withTwins); });
}
