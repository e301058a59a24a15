#pragma once

#include "CoreTarvik/Model/Technique/TechniqueChannels.h"
#include "CoreTarvik/Model/Technique/TechniqueSettings.h"
#include "CoreTarvik/Model/Technique/TestModes.h"

#include <QSignalBlocker>

class TarvoProbeInfo;

/// The instrument and display settings for one probe and one inspection task, with their channels. It knows which of
/// them differ from the stored technique. A technique shares nothing with any other, so a worker may load one.
class TarvoTechnique : public QObject {
    Q_OBJECT

public:
    using Property = TechniqueProperty;

    /// The markers of data files.
    static constexpr int TARVIK_HC = 1192018, TARVIK_SC = 2222020;

    // The editors keep to these limits; the test modes do not.
    static constexpr int MIN_SAMPLERATE = 10, MAX_SAMPLERATE = 2500, MAX_SILLY_SAMPLERATE = 12500;
    static constexpr int MIN_BUFFER_SECONDS = 10, MAX_BUFFER_SECONDS = 60;
    static constexpr int MIN_BUFFER_SECONDS_ROTATING = 5, MAX_BUFFER_SECONDS_ROTATING = 60;
    static constexpr float MIN_BUFFER_CM = 10, MAX_BUFFER_CM = 1000;
    static constexpr float MAX_PAINT_BUFFER_CM_AXIAL = 100, MAX_PAINT_BUFFER_CM_TRANS = 100;
    static constexpr float MIN_DRIVE = 0, MAX_DRIVE = 19;
    static constexpr int MIN_GAIN = 10, MAX_GAIN = 53;
    static constexpr int MAX_FILENAME_LEN = 64;
    static constexpr int MAX_GREENZONE_LENGTH = 31;
    static constexpr float MAX_LIFTOFF_MILS = 80;

    /// A pencil probe in absolute mode at 400 kHz.
    TarvoTechnique();

    /// Becomes a copy. Without twins it goes on comparing itself with what it last loaded or saved.
    /// The parameters of the test modes stay its own.
    void assign(const TarvoTechnique& other, bool withTwins);

    // The file
    [[nodiscard]] QByteArray saveTechnique() const;
    /// Takes the present settings as the stored ones. Call it once the file is safely in place.
    void markSaved();
    /// A failure is logged and changes nothing. Only array techniques of old recordings need their probe's record.
    [[nodiscard]] bool loadTechnique(QByteArrayView document, bool clearModified = true,
                                     const TarvoProbeInfo* probeInfo = nullptr);

    // What differs from the stored technique
    [[nodiscard]] bool Modified() const { return CheckIsModified(false); }
    [[nodiscard]] bool CheckIsModified(bool includeAccess) const;
    [[nodiscard]] bool isModified(Property property) const;
    [[nodiscard]] bool NameModified() const { return settings.name.modified(); }
    [[nodiscard]] bool ApplicationModified() const { return settings.application.modified(); }
    [[nodiscard]] bool AccessModified() const { return settings.access.modified(); }
    [[nodiscard]] bool NumFreqsOrMultiDriveModeModified() const;
    [[nodiscard]] bool CscanPaletteSelectionModified() const;
    [[nodiscard]] bool CscanShadingStuffModified() const;

    // Identity. The application's name decides the kind of technique.
    [[nodiscard]] const QString& Name() const { return *settings.name; }
    [[nodiscard]] const QString& Application() const { return *settings.application; }
    [[nodiscard]] AccessMode Access() const { return *settings.access; }
    [[nodiscard]] const QString& CachedName() const { return settings.name.saved(); }
    [[nodiscard]] const QString& CachedApplication() const { return settings.application.saved(); }
    [[nodiscard]] AccessMode CachedAccess() const { return settings.access.saved(); }
    [[nodiscard]] bool Editing() const { return editing; }
    [[nodiscard]] bool IsConductivity() const { return settings.isConductivity(); }
    [[nodiscard]] bool IsSweptFrequency() const { return Application().startsWith(u"Swept"); }
    [[nodiscard]] bool IsNoiseTest() const { return Application().startsWith(u"Noise"); }
    [[nodiscard]] bool IsIsoTest() const { return Application().startsWith(u"Iso"); }
    /// Blanks around the name are dropped, and an empty name is ignored.
    void setName(const QString& name);
    /// The application of a test mode sets that mode up.
    void setApplication(const QString& application);
    void setAccess(AccessMode access) { update(settings.access, access, Property::Access); }
    void setCachedName(const QString& name) { settings.name.setSaved(name); }
    void setCachedApplication(const QString& application) { settings.application.setSaved(application); }
    void setCachedAccess(AccessMode access);
    void setEditing(bool on);

    // The probe. These rebuild the channels, and replace a drive mode that the probe does not support.
    [[nodiscard]] ProbeType Probe() const { return *settings.probe; }
    [[nodiscard]] DriveMode Mode() const { return *settings.mode; }
    [[nodiscard]] ::ArrayAssembly ArrayAssembly() const { return *settings.arrayassembly; }
    [[nodiscard]] MotorType Motor() const { return *settings.motor; }
    [[nodiscard]] int NumFreqs() const { return *settings.numfreqs; }
    /// `Normal` unless the technique is multi-drive on more than one frequency.
    [[nodiscard]] MultiDriveConfigMode MultiDriveMode() const { return layout().multiDrive; }
    /// The number of frequencies; for multi-drive, -1 on one frequency and -2 to -5 for the configurations on two.
    [[nodiscard]] int NumFreqsAndMultiModeCombined() const;
    void setProbe(ProbeType probe);
    void setMode(DriveMode mode);
    void setArrayAssembly(::ArrayAssembly assembly);
    void setMotor(MotorType motor);
    void setMultiDriveMode(MultiDriveConfigMode multiDrive);
    void setNumFreqs(int numFreqs);
    /// The operator's way: a channel that is taken away comes back with its settings.
    void setNumFreqs(int numFreqs, MultiDriveConfigMode multiDrive);

    // Channels: the raw ones, then the mixes
    [[nodiscard]] ChannelLayout layout() const { return settings.layout(); }
    [[nodiscard]] const TechChannelList& RawChans() const { return channels.raw(); }
    [[nodiscard]] const TechChannelList& MixChans() const { return channels.mixes(); }
    [[nodiscard]] int NumRawChans() const { return channels.rawCount(); }
    [[nodiscard]] int NumMixChans() const { return channels.mixCount(); }
    [[nodiscard]] int NumRawAndMixChans() const { return NumRawChans() + NumMixChans(); }
    /// Null when there is no such channel.
    [[nodiscard]] TarvoTechChannel* GetChan(int index) const;
    /// Two frequencies that are driven at once share the output's range: 6 V each.
    void limitContinuousModeDrives();

    // Derived channels
    [[nodiscard]] bool MixAllowed() const { return layout().mixAllowed(); }
    [[nodiscard]] bool MixActive() const { return settings.mixing(); }
    [[nodiscard]] bool MergeAvailable() const { return settings.mergeAvailable(); }
    [[nodiscard]] bool MergeActive() const { return *settings.merge_active; }
    [[nodiscard]] bool LayerChannelAllowed() const { return settings.layersAllowed(); }
    [[nodiscard]] bool LayerChannelActive() const;
    /// The raw channel that the layer channel is taken from, or -1.
    [[nodiscard]] int LayerChannelSource() const;
    [[nodiscard]] LayerMode LayerChannelMode() const { return *settings.layer_channel_mode; }
    void setMixActive(bool on);
    void setMergeActive(bool on) { update(settings.merge_active, on, Property::MergeActive); }
    void setLayerChannelSource(int raw);
    void setLayerChannelMode(LayerMode mode) { update(settings.layer_channel_mode, mode, Property::LayerChannel); }

    // Acquisition
    [[nodiscard]] int Gain() const { return *settings.gain; } ///< dB
    [[nodiscard]] QString GainString() const;
    [[nodiscard]] int Rpm() const { return *settings.rpm; }
    [[nodiscard]] DepthEncoderType DepthEncoder() const { return *settings.depth_encoder; }
    [[nodiscard]] int SampleRate() const { return *settings.samplerate; } ///< Per second.
    [[nodiscard]] int BufferSeconds() const { return *settings.buffer_seconds; }
    /// Whether samples are taken by distance instead of by time.
    [[nodiscard]] bool EncoderSampling() const { return *settings.encodersampling; }
    [[nodiscard]] float SamplesPerCm() const { return *settings.samplespercm; }
    [[nodiscard]] float BufferCm() const { return *settings.buffer_cm; }
    /// How many slices the buffer holds.
    [[nodiscard]] int BufferSlices() const;
    /// The rate at which the instrument really runs, which it chooses itself when sampling by distance.
    [[nodiscard]] int InternalSampleRate() const { return EncoderSampling() ? internal_samplerate : SampleRate(); }
    void setGain(int db) { update(settings.gain, db, Property::Gain); }
    void updateConductivityGain();
    void setRpm(int rpm) { update(settings.rpm, rpm, Property::Rpm); }
    void setDepthEncoder(DepthEncoderType type) { update(settings.depth_encoder, type, Property::DepthEncoder); }
    void setSampleRate(int rate) { update(settings.samplerate, rate, Property::SampleRate); }
    void setBufferSeconds(int seconds) { update(settings.buffer_seconds, seconds, Property::BufferSeconds); }
    void setEncoderSampling(bool on) { update(settings.encodersampling, on, Property::EncoderSampling); }
    void setSamplesPerCm(float samples) { update(settings.samplespercm, samples, Property::SamplesPerCm); }
    void setBufferCm(float cm) { update(settings.buffer_cm, cm, Property::BufferCm); }
    void setInternalSampleRate(int rate);

    // Where automatic calibration puts the reference signal: degrees and divisions
    [[nodiscard]] ArrayAutocalMode ArrayCalMode() const { return *settings.cal_mode; }
    [[nodiscard]] float CalAngle() const { return *settings.cal_angle; }
    [[nodiscard]] float CalScaleHt() const { return *settings.cal_scale_ht; }
    [[nodiscard]] float CalScaleWid() const { return *settings.cal_scale_wid; }
    /// The text of the data set-up that the technique starts from; empty for none.
    [[nodiscard]] const QString& DefaultSetup() const { return *settings.default_setup; }
    void setArrayCalMode(ArrayAutocalMode mode) { update(settings.cal_mode, mode, Property::ArrayCalMode); }
    void setCalAngle(float degrees) { update(settings.cal_angle, degrees, Property::CalAngle); }
    void setCalScaleHt(float divisions) { update(settings.cal_scale_ht, divisions, Property::CalScaleHt); }
    void setCalScaleWid(float divisions) { update(settings.cal_scale_wid, divisions, Property::CalScaleWid); }
    void setDefaultSetup(const QString& text) { update(settings.default_setup, text, Property::DefaultSetup); }

    // The C-scan
    [[nodiscard]] bool LockAspectRatio() const { return *settings.lock_ratio; }
    [[nodiscard]] ColorMode CscanColorMode() const { return *settings.cscan_color_mode; }
    [[nodiscard]] GrayMode CscanGrayScale() const { return *settings.cscan_gray_scale; }
    [[nodiscard]] const CustomPalette& CscanCustomPalette() const { return *settings.cscan_custom_palette; }
    [[nodiscard]] SmoothMode CscanSmoothMode() const { return *settings.cscan_smooth_mode; }
    [[nodiscard]] float CscanShadeF1() const { return *settings.cscan_shade_f1; } ///< The inner zone's end, divisions.
    [[nodiscard]] float CscanShadeF2() const { return *settings.cscan_shade_f2; } ///< The null zone's end, divisions.
    [[nodiscard]] CscanDisplayMode CscanDispMode() const { return *settings.cscan_dispmode; }
    [[nodiscard]] bool CscanShowHidden() const { return *settings.cscan_show_hidden; }
    void setLockAspectRatio(bool on) { update(settings.lock_ratio, on, Property::LockAspectRatio); }
    void setCscanColorMode(ColorMode mode) { update(settings.cscan_color_mode, mode, Property::CscanColorMode); }
    void setCscanGrayScale(GrayMode mode) { update(settings.cscan_gray_scale, mode, Property::CscanGrayScale); }
    void setCscanCustomPalette(const CustomPalette& palette);
    void setCscanZoneColor(CustomPalette::Zone zone, const PaletteColor& color);
    void setCscanSmoothMode(SmoothMode mode) { update(settings.cscan_smooth_mode, mode, Property::CscanSmoothMode); }
    void setCscanShadeF1(float divisions) { update(settings.cscan_shade_f1, divisions, Property::CscanShadeF1); }
    void setCscanShadeF2(float divisions) { update(settings.cscan_shade_f2, divisions, Property::CscanShadeF2); }
    void setCscanDispMode(CscanDisplayMode mode) { update(settings.cscan_dispmode, mode, Property::CscanDispMode); }
    void setCscanShowHidden(bool on) { update(settings.cscan_show_hidden, on, Property::CscanShowHidden); }

    // Display modes. Disabling the default mode leaves no default.
    [[nodiscard]] const auto& DisabledDispModes() const { return settings.acq_dispmodes->disabled; }
    [[nodiscard]] const auto& DisabledReviewDispModes() const { return settings.review_dispmodes->disabled; }
    [[nodiscard]] auto DefaultAcqDisplayMode() const { return settings.acq_dispmodes->initial; }
    [[nodiscard]] auto DefaultReviewDisplayMode() const { return settings.review_dispmodes->initial; }
    void AddDisabledDispMode(AcqDisplayMode mode);
    void RemoveDisabledDispMode(AcqDisplayMode mode);
    void AddDisabledReviewDispMode(ReviewDisplayMode mode);
    void RemoveDisabledReviewDispMode(ReviewDisplayMode mode);
    void setDefaultAcqDisplayMode(std::optional<AcqDisplayMode> mode);
    void setDefaultReviewDisplayMode(std::optional<ReviewDisplayMode> mode);

    // Conductivity in %IACS and liftoff in mils. An index outside a list is ignored.
    [[nodiscard]] const std::vector<Material>& ConductivityRefs() const { return *settings.cond_refs; }
    [[nodiscard]] const std::vector<double>& LiftoffRefs() const { return *settings.liftoff_refs; }
    [[nodiscard]] bool CondAlarmOn() const { return *settings.cond_alarm_on; }
    [[nodiscard]] bool LiftoffAlarmOn() const { return *settings.liftoff_alarm_on; }
    [[nodiscard]] MinMax CondAlarmMinMax() const { return *settings.cond_alarm_minmax; }
    [[nodiscard]] MinMax LiftoffAlarmMinMax() const { return *settings.liftoff_alarm_minmax; }
    void setConductivityRefs(std::vector<Material> materials);
    void setLiftoffRefs(std::vector<double> mils);
    void SetConductivityRef(int index, const Material& material);
    void SetLiftoffRef(int index, double mils);
    void SortConductivityRefs() { setConductivityRefs(sortedReferences(ConductivityRefs())); }
    void SortLiftoffRefs() { setLiftoffRefs(sortedReferences(LiftoffRefs())); }
    void setCondAlarmOn(bool on) { update(settings.cond_alarm_on, on, Property::CondAlarm); }
    void setLiftoffAlarmOn(bool on) { update(settings.liftoff_alarm_on, on, Property::LiftoffAlarm); }
    void setCondAlarmMinMax(MinMax band) { update(settings.cond_alarm_minmax, band, Property::CondAlarm); }
    void setLiftoffAlarmMinMax(MinMax band) { update(settings.liftoff_alarm_minmax, band, Property::LiftoffAlarm); }

    // The swept-frequency and noise tests, in Hz. A new band sets the running test up again.
    void initSweptFreqMode();
    void initNoiseTestMode();
    [[nodiscard]] int SweptMin() const { return band.min; }
    [[nodiscard]] int SweptMax() const { return band.max; }
    [[nodiscard]] int NoiseInc() const { return band.step; }
    [[nodiscard]] int NoiseCurrentFrequency() const { return band.current; }
    [[nodiscard]] int NoiseCurrentFrequency2() const { return band.current2; }
    [[nodiscard]] int NoiseProgress() const { return band.percentDone(); }
    void setSweptMin(int hz) { updateBand(band.min, hz); }
    void setSweptMax(int hz) { updateBand(band.max, hz); }
    void setNoiseInc(int hz) { updateBand(band.step, hz); }
    /// Whether the noise test measures its band in pairs of frequencies, one on the channels of each of the technique's
    /// two frequencies, rather than every channel on one frequency.
    [[nodiscard]] bool NoiseTestPairsFrequencies() const
    {
        return NumFreqs() == 2 && Probe() != ProbeType::SurfaceArray;
    }
    /// Tunes to the next frequency, or pair of frequencies. False when there is none.
    bool incrementNoiseFrequency();
    bool incrementNoiseFrequencySpecial();

    // The ISO test. A new parameter sets the test up.
    void initIsoTestMode();
    /// Whether the instrument needs its test override.
    [[nodiscard]] bool IsoOverrideNeeded() const;
    [[nodiscard]] IsoFunction IsoTest() const { return iso.test; }
    [[nodiscard]] int IsoFreq() const { return iso.freq; }
    [[nodiscard]] int IsoDrive() const { return iso.drive; }
    [[nodiscard]] int IsoGain() const { return iso.gain; }
    [[nodiscard]] int IsoInput() const { return iso.input; }
    [[nodiscard]] float IsoDiam() const { return iso.diam; }
    [[nodiscard]] float IsoAngle() const { return iso.angle; }
    [[nodiscard]] float IsoPhase() const { return iso.phase; }
    [[nodiscard]] float IsoOrtho() const { return iso.ortho; }
    [[nodiscard]] float IsoBal() const { return iso.bal; }
    void setIsoTest(IsoFunction test) { updateIso(iso.test, test); }
    void setIsoFreq(int hz) { updateIso(iso.freq, hz); }
    void setIsoDrive(int volts) { updateIso(iso.drive, volts); }
    void setIsoGain(int db) { updateIso(iso.gain, db); }
    void setIsoInput(int input) { updateIso(iso.input, input); }
    void setIsoDiam(float value) { updateIsoResult(iso.diam, value); }
    void setIsoAngle(float value) { updateIsoResult(iso.angle, value); }
    void setIsoPhase(float value) { updateIsoResult(iso.phase, value); }
    void setIsoOrtho(float value) { updateIsoResult(iso.ortho, value); }
    void setIsoBal(float value) { updateIsoResult(iso.bal, value); }

    /// Has every text about the technique made again, after a change of language or units.
    void NotifyForLanguageChange() { emit propertyChanged(Property::All); }

signals:
    /// Once for each change, when everything that follows from it is in place. It names the cause: other settings, the
    /// channels and `Modified` may have changed with it.
    void propertyChanged(TechniqueProperty property);

private:
    friend class TarvoTechChannel;

    /// Does `work` in silence, and then announces it as one change.
    void change(Property property, const auto& work)
    {
        {
            const QSignalBlocker silence(this);
            work();
        }
        announce(property);
    }

    template <class T>
    void update(Tracked<T>& setting, T value, Property property)
    {
        if (setting.set(std::move(value)))
            announce(property);
    }

    template <class T>
    void updateIso(T& parameter, T value)
    {
        if (std::exchange(parameter, value) != value)
            initIsoTestMode();
    }

    template <class T>
    void updateLayout(Tracked<T>& setting, T value, Property property);
    void updateBand(int& limit, int hz);
    /// Each raw channel to the noise test's frequency: those of the second frequency to the second of a pair.
    void tuneToNoiseFrequencies();
    void updateIsoResult(float& result, float value);
    void announce(Property property);
    void noteAvailableChannels();
    void setupChannels();
    void updateMixChans() { channels.updateMixes(layout(), MixActive()); }

    TechniqueSettings settings;
    TechniqueChannels channels{*this};
    TestBand band;
    IsoTestSettings iso;
    int internal_samplerate = 0;
    bool editing = false;
    /// As of the last change: a merge or layer channel is switched off at the moment that it stops being possible.
    bool merge_available = false;
    bool layers_allowed = false;
};
