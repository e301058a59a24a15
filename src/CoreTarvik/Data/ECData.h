#pragma once

#include "CoreTarvik/Data/Calibration/ConductivityCalibration.h"
#include "CoreTarvik/Data/Calibration/DepthCalibration.h"
#include "CoreTarvik/Data/Derived/LayerChannel.h"
#include "CoreTarvik/Data/Derived/MergeChannel.h"
#include "CoreTarvik/Data/Derived/SweptFreqMerge.h"
#include "CoreTarvik/Data/Measure/Measurer.h"
#include "CoreTarvik/Data/Services/AlarmChecker.h"
#include "CoreTarvik/Data/Services/ChannelTexts.h"
#include "CoreTarvik/Data/Services/DataCursor.h"
#include "CoreTarvik/Data/Services/DisplayGeometry.h"
#include "CoreTarvik/Data/Services/EncoderServices.h"
#include "CoreTarvik/Data/Services/FilterControl.h"
#include "CoreTarvik/Data/Simulation/DataSimulator.h"
#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "CoreTarvik/Model/VersionInformation.h"

#include <filesystem>

struct DataSetFacts;

/// Everything that has been acquired, or is being reviewed, under one technique. It shares nothing with any other data
/// set, and belongs to the thread that made it.
///
/// Channels are addressed by one index: first the raw and mix channels, then the layer channel if there is one, then
/// the merges. An index outside the set reads as empty, zero or false, and changes nothing.
class ECData final : public ChannelHost {
public:
    using AlarmStatus = ::AlarmStatus;
    using ContextSource = std::function<AcquisitionContext()>;

    /// Without a source, the instrument counts as idle with the factory preferences.
    explicit ECData(ContextSource contextSource = {});
    Q_DISABLE_COPY_MOVE(ECData)

    /// Takes copies of the technique and the probe record. The data stay unless the channels or their buffers change.
    /// `instrument_sample_rate` is the rate that the instrument really runs at, when known.
    void init(const TarvoTechnique& tech, const TarvoProbeInfo& pinfo, int instrument_sample_rate = 0,
              bool force_clear = false);
    /// Goes up with every `init`: a data set of another count is another recording, even where its slices stayed.
    [[nodiscard]] std::uint64_t Generation() const { return generation; }
    /// Takes those edits of the technique that need no new acquisition.
    void updateLiveTechParams(const TarvoTechnique& tech);
    void activateMerge(bool on);
    /// A source of -1 removes the layer channel.
    void activateLayerChan(LayerMode mode, int src_chan);

    [[nodiscard]] AcquisitionContext context() const override;
    [[nodiscard]] TarvoTechnique& Technique() { return technique; }
    [[nodiscard]] const TarvoTechnique& Technique() const { return technique; }
    [[nodiscard]] TarvoProbeInfo& ProbeInfo() { return probeinfo; }
    [[nodiscard]] const TarvoProbeInfo& ProbeInfo() const { return probeinfo; }
    [[nodiscard]] InfoChannel& InfoChan() { return info_channel; }
    [[nodiscard]] const InfoChannel& InfoChan() const override { return info_channel; }
    [[nodiscard]] bool isArray() const { return technique.Probe() == ProbeType::SurfaceArray; }
    [[nodiscard]] bool isRotating() const { return technique.Probe() == ProbeType::RotatingScanner; }

    // Duties
    [[nodiscard]] AlarmChecker& alarms() { return alarmChecker; }
    [[nodiscard]] const AlarmChecker& alarms() const { return alarmChecker; }
    [[nodiscard]] DataCursor& cursor() { return dataCursor; }
    [[nodiscard]] const DataCursor& cursor() const { return dataCursor; }
    [[nodiscard]] EncoderServices& encoder() { return encoderServices; }
    [[nodiscard]] const EncoderServices& encoder() const { return encoderServices; }
    [[nodiscard]] FilterControl& filters() { return filterControl; }
    [[nodiscard]] const FilterControl& filters() const { return filterControl; }
    [[nodiscard]] DisplayGeometry& geometry() { return displayGeometry; }
    [[nodiscard]] const DisplayGeometry& geometry() const { return displayGeometry; }
    [[nodiscard]] DataSimulator& simulator() { return dataSimulator; }
    [[nodiscard]] Measurer& measurer() { return measurementBox; }
    [[nodiscard]] const Measurer& measurer() const { return measurementBox; }
    [[nodiscard]] DepthCalibration& depthCurves() { return depthCalibration; }
    [[nodiscard]] const DepthCalibration& depthCurves() const { return depthCalibration; }
    [[nodiscard]] ConductivityCalibration& conductivity() { return conductivityCalibration; }
    [[nodiscard]] const ConductivityCalibration& conductivity() const { return conductivityCalibration; }
    [[nodiscard]] ChannelTexts texts() const { return ChannelTexts(*this); }

    // Channels by index
    /// The layer channel is not counted while acquiring.
    [[nodiscard]] int NumChans() const;
    [[nodiscard]] int NumRawAndMixChans() const { return static_cast<int>(rawandmixchannels.size()); }
    [[nodiscard]] int NumMergeChans() const { return static_cast<int>(mergechans.size()); }
    [[nodiscard]] bool LayerChanActive() const { return layerchannel != nullptr; }
    [[nodiscard]] bool IsRawOrMixChan(int chan) const { return chan >= 0 && chan < NumRawAndMixChans(); }
    [[nodiscard]] bool IsLayerChan(int chan) const { return layerchannel && chan == NumRawAndMixChans(); }
    [[nodiscard]] bool IsMergeChan(int chan) const { return mergeChannel(chan) != nullptr; }
    [[nodiscard]] bool IsAbsRefMerge(int chan) const;
    [[nodiscard]] bool IsMix(int chan) const;
    [[nodiscard]] bool FiltersAllowed(int chan) const { return !IsLayerChan(chan) && !IsAbsRefMerge(chan); }
    [[nodiscard]] ::ChanType ChanType(int chan) const;
    /// Which of the technique's frequencies the channel belongs to.
    [[nodiscard]] int FreqNum(int chan) const;
    [[nodiscard]] int DataWidth(int chan) const;
    [[nodiscard]] DataSetFacts facts() const;

    /// The raw or mix channel behind an index: itself, the layer channel's source, a merge's first source; else 0.
    [[nodiscard]] int basechan(int chan) const;
    /// A merge's second source.
    [[nodiscard]] std::optional<int> secondarychan(int chan) const;
    /// The channels that a setting goes to: a raw or mix channel itself, or both sources of a merge.
    [[nodiscard]] ChannelIndices sourceChans(int chan) const;

    /// `chan` must be a raw or mix channel.
    [[nodiscard]] ECChannel& channel(int chan) const { return *rawandmixchannels[chan]; }
    [[nodiscard]] std::span<const std::unique_ptr<ECChannel>> channels() const { return rawandmixchannels; }
    /// The raw and mix channels, and the layer channel.
    [[nodiscard]] QVarLengthArray<ProcessedChannel*, 33> processedChannels() const;
    // Null when there is none.
    [[nodiscard]] ECChannel* baseChannel(int chan) const;
    [[nodiscard]] LayerChannel* layerChannel() const { return layerchannel.get(); }
    [[nodiscard]] MergeChannel* mergeChannel(int chan) const;

    // Intake
    struct Intake {
        int slices = 0;
        int abs_counts = 0; ///< the axial encoder's travel
    };
    /// Takes the whole slices of an instrument block, `ShortsPerSlice` words each.
    Intake receiveData(std::span<const std::int16_t> block);
    [[nodiscard]] int ShortsPerSlice() const { return shortsperslice; }
    void updateCoilMapping(int chan, std::span<const int> mapping);
    /// Empties the buffers, and with them whatever a stand-in left.
    void clearData(bool nulls_too = false);
    /// Slices have come from the simulation that stands in for a lost link, not from the instrument.
    void tookStandInData() { stand_in_data = true; }
    /// Since the last clear, some of the slices are a stand-in's: nothing is to be fitted to them or filed of them.
    [[nodiscard]] bool HoldsStandInData() const { return stand_in_data; }

    [[nodiscard]] int NumSlices() const { return info_channel.NumSlices(); }
    [[nodiscard]] int BufferSlices() const { return info_channel.BufferSlices(); }
    /// Those that can be shown.
    [[nodiscard]] int AvailableSlices() const { return std::max(0, NumSlices() - slew_cant_process()); }
    /// Complete revolutions of a rotating scanner; otherwise slices.
    [[nodiscard]] int AvailableScans() const;
    [[nodiscard]] int slew_cant_process() const override { return encoderServices.slew_cant_process(); }
    [[nodiscard]] int slicesOnScreen() const override;
    [[nodiscard]] bool FiltersDisabled() const override { return filterControl.Disabled(); }
    [[nodiscard]] double HoleDiameterInches() const override { return filterControl.HoleDiameterInches(); }

    // Display values. Reading brings them up to date. With `gimme_refl`, a multi-drive merge gives its reflection
    // channel.
    void prepareData();
    [[nodiscard]] PreparedWindow prepared(int chan, bool gimme_refl = false);
    /// One row for each revolution of a rotating scanner, centred on the cursor; otherwise the slices.
    [[nodiscard]] PreparedWindow prepared2d(int chan, bool gimme_refl = false);
    [[nodiscard]] RingView<float> sweptFreqMaxima() { return sweptExtremes().maxima; }
    [[nodiscard]] RingView<float> sweptFreqMinima() { return sweptExtremes().minima; }
    /// Completes the changes of geometry that were made on the newest slices alone while acquiring.
    void RevalidatePreparedData();

    /// Makes the signal at the cursor the null: of every channel, or of the one behind an index.
    void balanceData();
    void balanceData(int chan);

    // The stored trace behind a pencil probe's signal
    [[nodiscard]] bool UnderlayDataEnabled() const;
    /// The operator's choice, whatever the probe.
    [[nodiscard]] bool UnderlaySwitchedOn() const { return underlay_data_enabled; }
    void setUnderlayDataEnabled(bool enabled) { underlay_data_enabled = enabled; }
    /// Pairs of display values; empty for none.
    [[nodiscard]] std::span<const float> underlayData(int chan) const;
    void clearUnderlayData();
    double UnderlayOffsetX = 0; ///< divisions
    double UnderlayOffsetY = 0;

    VersionInformation VersionInfo;
    /// When the data were last cleared, balanced or centred.
    Platform::Uptime LastDataClear{};
    /// The file under review.
    std::filesystem::path ReviewPath;

    // Measurement and calibration
    void clearMeasurement() { measurementBox.clearMeasurement(); }
    [[nodiscard]] bool CalibrationAllowed(int chan) const { return !IsAbsRefMerge(chan); }
    /// The slices of `window` to calibrate on.
    [[nodiscard]] RingLayout DetermineCalibrationFootprint(const RingLayout& window,
                                                           bool force_cscan_single_rotation = true) const;
    void calibrateRotation(int chan);
    void calibrateScale(int chan);
    /// The depths of the reference defects, in the operator's depth unit.
    [[nodiscard]] const std::vector<double>& DefectRefs() const { return depthCalibration.DefectRefs(); }
    [[nodiscard]] bool conductivityCalibrated() const;
    /// Refits the conductivity curves, or for any other technique the depth curves.
    void calibrateCurves();
    /// The same, after discarding points that no longer suit the technique.
    void checkCurveValidity();

    // The set-up. Its text, and the data set's other files, are in Files/.
    /// Makes it the default set-up of the data set's own technique.
    void saveSetupToTechnique();
    /// Adopts the default set-up of `source` and applies it, but for its nulls. False when it has none, or a bad one.
    bool loadSetupFromTechnique(const TarvoTechnique& source);
    /// Nulls, rotations, scales and depth-curve points of the channel, or of both sources of a merge.
    void resetSetupToDefaults(int chan);
    /// For a technique that brings no set-up: every channel as a new one would be, with the technique's alarm state
    /// and type, and not as the last technique left it.
    void startFromChannelDefaults();

private:
    bool fitChannels();
    bool fitChannel(int chan);
    void followMixSwitch(const TarvoTechnique& tech);
    [[nodiscard]] ECChannel& layerOverlay(int source) const;
    void applyChannelChoices(int chan);
    void alignDisplayGeometry();
    void resetForNoiseTest();
    [[nodiscard]] int firstMergeChan() const { return NumRawAndMixChans() + (layerchannel ? 1 : 0); }
    [[nodiscard]] ProcessedChannel* shownChannel(int chan, bool gimme_refl) const;
    [[nodiscard]] SweptFreqMerge::Extremes sweptExtremes();

    ContextSource contextSource;
    TarvoTechnique technique;
    TarvoProbeInfo probeinfo;
    InfoChannel info_channel{probeinfo};
    std::vector<std::unique_ptr<ECChannel>> rawandmixchannels;
    std::vector<std::unique_ptr<MergeChannel>> mergechans;
    std::unique_ptr<LayerChannel> layerchannel;
    std::optional<SweptFreqMerge> sweptfreq_merge;
    int shortsperslice = 0;
    bool underlay_data_enabled = true;
    bool stand_in_data = false;
    std::uint64_t generation = 0;

    AlarmChecker alarmChecker{*this};
    DataCursor dataCursor{*this};
    EncoderServices encoderServices{*this};
    FilterControl filterControl{*this};
    DisplayGeometry displayGeometry{*this};
    DataSimulator dataSimulator{*this};
    Measurer measurementBox{*this};
    DepthCalibration depthCalibration{*this};
    ConductivityCalibration conductivityCalibration{*this};
};
