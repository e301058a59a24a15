/*
 * Owns the channels of one data set and keeps them in step with a technique and a probe. Channel
 * numbers run over the raw channels, the mixes, the merges and then the layer channel, and the
 * lookups translate a number to the object behind it. `init` lays out the channels; `receiveData`
 * then passes instrument blocks to the info channel, the raw and mix channels and the layer
 * channel, in that order. Merges take no part in the intake and are computed when they are read.
 * `shortsperslice` is added up during the layout and later cuts the blocks into slices, so the two
 * have to agree.
 */
#include "CoreTarvik/Data/ECData.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/Calibration/DisplayCalibration.h"
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "CoreTarvik/Model/Display/ShownChannels.h"

namespace {

/// The edits that change only how the data are shown and calibrated.
void copyDisplaySettings(TarvoTechnique& to, const TarvoTechnique& from)
{
    to.setName(from.Name());
    // Both sets are read before the loops start to change one of them. Removing the old modes
    // first drops those that `from` no longer lists.
    const auto wasDisabled = to.DisabledReviewDispModes();
    const auto nowDisabled = from.DisabledReviewDispModes();
    for (const ReviewDisplayMode mode : wasDisabled)
        to.RemoveDisabledReviewDispMode(mode);
    for (const ReviewDisplayMode mode : nowDisabled)
        to.AddDisabledReviewDispMode(mode);
    to.setDefaultReviewDisplayMode(from.DefaultReviewDisplayMode());

    to.setLockAspectRatio(from.LockAspectRatio());
    to.setCalScaleHt(from.CalScaleHt());
    to.setCalScaleWid(from.CalScaleWid());
    to.setCalAngle(from.CalAngle());
    to.setArrayCalMode(from.ArrayCalMode());
    to.setCscanColorMode(from.CscanColorMode());
    to.setCscanDispMode(from.CscanDispMode());
    to.setCscanGrayScale(from.CscanGrayScale());
    to.setCscanShadeF1(from.CscanShadeF1());
    to.setCscanShadeF2(from.CscanShadeF2());
    to.setCscanShowHidden(from.CscanShowHidden());
    to.setCscanSmoothMode(from.CscanSmoothMode());
}

void copyChannelChoices(TarvoTechChannel& to, const TarvoTechChannel& from)
{
    to.setAlarmState(from.AlarmState());
    to.setAlarmType(from.AlarmType());
    for (const DepthUnit unit : {DepthUnit::MM, DepthUnit::PCT}) {
        to.setCurveState(unit, from.CurveState(unit));
        to.setCurveType(unit, from.CurveType(unit));
        to.setCurveMode(unit, from.CurveMode(unit));
    }
    to.assignFilterParams(from.Filters());
}

} // namespace

ECData::ECData(ContextSource contextSource) : contextSource(std::move(contextSource))
{
    VersionInfo.setAllToCurrent({});
}

AcquisitionContext ECData::context() const
{
    // Without a source the default context applies, so the data set also works on its own.
    return contextSource ? contextSource() : AcquisitionContext{};
}

void ECData::init(const TarvoTechnique& tech, const TarvoProbeInfo& pinfo, int instrument_sample_rate, bool force_clear)
{
    // The order below matters. Technique and probe are settled before the channels are laid out,
    // and the merges and the layer channel follow because they hold references to those channels.
    // The stored setup comes last, on top of the finished layout.
    ++generation;
    // The caller may pass this object's own technique or probe to lay it out anew; assigning it to
    // itself is avoided.
    if (&tech != &technique)
        technique.assign(tech, true);
    if (&pinfo != &probeinfo)
        probeinfo.assign(pinfo);
    probeinfo.ValidateEncoderAssembly(technique);
    VersionInfo.setAllToCurrent(context().fpgaVersion);
    encoderServices.restart(instrument_sample_rate);
    clearMeasurement();

    // The buffers and the filters are laid out for the rate that was asked for.
    const bool changed = fitChannels();
    // A rate below 1 means that the instrument gave none, and the technique keeps its own.
    if (instrument_sample_rate >= 1)
        technique.setSampleRate(instrument_sample_rate);

    activateMerge(technique.MergeActive());
    // A source of -1 removes the layer channel, which needs revolutions to compare.
    activateLayerChan(technique.LayerChannelMode(), isRotating() ? technique.LayerChannelSource() : -1);
    sweptfreq_merge = technique.IsSweptFrequency() ? std::optional(SweptFreqMerge()) : std::nullopt;
    // Data survive a new `init` when the layout is unchanged and nothing else asks for a clear
    // start. Swept-frequency and noise tests start empty in any case.
    if (changed || force_clear || technique.IsSweptFrequency() || technique.IsNoiseTest())
        clearData();

    alignDisplayGeometry();
    conductivityCalibration.keepOnlyFor(technique);
    if (technique.IsNoiseTest())
        resetForNoiseTest();
    else if (!technique.IsIsoTest() && !loadSetupFromTechnique(tech))
        checkCurveValidity();
}

void ECData::updateLiveTechParams(const TarvoTechnique& tech)
{
    // Applies edits while keeping the recorded data. The display settings come first because the
    // loop below reads the aspect lock from them, and the mix switch comes before the loop because
    // it changes how many channels there are.
    copyDisplaySettings(technique, tech);
    probeinfo.ValidateEncoderAssembly(tech);
    followMixSwitch(tech);
    clearMeasurement();
    for (int chan = 0; chan < NumRawAndMixChans(); ++chan) {
        if (technique.LockAspectRatio())
            channel(chan).coils().scaleXtoY();
        // The edited technique may lack a channel that is present here; that channel keeps its
        // choices.
        if (const TarvoTechChannel* edited = tech.GetChan(chan)) {
            copyChannelChoices(*technique.GetChan(chan), *edited);
            applyChannelChoices(chan);
        }
    }
    // Done after the mix switch, as the number of merges and the layer source depend on the
    // channel list.
    activateMerge(tech.MergeActive());
    activateLayerChan(tech.LayerChannelMode(), tech.LayerChannelSource());
}

void ECData::activateMerge(bool on)
{
    technique.setMergeActive(on && technique.MergeAvailable());
    // Channels merge in pairs: with four of them, merge 0 takes 0 and 1, and merge 1 takes 2 and
    // 3. Switching merging off leaves no merge objects.
    mergechans.resize(technique.MergeActive() ? NumRawAndMixChans() / 2 : 0);
    for (int merge = 0; merge < NumMergeChans(); ++merge) {
        if (!mergechans[merge])
            mergechans[merge] = std::make_unique<MergeChannel>(*this);
        // Existing merges are tied to their sources again, since those may have been configured
        // anew. With a rotating probe the sources are added.
        mergechans[merge]->init(channel(2 * merge), channel(2 * merge + 1), isRotating());
    }
}

void ECData::activateLayerChan(LayerMode mode, int src_chan)
{
    // The source is held to the raw channels that exist: a request for 5 among four raw channels
    // gives 3. A negative request, or a lack of channels, gives a negative source and removes the
    // layer channel.
    const int source = std::min({technique.NumRawChans() - 1, NumRawAndMixChans() - 1, src_chan});
    technique.setLayerChannelSource(source);
    technique.setLayerChannelMode(mode);
    if (source < 0)
        return layerchannel.reset();
    if (!layerchannel)
        layerchannel = std::make_unique<LayerChannel>(*this);
    // The object is reused if there is one, but it is tied again to its source, as the sample
    // rate, the speed or the mode may have changed.
    layerchannel->init(channel(source), mode == LayerMode::Accentuate ? &layerOverlay(source) : nullptr,
                       technique.SampleRate(), technique.Rpm(), mode);
}

/// A multi-drive probe shows layers in an absolute channel and cracks in the reflection channel nearest in frequency.
ECChannel& ECData::layerOverlay(int source) const
{
    ECChannel& layers = channel(source);
    if (layers.Type() != ::ChanType::MultiDriveAbsolute)
        return layers;
    // Channels of other types get the largest possible distance, so they lose to a reflection
    // channel. With layers at 10000 Hz, reflection channels at 8000 and 50000 Hz are 2000 and
    // 40000 away, and the first is taken.
    const auto distance = [&](const std::unique_ptr<ECChannel>& other) {
        const bool reflection = other->Type() == ::ChanType::MultiDriveReflection;
        return reflection ? std::abs(other->FrequencyHz() - layers.FrequencyHz()) : std::numeric_limits<int>::max();
    };
    ECChannel& nearest = **std::ranges::min_element(rawandmixchannels, {}, distance);
    // The search returns some channel even when there is no reflection channel, so the type is
    // checked again; in that case the layer source overlays itself.
    return nearest.Type() == ::ChanType::MultiDriveReflection ? nearest : layers;
}

/// Returns whether the data have to be cleared.
bool ECData::fitChannels()
{
    // Raw channels precede mixes in the list. The loop below relies on this, because a mix copies
    // the configuration of sources that must be fitted already.
    rawandmixchannels.resize(technique.NumRawChans() + (technique.MixActive() ? technique.NumMixChans() : 0));
    shortsperslice = 0;
    bool changed = false;
    for (int chan = 0; chan < NumRawAndMixChans(); ++chan) {
        // `|=` evaluates the call whatever `changed` holds; with a short-circuiting `||`, channels
        // after the first change would not be fitted.
        changed |= fitChannel(chan);
        applyChannelChoices(chan);
    }
    // The info channel's words follow those of the signal channels, so it is given the total
    // before its own words are added.
    changed |= info_channel.init(shortsperslice, std::max(1, technique.BufferSlices()), technique);
    shortsperslice += info_channel.ShortsPerSlice();
    encoderServices.updateEncoderAndSlewOffset();
    return changed;
}

bool ECData::fitChannel(int chan)
{
    if (!rawandmixchannels[chan])
        rawandmixchannels[chan] = std::make_unique<ECChannel>(*this);
    ECChannel& target = channel(chan);
    const TarvoTechChannel& wanted = *technique.GetChan(chan);

    // A mix takes no words from the block, so it leaves `shortsperslice` alone. Without a
    // secondary parent it is given channel 0.
    if (const TarvoTechChannel* primary = wanted.ParentPri()) {
        const ECChannel& source = channel(primary->Chan());
        const bool changed = target.init(source.Configuration());
        target.setMixInfo(&source, &channel(wanted.ParentSec() ? wanted.ParentSec()->Chan() : 0));
        return changed;
    }

    // Rate and amount must be of the same kind: samples per centimetre with centimetres, or
    // samples per second with seconds.
    const bool byDistance = technique.EncoderSampling();
    const double rate = byDistance ? technique.SamplesPerCm() : technique.SampleRate();
    const double amount = byDistance ? technique.BufferCm() : technique.BufferSeconds();
    // The transverse half of a cross coil has no words of its own: it reads those of the half before it.
    const bool ownWords = wanted.Type() != ::ChanType::KellTrans;
    // A position in the list may have held a mix before. The link is cut first, because a channel
    // with a primary ignores its own words and type.
    target.setMixInfo(nullptr, nullptr);
    // A sample is two words, so half the words so far gives the next free sample. After 8 words
    // that is sample 4, whereas a transverse half with 2 coils goes back to sample 2, where the
    // half before it began.
    const bool changed = target.init({wanted.NumCoils(), wanted.Freq(), wanted.Drive(), wanted.Type(),
                                      std::max(1, technique.BufferSlices()),
                                      RevolutionShape::of(rate, amount, isRotating() ? technique.Rpm() : 0)},
                                     std::max(0, shortsperslice / 2 - (ownWords ? 0 : wanted.NumCoils())));
    if (ownWords)
        shortsperslice += target.ShortsPerSlice();
    return changed;
}

void ECData::applyChannelChoices(int chan)
{
    const TarvoTechChannel& choices = *technique.GetChan(chan);
    ChannelCoils& coils = channel(chan).coils();
    // State and type come from the technique, while the alarm area of coil 0 is passed back in and
    // so kept.
    coils.setAlarmStuff(choices.AlarmState(), choices.AlarmType(), coils[0].alarm);
    channel(chan).depth.SetDepthCurveStuff(&choices, DefectRefs());
    filterControl.apply(chan, choices.Filters());
}

void ECData::followMixSwitch(const TarvoTechnique& tech)
{
    // Only a plain switch of mixing is followed live. Other differences in the channel list need a
    // full `init`.
    if (tech.NumRawChans() != technique.NumRawChans() || tech.MixAllowed() != technique.MixAllowed() ||
        tech.MixActive() == technique.MixActive())
        return;
    technique.setMixActive(tech.MixActive());
    rawandmixchannels.resize(technique.NumRawAndMixChans());
    // The raw channels are not fitted again, so they keep their data. Mixes have no words of their
    // own, which leaves the slice layout valid.
    for (int chan = technique.NumRawChans(); chan < NumRawAndMixChans(); ++chan)
        fitChannel(chan);
    encoderServices.updateEncoderAndSlewOffset();
}

void ECData::alignDisplayGeometry()
{
    // The first case that applies wins. In swept-frequency and noise tests the channels share the
    // rotation of channel 0, with its vertical scale on both axes, so that their signals can be
    // compared directly.
    for (const auto& chan : rawandmixchannels) {
        if (technique.IsSweptFrequency() || technique.IsNoiseTest()) {
            const ChannelCoils& first = channel(0).coils();
            chan->coils().setRotation(first.getRotation());
            chan->coils().setScale(first.getScaleY(), first.getScaleY());
        } else if (technique.IsIsoTest()) {
            chan->coils().setRotation(0);
            chan->coils().setScale(0, 0);
            chan->OriginOffsetX = chan->OriginOffsetY = 0;
        } else if (technique.LockAspectRatio()) {
            chan->coils().scaleXtoY();
        }
    }
}

void ECData::resetForNoiseTest()
{
    for (const auto& chan : rawandmixchannels) {
        // A default-constructed setting supplies the state, type and area to fall back on.
        const AlarmSetting off;
        chan->resetToDefaults();
        chan->setFilterStuff({}, {});
        chan->coils().setAlarmStuff(off.state, off.type, off.area);
        chan->depth.SetDepthCurveStuff(nullptr, {});
        chan->OriginOffsetX = chan->OriginOffsetY = 0;
    }
}

int ECData::NumChans() const
{
    // The layer channel is left out during acquisition. Four raw and mix channels, two merges and
    // a layer channel count as 7 in review and 6 while acquiring.
    return NumRawAndMixChans() + NumMergeChans() + (layerchannel && !context().acquiring ? 1 : 0);
}

bool ECData::IsAbsRefMerge(int chan) const
{
    return technique.Mode() == DriveMode::ReflectionPlusAbsolute && IsMergeChan(chan);
}

bool ECData::IsMix(int chan) const
{
    // A merge counts as a mix if either source is one. The layer channel has no entry in
    // `sourceChans`, so the answer for it is false.
    return std::ranges::any_of(sourceChans(chan), [&](int source) { return channel(source).IsMix(); });
}

ChanType ECData::ChanType(int chan) const
{
    if (IsRawOrMixChan(chan))
        return channel(chan).Type();
    if (IsLayerChan(chan))
        return ::ChanType::Layers;
    // The enumerators need the leading `::` because this method has the same name as their type.
    if (technique.Mode() == DriveMode::ReflectionPlusAbsolute)
        return ::ChanType::MultiDriveMerge;
    // In this drive mode the first merge is the array's, and those after it are cross coils.
    const bool crossCoils = technique.Mode() == DriveMode::ReflectionPlus && chan > firstMergeChan();
    return crossCoils ? ::ChanType::KellMerge : ::ChanType::ArrayMerge;
}

int ECData::FreqNum(int chan) const
{
    if (technique.NumFreqs() == 1 || chan < 0 || chan >= NumChans())
        return 0;
    if (IsLayerChan(chan))
        return technique.LayerChannelSource();
    if (IsMergeChan(chan))
        return chan - firstMergeChan();
    const int count = NumRawAndMixChans();
    // With two or three channels, each has its own frequency. With four or six, neighbours share
    // one: channels 0 and 1 give 0, channels 2 and 3 give 1. Other counts fall back on 0.
    return count == 2 || count == 3 ? chan : count == 4 || count == 6 ? chan / 2 : 0;
}

int ECData::DataWidth(int chan) const
{
    const ECChannel* base = baseChannel(chan);
    return base ? base->DataWidth() : 0;
}

DataSetFacts ECData::facts() const
{
    const AcquisitionContext now = context();
    return {technique,         NumRawAndMixChans(), NumMergeChans(),
            LayerChanActive(), now.acquiring,       now.performingMeasurements};
}

int ECData::basechan(int chan) const
{
    if (IsLayerChan(chan))
        return std::max(0, technique.LayerChannelSource());
    const ChannelIndices sources = sourceChans(chan);
    // An unknown number gives channel 0, so a caller that must tell the difference should use
    // `baseChannel`, which returns null.
    return sources.empty() ? 0 : sources.front();
}

std::optional<int> ECData::secondarychan(int chan) const
{
    return IsMergeChan(chan) ? std::optional(basechan(chan) + 1) : std::nullopt;
}

ChannelIndices ECData::sourceChans(int chan) const
{
    if (IsRawOrMixChan(chan))
        return {chan};
    const int merge = chan - firstMergeChan();
    // If merges start at 4, channel 5 is merge 1 and draws on channels 2 and 3. An unknown number
    // gives an empty list.
    return IsMergeChan(chan) ? ChannelIndices{2 * merge, 2 * merge + 1} : ChannelIndices{};
}

QVarLengthArray<ProcessedChannel*, 33> ECData::processedChannels() const
{
    // Merges are missing because they are not `ProcessedChannel` objects; they pick up changes
    // from their sources.
    QVarLengthArray<ProcessedChannel*, 33> all;
    for (const auto& chan : rawandmixchannels)
        all.push_back(chan.get());
    if (layerchannel)
        all.push_back(layerchannel.get());
    return all;
}

ECChannel* ECData::baseChannel(int chan) const
{
    return IsRawOrMixChan(chan) || IsLayerChan(chan) || IsMergeChan(chan) ? &channel(basechan(chan)) : nullptr;
}

MergeChannel* ECData::mergeChannel(int chan) const
{
    return chan >= firstMergeChan() && chan < NumChans() ? mergechans[chan - firstMergeChan()].get() : nullptr;
}

ECData::Intake ECData::receiveData(std::span<const std::int16_t> block)
{
    if (rawandmixchannels.empty() || block.empty())
        return {};
    // The info channel and the cursor's coil range are brought up to date before the signal
    // channels take the block. Within the list the raw channels come before the mixes, which read
    // the slices their sources have just stored.
    dataCursor.noteAcquiredCoils();
    const Intake intake{static_cast<int>(block.size() / shortsperslice),
                        info_channel.grabPacket(block, shortsperslice)};
    for (const auto& chan : rawandmixchannels)
        chan->grabPacket(block, shortsperslice, dataCursor.visibleCoils());
    // The layer channel reads its source's ring, so it is told of the slices after the source
    // holds them.
    if (layerchannel)
        layerchannel->incomingData(intake.slices);
    return intake;
}

void ECData::updateCoilMapping(int chan, std::span<const int> mapping)
{
    if (IsRawOrMixChan(chan))
        channel(chan).updateCoilMapping(mapping);
}

void ECData::clearData(bool nulls_too)
{
    for (const auto& chan : rawandmixchannels)
        chan->clear(nulls_too);
    if (layerchannel)
        layerchannel->clear(nulls_too);
    // Signals and revolution marks are cleared together, because the rows find their slices
    // through the info channel's triggers.
    info_channel.clear();
    stand_in_data = false;
    dataCursor.reset();
    measurementBox.reset();
    alarmChecker.forget();
    LastDataClear = context().now;
}

int ECData::AvailableScans() const
{
    // A revolution lies between two triggers, so 5 triggers make 4 scans. Without triggers the
    // result is 0, not -1.
    return isRotating() ? std::max(0, info_channel.NumTrigs() - 1) : AvailableSlices();
}

int ECData::slicesOnScreen() const
{
    return filterControl.CombinedFilterSlewOffset() + (isRotating() ? 0 : dataCursor.LissSlices());
}

void ECData::prepareData()
{
    for (const auto& chan : rawandmixchannels)
        chan->prepareRows(0.5);
    // The results are not used here; the call keeps the stored extremes current, so that a later
    // read has fewer slices to compute.
    if (sweptfreq_merge)
        sweptfreq_merge->prepareData(rawandmixchannels);
}

PreparedWindow ECData::prepared(int chan, bool gimme_refl)
{
    // A request that resolves to a single channel ends here. What is left is a merge, or a number
    // without data, which gives an empty window.
    if (ProcessedChannel* shown = shownChannel(chan, gimme_refl))
        return shown->prepareData();
    MergeChannel* merge = mergeChannel(chan);
    return merge ? merge->prepareData() : PreparedWindow{};
}

PreparedWindow ECData::prepared2d(int chan, bool gimme_refl)
{
    // Measurements use the measurement box's position across the scan, and normal display uses the
    // cursor's.
    const double trans_pct =
        context().performingMeasurements ? measurementBox.TransMeasPctOffset() : dataCursor.TransCursorPctOffset();
    if (ProcessedChannel* shown = shownChannel(chan, gimme_refl))
        return shown->prepareData2d(trans_pct);
    MergeChannel* merge = mergeChannel(chan);
    return merge ? merge->prepareData2d(trans_pct) : PreparedWindow{};
}

ProcessedChannel* ECData::shownChannel(int chan, bool gimme_refl) const
{
    if (IsLayerChan(chan))
        return layerchannel.get();
    // With `gimme_refl`, a merge on a rotating probe shows its first source in place of the sum.
    // Null tells the caller to look for a merge.
    return IsRawOrMixChan(chan) || (gimme_refl && isRotating()) ? baseChannel(chan) : nullptr;
}

SweptFreqMerge::Extremes ECData::sweptExtremes()
{
    return sweptfreq_merge ? sweptfreq_merge->prepareData(rawandmixchannels) : SweptFreqMerge::Extremes{};
}

void ECData::RevalidatePreparedData()
{
    for (ProcessedChannel* chan : processedChannels())
        chan->RevalidatePreparedData();
}

void ECData::balanceData()
{
    // Stops before the merges, which have no null of their own.
    for (int chan = 0; chan < firstMergeChan(); ++chan)
        balanceData(chan);
    LastDataClear = context().now;
}

void ECData::balanceData(int chan)
{
    // Balancing a merge balances its first source, while the layer channel is balanced itself. An
    // unknown number gives null and does nothing.
    ProcessedChannel* balanced = IsMergeChan(chan) ? baseChannel(chan) : shownChannel(chan, false);
    if (!balanced)
        return;
    balanced->balanceData(dataCursor.GetAxialCursorEndOffset(!FiltersDisabled()));
    // Origin offsets set earlier would keep the newly balanced signal away from the origin in
    // these techniques.
    if (technique.IsConductivity() || technique.IsIsoTest())
        displayGeometry.zeroAllOriginOffsets();
}

bool ECData::UnderlayDataEnabled() const
{
    return underlay_data_enabled && technique.Probe() == ProbeType::Pencil;
}

std::span<const float> ECData::underlayData(int chan) const
{
    return IsRawOrMixChan(chan) ? channel(chan).underlay_data : std::span<const float>();
}

void ECData::clearUnderlayData()
{
    for (const auto& chan : rawandmixchannels)
        chan->underlay_data = {};
}

RingLayout ECData::DetermineCalibrationFootprint(const RingLayout& window, bool force_cscan_single_rotation) const
{
    return DisplayCalibration::footprint(*this, window, force_cscan_single_rotation);
}

void ECData::calibrateRotation(int chan)
{
    DisplayCalibration::calibrateRotation(*this, chan);
}

void ECData::calibrateScale(int chan)
{
    DisplayCalibration::calibrateScale(*this, chan);
}

bool ECData::conductivityCalibrated() const
{
    return technique.IsConductivity() && conductivityCalibration.curves().conductivityCalibrated();
}

void ECData::calibrateCurves()
{
    conductivityCalibration.calibrateConductivity();
    // A conductivity technique skips the lift-off step. The depth curves are updated last, after
    // the other calibrations have run.
    if (!technique.IsConductivity())
        conductivityCalibration.calibrateNCLiftoff();
    depthCalibration.updateDepthCurves();
}

void ECData::checkCurveValidity()
{
    // Validity is checked before the curves are calculated, so the calculation works from the
    // outcome of the check.
    conductivityCalibration.checkCurveValidity();
    calibrateCurves();
}

void ECData::saveSetupToTechnique()
{
    technique.setDefaultSetup(QString::fromUtf8(DataSetup::saveSetup(*this)));
}

bool ECData::loadSetupFromTechnique(const TarvoTechnique& source)
{
    // The setup text is taken over even when it is empty or fails to load. An empty text returns
    // false without any attempt to load it.
    technique.setDefaultSetup(source.DefaultSetup());
    return !technique.DefaultSetup().isEmpty() &&
           DataSetup::loadSetup(*this, technique.DefaultSetup().toUtf8(), DataSetup::Nulls::Keep);
}

void ECData::startFromChannelDefaults()
{
    for (const auto& chan : rawandmixchannels) {
        chan->resetToDefaults();
        const ChannelSettings& first = chan->coils()[0];
        // The alarm keeps its state and type and gets a default area.
        chan->coils().setAlarmStuff(first.alarm_state, first.alarm_type, AlarmArea{});
        chan->OriginOffsetX = chan->OriginOffsetY = 0;
    }
    if (layerchannel)
        layerchannel->coils().resetToDefaults();
    // The reset has just undone rotations and scales, so the geometry that the technique
    // prescribes has to be applied again.
    alignDisplayGeometry();
    clearMeasurement();
}

void ECData::resetSetupToDefaults(int chan)
{
    if (IsLayerChan(chan))
        layerchannel->coils().resetToDefaults();
    // For a merge this resets both sources. For the layer channel the list is empty, so its source
    // keeps its settings.
    for (const int source : sourceChans(chan))
        channel(source).resetToDefaults();
    clearMeasurement();
}
