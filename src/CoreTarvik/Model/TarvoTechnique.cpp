/*
 * Carries out every change to a technique so that listeners hear of it once, when its consequences
 * are in place. Most setters store a value through a `Tracked` setting and go on to `announce`
 * only if it changed. Wider changes run inside `change`, which blocks signals while settings, raw
 * channels and mixes are brought into line. Such changes nest: an inner one finds signals still
 * blocked, so only the outermost is announced. `announce` also switches off a merge or layer
 * channel that has just become impossible. The application's name selects the swept, noise and ISO
 * tests, which overwrite settings and channels from `band` and `iso`.
 */
#include "CoreTarvik/Model/TarvoTechnique.h"

#include "Base/Bytes.h"
#include "Base/Log.h"
#include "Base/Rounding.h"
#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "CoreTarvik/Model/Technique/TechniqueFile.h"
#include "Utilities/Text/Aapp.h"

namespace {

constexpr Base::Logger Log{"TarvoTechnique"};

constexpr int defaultFrequency = 400'000;
constexpr float sharedDriveLimit = 6;

// Works on a copy, so that the caller can hand the result to `update`, which compares it with the
// present value. Disabling a mode twice leaves one entry in the list.
template <class Mode>
ModeChoice<Mode> withDisabled(ModeChoice<Mode> modes, Mode mode, bool disabled)
{
    if (!disabled)
        std::erase(modes.disabled, mode);
    else if (std::ranges::count(modes.disabled, mode) == 0)
        modes.disabled.push_back(mode);
    // A disabled mode cannot stay the one to start with. Enabling it again does not bring the
    // default back.
    if (disabled && modes.initial == mode)
        modes.initial.reset();
    return modes;
}

// An index below 0 or past the end returns the list as it came. With three entries, 0 to 2 replace
// one and 3 changes nothing.
template <class T>
std::vector<T> withElement(std::vector<T> list, int index, const T& value)
{
    if (index >= 0 && index < std::ssize(list))
        list[index] = value;
    return list;
}

// The length is filled in even when the filter is off, so switching it on later finds 5 there.
FilterSettings shortSpikeFilter(bool active)
{
    FilterSettings filters;
    filters.spike_active = active;
    filters.spike_length = 5;
    return filters;
}

} // namespace

TarvoTechnique::TarvoTechnique()
{
    channels.replace(std::array{defaultFrequency}, {MAX_DRIVE, ChanType::Abs});
}

// The last step of a change. It compares what is possible now with what `noteAvailableChannels`
// recorded at the previous change, corrects the dependent settings, and only then emits, so a
// listener reads the corrected values.
void TarvoTechnique::announce(Property property)
{
    // Within a change, a passing state must not switch anything off.
    if (signalsBlocked())
        return;
    // Acts only on the step from possible to impossible. A merge setting that arrives by copy or
    // load is left alone, because the record is renewed before those announce.
    if (merge_available && !MergeAvailable())
        settings.merge_active.set(false);
    if (layers_allowed && !LayerChannelAllowed())
        settings.layer_channel_mode.set(LayerMode::Off);
    // Keeps the source among the raw channels: source 5 with four channels left becomes 3. The
    // value -1, for no source, passes unchanged.
    settings.layer_channel_source.set(std::min(*settings.layer_channel_source, NumRawChans() - 1));
    noteAvailableChannels();
    emit propertyChanged(property);
}

void TarvoTechnique::noteAvailableChannels()
{
    merge_available = MergeAvailable();
    layers_allowed = LayerChannelAllowed();
}

void TarvoTechnique::assign(const TarvoTechnique& other, bool withTwins)
{
    // The band is not copied, so a technique that only now becomes a noise test starts its own
    // band from the beginning. One already running a noise test keeps its place.
    if (other.IsNoiseTest() && !IsNoiseTest())
        band.restart();
    settings.assign(other.settings, withTwins);
    channels.assign(other.channels, withTwins);
    editing = other.editing;
    internal_samplerate = other.InternalSampleRate();
    // Must come before `announce`, which would otherwise compare the copied settings with what was
    // possible under the old ones.
    noteAvailableChannels();
    announce(Property::All);
}

// Writing does not touch the record of what is modified; that is left to `markSaved`.
QByteArray TarvoTechnique::saveTechnique() const
{
    return TechniqueFile::write(settings, channels);
}

void TarvoTechnique::markSaved()
{
    settings.markSaved();
    channels.markSaved();
    announce(Property::All);
}

// Reads into separate settings and channels and moves them in only after the whole document has
// been read, so corrupt data leaves the technique as it was. Only `CorruptData` is caught here.
bool TarvoTechnique::loadTechnique(QByteArrayView document, bool clearModified, const TarvoProbeInfo* probeInfo)
{
    // Starts from the present settings, so whatever the reader does not set keeps its present
    // value.
    TechniqueSettings readSettings = settings;
    TechniqueChannels readChannels(*this);
    try {
        TechniqueFile::read(document, readSettings, readChannels,
                            probeInfo ? probeInfo->FlexFamily() : ArrayAssembly::Orvil);
    } catch (const Base::CorruptData& error) {
        Log.because(error).error("failure reading technique");
        return false;
    }
    change(Property::All, [&] {
        settings = std::move(readSettings);
        channels = std::move(readChannels);
        // Forgets the rate of the previous technique. While sampling by distance,
        // `InternalSampleRate` gives 0 until `setInternalSampleRate` is called.
        internal_samplerate = 0;
        noteAvailableChannels();
        // Its own announcement is swallowed by the surrounding `change`. Without this step the
        // loaded values go on being compared as the reader left them.
        if (clearModified)
            markSaved();
    });
    return true;
}

bool TarvoTechnique::CheckIsModified(bool includeAccess) const
{
    return (includeAccess && AccessModified()) || settings.modified() || channels.modified();
}

bool TarvoTechnique::isModified(Property property) const
{
    // The channels keep their own record of changes, so `Property::Channels` is the one property
    // not looked up in the settings.
    return property == Property::Channels ? channels.modified() : settings.modified(property);
}

bool TarvoTechnique::NumFreqsOrMultiDriveModeModified() const
{
    return isModified(Property::NumFreqs) || isModified(Property::MultiDriveMode);
}

bool TarvoTechnique::CscanPaletteSelectionModified() const
{
    return isModified(Property::CscanGrayScale) || isModified(Property::CscanCustomPalette);
}

bool TarvoTechnique::CscanShadingStuffModified() const
{
    constexpr Property shading[] = {Property::CscanColorMode, Property::CscanSmoothMode, Property::CscanShadeF1,
                                    Property::CscanShadeF2,   Property::CscanDispMode,   Property::CscanShowHidden};
    return CscanPaletteSelectionModified() ||
           std::ranges::any_of(shading, [this](Property property) { return isModified(property); });
}

void TarvoTechnique::setName(const QString& name)
{
    if (!name.trimmed().isEmpty())
        update(settings.name, name.trimmed(), Property::Name);
}

void TarvoTechnique::setApplication(const QString& application)
{
    // Setting the present application again stops here, so it does not restart a running test. The
    // test modes announce `Property::All`, which covers the application too.
    if (!settings.application.set(application))
        return;
    if (IsSweptFrequency())
        initSweptFreqMode();
    else if (IsNoiseTest())
        initNoiseTestMode();
    else if (IsIsoTest())
        initIsoTestMode();
    else
        announce(Property::Application);
}

// Replaces only the stored value to compare with, not the access in force. It announces every
// time, since `AccessModified` may have changed.
void TarvoTechnique::setCachedAccess(AccessMode access)
{
    settings.access.setSaved(access);
    announce(Property::Access);
}

void TarvoTechnique::setEditing(bool on)
{
    if (std::exchange(editing, on) != on)
        announce(Property::Editing);
}

// The order matters: the drive mode is checked first because the layout is taken from the
// settings, and the mixes come last because they are built on the raw channels.
void TarvoTechnique::setupChannels()
{
    settings.checkDriveMode();
    channels.rebuild(layout(), IsConductivity());
    updateMixChans();
}

template <class T>
void TarvoTechnique::updateLayout(Tracked<T>& setting, T value, Property property)
{
    if (setting.set(value))
        change(property, [this] { setupChannels(); });
}

void TarvoTechnique::setProbe(ProbeType probe)
{
    // Leaving for any probe but a surface array ends sampling by distance. It is done before the
    // layout changes, so the announcement of the probe covers it.
    if (probe != Probe() && probe != ProbeType::SurfaceArray)
        settings.encodersampling.set(false);
    updateLayout(settings.probe, probe, Property::Probe);
}

void TarvoTechnique::setMode(DriveMode mode)
{
    updateLayout(settings.mode, mode, Property::Mode);
}

void TarvoTechnique::setArrayAssembly(::ArrayAssembly assembly)
{
    updateLayout(settings.arrayassembly, assembly, Property::ArrayAssembly);
}

void TarvoTechnique::setMultiDriveMode(MultiDriveConfigMode multiDrive)
{
    updateLayout(settings.multidrivemode, multiDrive, Property::MultiDriveMode);
}

void TarvoTechnique::setNumFreqs(int numFreqs)
{
    updateLayout(settings.numfreqs, std::max(numFreqs, 1), Property::NumFreqs);
}

void TarvoTechnique::setMotor(MotorType motor)
{
    if (!settings.motor.set(motor))
        return;
    // A new motor is announced in any case, but the channels are rebuilt only if `checkDriveMode`
    // reports true.
    change(Property::Motor, [this] {
        if (settings.checkDriveMode())
            setupChannels();
    });
}

void TarvoTechnique::setNumFreqs(int numFreqs, MultiDriveConfigMode multiDrive)
{
    // Taken before the settings change, because `resize` needs the old layout to find which
    // channels to keep.
    const ChannelLayout from = layout();
    if (numFreqs < 1 || (from.numFreqs == numFreqs && from.multiDrive == multiDrive))
        return;
    change(Property::NumFreqs, [&] {
        settings.numfreqs.set(numFreqs);
        settings.multidrivemode.set(multiDrive);
        // With one channel on each frequency, A_B has no pairs to keep.
        if (from.isMultiDrive() && isOneOf(MultiDriveConfigMode::A_B, from.multiDrive, multiDrive))
            return setupChannels();
        // `layout()` is read again here, since it gives `Normal` when the new number of
        // frequencies leaves no room for the requested configuration.
        channels.resize(from, numFreqs, layout().multiDrive);
        updateMixChans();
    });
}

int TarvoTechnique::NumFreqsAndMultiModeCombined() const
{
    if (!layout().isMultiDrive())
        return NumFreqs();
    // On two frequencies the configuration's value is added to 2 and negated, so value 0 gives -2
    // and value 3 gives -5.
    return NumFreqs() <= 1 ? -1 : -(2 + static_cast<int>(MultiDriveMode()));
}

TarvoTechChannel* TarvoTechnique::GetChan(int index) const
{
    // With four raw channels, index 3 is the last of them and index 5 is mix 1.
    return index < NumRawChans() ? channels.rawAt(index) : channels.mixAt(index - NumRawChans());
}

void TarvoTechnique::limitContinuousModeDrives()
{
    if (Probe() == ProbeType::SurfaceArray || NumFreqs() != 2)
        return;
    // Only lowers: a drive of 19 V becomes 6 V, while 4 V stays.
    for (int raw = 0; raw < NumRawChans(); ++raw)
        GetChan(raw)->setDrive(std::min(GetChan(raw)->Drive(), sharedDriveLimit));
}

void TarvoTechnique::setMixActive(bool on)
{
    if (settings.mix_active.set(on))
        change(Property::MixActive, [this] { updateMixChans(); });
}

bool TarvoTechnique::LayerChannelActive() const
{
    return Probe() == ProbeType::RotatingScanner && *settings.layer_channel_source >= 0;
}

int TarvoTechnique::LayerChannelSource() const
{
    return LayerChannelActive() ? *settings.layer_channel_source : TechniqueSettings::noLayerSource;
}

void TarvoTechnique::setLayerChannelSource(int raw)
{
    update(settings.layer_channel_source, std::min(raw, NumRawChans() - 1), Property::LayerChannel);
}

int TarvoTechnique::BufferSlices() const
{
    // By distance, 20 samples per cm over 30 cm make 600 slices. By time, the product is formed in
    // 64 bits and then limited to the range of `int`, so a large rate cannot overflow it.
    return EncoderSampling() ? Base::roundTo(SamplesPerCm() * BufferCm())
                             : Base::saturateTo<int>(std::int64_t{SampleRate()} * BufferSeconds());
}

QString TarvoTechnique::GainString() const
{
    return Utilities::format("{0}{1}", Gain(), Aapp::Translate("dB"));
}

void TarvoTechnique::updateConductivityGain()
{
    if (IsConductivity())
        setGain(TechniqueSettings::conductivityGain);
}

void TarvoTechnique::setInternalSampleRate(int rate)
{
    internal_samplerate = rate;
    announce(Property::InternalSampleRate);
}

void TarvoTechnique::setCscanCustomPalette(const CustomPalette& palette)
{
    update(settings.cscan_custom_palette, palette, Property::CscanCustomPalette);
}

// Edits a copy and stores the whole palette, since the palette is tracked as one value.
void TarvoTechnique::setCscanZoneColor(CustomPalette::Zone zone, const PaletteColor& color)
{
    CustomPalette palette = CscanCustomPalette();
    palette.setColor(zone, color);
    setCscanCustomPalette(palette);
}

void TarvoTechnique::AddDisabledDispMode(AcqDisplayMode mode)
{
    update(settings.acq_dispmodes, withDisabled(*settings.acq_dispmodes, mode, true), Property::DisabledDispModes);
}

void TarvoTechnique::RemoveDisabledDispMode(AcqDisplayMode mode)
{
    update(settings.acq_dispmodes, withDisabled(*settings.acq_dispmodes, mode, false), Property::DisabledDispModes);
}

void TarvoTechnique::AddDisabledReviewDispMode(ReviewDisplayMode mode)
{
    auto& modes = settings.review_dispmodes;
    update(modes, withDisabled(*modes, mode, true), Property::DisabledReviewDispModes);
}

void TarvoTechnique::RemoveDisabledReviewDispMode(ReviewDisplayMode mode)
{
    auto& modes = settings.review_dispmodes;
    update(modes, withDisabled(*modes, mode, false), Property::DisabledReviewDispModes);
}

void TarvoTechnique::setDefaultAcqDisplayMode(std::optional<AcqDisplayMode> mode)
{
    // The disabled list and the default form one tracked value, so the list is passed along
    // unchanged.
    update(settings.acq_dispmodes, {DisabledDispModes(), mode}, Property::DisabledDispModes);
}

void TarvoTechnique::setDefaultReviewDisplayMode(std::optional<ReviewDisplayMode> mode)
{
    update(settings.review_dispmodes, {DisabledReviewDispModes(), mode}, Property::DisabledReviewDispModes);
}

void TarvoTechnique::setConductivityRefs(std::vector<Material> materials)
{
    update(settings.cond_refs, std::move(materials), Property::ConductivityRefs);
}

void TarvoTechnique::setLiftoffRefs(std::vector<double> mils)
{
    update(settings.liftoff_refs, std::move(mils), Property::LiftoffRefs);
}

void TarvoTechnique::SetConductivityRef(int index, const Material& material)
{
    setConductivityRefs(withElement(ConductivityRefs(), index, material));
}

void TarvoTechnique::SetLiftoffRef(int index, double mils)
{
    setLiftoffRefs(withElement(LiftoffRefs(), index, mils));
}

void TarvoTechnique::initSweptFreqMode()
{
    change(Property::All, [this] {
        const TarvoTechChannel& first = *GetChan(0);
        // Read before `replace` discards the old channels, the first of which supplies drive and
        // type. Any type other than `Diff` becomes `Abs`.
        const ChanType type = first.Type() == ChanType::Diff ? ChanType::Diff : ChanType::Abs;
        channels.replace(band.sweptFrequencies(), {first.Drive(), type, true, shortSpikeFilter(true)});
        setUpSweptTest(settings);
        internal_samplerate = 0;
    });
}

void TarvoTechnique::initNoiseTestMode()
{
    change(Property::All, [this] {
        setUpNoiseTest(settings);
        if (Probe() == ProbeType::SurfaceArray)
            setNumFreqs(1, MultiDriveConfigMode::Normal);
        // Needed even after `setNumFreqs`, which returns early when the layout already fits and is
        // not called for other probes.
        updateMixChans();
        // The band must restart before the channels are tuned, because they take their frequencies
        // from its current position.
        band.restart();
        tuneToNoiseFrequencies();
        for (const auto& channel : RawChans())
            channel->assignFilterParams({});
    });
}

void TarvoTechnique::initIsoTestMode()
{
    // Comes first, because the settings and the single channel below are both made from `iso`.
    iso.applyTestConditions();
    setUpIsoTest(settings, iso);
    channels.replace(std::array{iso.freq},
                     {static_cast<float>(iso.drive), ChanType::Abs, false, shortSpikeFilter(false)});
    announce(Property::All);
}

// `limit` refers to a member of `band` and is written before the comparison, so a test that is set
// up again already works with the new value.
void TarvoTechnique::updateBand(int& limit, int hz)
{
    if (std::exchange(limit, hz) == hz)
        return;
    if (IsNoiseTest())
        initNoiseTestMode();
    else if (IsSweptFrequency())
        initSweptFreqMode();
    else
        announce(Property::TestMode);
}

bool TarvoTechnique::incrementNoiseFrequency()
{
    // At the end of the band the channels stay on their last frequency and nothing is announced.
    if (!band.advance())
        return false;
    change(Property::TestMode, [this] {
        for (const auto& channel : RawChans())
            channel->setFreq(band.current);
    });
    return true;
}

bool TarvoTechnique::incrementNoiseFrequencySpecial()
{
    if (!band.advancePair())
        return false;
    change(Property::TestMode, [this] { tuneToNoiseFrequencies(); });
    return true;
}

void TarvoTechnique::tuneToNoiseFrequencies()
{
    const ChannelLayout chans = layout();
    for (int chan = 0; chan < NumRawChans(); ++chan) {
        // `frequencyOf` counts from 0, so 1 means the second frequency. Without pairs, every raw
        // channel gets `band.current`.
        const bool second = NoiseTestPairsFrequencies() && chans.frequencyOf(chan, NumRawChans()) == 1;
        GetChan(chan)->setFreq(second ? band.current2 : band.current);
    }
}

bool TarvoTechnique::IsoOverrideNeeded() const
{
    using enum IsoFunction;
    return IsIsoTest() && !isOneOf(iso.test, ExitationFreq, HarmonicDistortion, OutputVoltage, CommonModeRejection);
}

// A result is an outcome of the test, not a parameter, so it emits directly and does not set the
// test up again as `updateIso` does.
void TarvoTechnique::updateIsoResult(float& result, float value)
{
    if (std::exchange(result, value) != value)
        emit propertyChanged(Property::IsoResults);
}
