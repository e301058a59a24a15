#pragma once

#include "CoreTarvik/Model/Display/CustomPalette.h"
#include "CoreTarvik/Model/Technique/ChannelLayout.h"
#include "CoreTarvik/Model/Technique/ReferenceLists.h"
#include "CoreTarvik/Model/Tracked.h"

#include <algorithm>

/// The band outside which a conductivity or liftoff reading alarms.
struct MinMax {
    float min = 0;
    float max = 0;

    bool operator==(const MinMax&) const = default;
    friend bool differs(const MinMax& a, const MinMax& b) { return differs(a.min, b.min) || differs(a.max, b.max); }
};

/// The display modes that a technique hides, and the one that it starts in.
template <class Mode>
struct ModeChoice {
    std::vector<Mode> disabled;
    std::optional<Mode> initial;

    bool operator==(const ModeChoice&) const = default;
    friend bool differs(const ModeChoice& a, const ModeChoice& b)
    {
        return a.initial != b.initial || !std::ranges::is_permutation(a.disabled, b.disabled);
    }
};

/// A setting of a technique, or a group that the technique view shows as one.
enum class TechniqueProperty {
    Name,
    Application,
    Access,
    Probe,
    Mode,
    MultiDriveMode,
    ArrayAssembly,
    Motor,
    DepthEncoder,
    Rpm,
    Gain,
    NumFreqs,
    SampleRate,
    BufferSeconds,
    EncoderSampling,
    SamplesPerCm,
    BufferCm,
    LockAspectRatio,
    ArrayCalMode,
    CalAngle,
    CalScaleHt,
    CalScaleWid,
    CscanColorMode,
    CscanGrayScale,
    CscanCustomPalette,
    CscanSmoothMode,
    CscanShadeF1,
    CscanShadeF2,
    CscanDispMode,
    CscanShowHidden,
    LayerChannel,
    MergeActive,
    MixActive,
    DisabledDispModes,       ///< With the default mode.
    DisabledReviewDispModes, ///< With the default mode.
    DefaultSetup,
    ConductivityRefs,
    LiftoffRefs,
    CondAlarm,
    LiftoffAlarm,
    Channels,
    // Not stored.
    InternalSampleRate,
    Editing,
    TestMode, ///< A parameter of the swept-frequency, noise or ISO test, or the noise test's progress.
    IsoResults,
    All,
};

/// Everything that a technique file holds, apart from the channels. `TarvoTechnique` explains the values.
struct TechniqueSettings {
    static constexpr int noLayerSource = -1;
    static constexpr int conductivityGain = 22; ///< dB; the factory curves hold at this gain only.

    Tracked<QString> application{"Surface Cracks"};
    Tracked<QString> name{"Default Pencil"};
    Tracked<AccessMode> access{AccessMode::UnLocked};
    Tracked<ProbeType> probe{ProbeType::Pencil};
    Tracked<DriveMode> mode{DriveMode::Absolute};
    Tracked<MultiDriveConfigMode> multidrivemode{MultiDriveConfigMode::Normal};
    Tracked<ArrayAssembly> arrayassembly{ArrayAssembly::Orvil};
    Tracked<MotorType> motor{MotorType::GEMiniDrive};
    Tracked<DepthEncoderType> depth_encoder{DepthEncoderType::None};
    Tracked<int> rpm{600};
    Tracked<int> gain{10};
    Tracked<int> numfreqs{1};
    Tracked<int> samplerate{200};
    Tracked<int> buffer_seconds{10};
    Tracked<bool> encodersampling{false};
    Tracked<float> samplespercm{20};
    Tracked<float> buffer_cm{80};
    Tracked<bool> lock_ratio{true};
    Tracked<ArrayAutocalMode> cal_mode{ArrayAutocalMode::Independent};
    Tracked<float> cal_angle{0};
    Tracked<float> cal_scale_ht{8};
    Tracked<float> cal_scale_wid{6};
    Tracked<ColorMode> cscan_color_mode{ColorMode::Normal};
    Tracked<GrayMode> cscan_gray_scale{GrayMode::Color};
    Tracked<CustomPalette> cscan_custom_palette;
    Tracked<SmoothMode> cscan_smooth_mode{SmoothMode::Continuous};
    Tracked<float> cscan_shade_f1{3};
    Tracked<float> cscan_shade_f2{1};
    Tracked<CscanDisplayMode> cscan_dispmode{CscanDisplayMode::Normal};
    Tracked<bool> cscan_show_hidden{false};
    Tracked<int> layer_channel_source{noLayerSource};
    Tracked<LayerMode> layer_channel_mode{LayerMode::RetainShape};
    Tracked<bool> merge_active{false};
    Tracked<bool> mix_active{false};
    Tracked<ModeChoice<AcqDisplayMode>> acq_dispmodes;
    Tracked<ModeChoice<ReviewDisplayMode>> review_dispmodes;
    Tracked<QString> default_setup;
    Tracked<std::vector<Material>> cond_refs;
    Tracked<std::vector<double>> liftoff_refs;
    Tracked<bool> cond_alarm_on{false};
    Tracked<MinMax> cond_alarm_minmax{{0, 110}};
    Tracked<bool> liftoff_alarm_on{false};
    Tracked<MinMax> liftoff_alarm_minmax{{0, 80}};

    [[nodiscard]] ChannelLayout layout() const;
    [[nodiscard]] bool isConductivity() const { return application->startsWith(u"Cond"); }
    [[nodiscard]] bool mixing() const { return *mix_active && layout().mixAllowed(); }
    [[nodiscard]] bool mergeAvailable() const;
    [[nodiscard]] bool layersAllowed() const { return *probe == ProbeType::RotatingScanner && !mergeAvailable(); }

    /// Gives up a drive mode that the probe does not support. True when it did.
    bool checkDriveMode();

    [[nodiscard]] bool modified(TechniqueProperty property) const;
    /// Whether there is anything to save, other than the access mode.
    [[nodiscard]] bool modified() const;
    void markSaved();
    void assign(const TechniqueSettings& other, bool withTwins);
};
