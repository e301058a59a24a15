#pragma once

#include "CoreTarvik/Data/Channel/DepthCurve.h"
#include "CoreTarvik/Data/Channel/Mix.h"
#include "CoreTarvik/Data/Channel/ProcessedChannel.h"
#include "CoreTarvik/Model/FilterSettings.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"

/// One test frequency of one probe, with one coil or many: its raw samples and all that is made of them.
/// A mix channel has no words in the instrument's blocks; its samples are computed from two other channels.
///
/// Null, rotation, scale and alarm area are in `coils()`; gain conversions are in `GainUnits`.
class ECChannel final : public ProcessedChannel {
public:
    struct Config {
        int coils = 1;
        int frequency = 0; ///< Hz
        float drive = 1;   ///< V
        ChanType type = ChanType::Diff;
        int bufferSlices = 1;
        RevolutionShape revolutions;

        bool operator==(const Config&) const = default;
    };

    /// The coils of a slice that are kept, as fractions of the array. Fewer than three coils are never hidden.
    struct CoilRange {
        double pre = 0;
        double post = 1;

        [[nodiscard]] Base::Section of(int coils) const;
    };

    explicit ECChannel(const ChannelHost& host);

    /// Returns whether the configuration is new, which empties the channel and switches its filters off.
    /// Until they are mapped, new coils are the samples of an instrument slice from `firstSample` on.
    bool init(const Config& wanted, int firstSample = 0);
    [[nodiscard]] const Config& Configuration() const { return config; }
    void setSlewOffset(SlewOffset slew);
    void setFilterStuff(const FilterParams& settings, const FilterRates& rates);

    /// For each coil, which sample of an instrument slice is its own. A mapping of the wrong size is logged and
    /// refused.
    bool updateCoilMapping(std::span<const int> mapping);
    /// The word of coil 0 within a slice.
    [[nodiscard]] int firstPacketOffset() const { return packetoffsets[0]; }

    /// Takes the whole slices of an instrument block. A mix follows its sources, which must have taken it before.
    void grabPacket(std::span<const std::int16_t> block, int shortsPerSlice, CoilRange visible);

    /// Intake from a file or a simulation: `write(std::span<EcDataPoint>)` fills one new slice at each call.
    void appendSlices(int slices, const auto& write)
    {
        for (int slice = 0; slice < slices; ++slice) {
            write(std::span(raw.points).subspan(BufferEnd(), NumCoils()));
            raw.held.advance(1);
        }
        filterChain.incomingData(slices);
    }

    /// A mix catches up with the `slices` that its sources have just taken.
    void followSources(int slices);

    void clear(bool nulls_too);
    /// Nulls, rotations, scales and depth-curve points.
    void resetToDefaults();

    [[nodiscard]] ChanType Type() const { return mix_pri ? mix_pri->Type() : config.type; }
    [[nodiscard]] bool IsKell() const { return Type() == ChanType::KellAxial || Type() == ChanType::KellTrans; }
    /// Whether the odd coils lie in another row than the even ones.
    [[nodiscard]] bool hasStaggeredCoils() const { return IsKell() || Type() == ChanType::Abs; }
    [[nodiscard]] int FrequencyHz() const { return config.frequency; }
    [[nodiscard]] float DriveVolts() const { return config.drive; }
    [[nodiscard]] int ShortsPerSlice() const { return 2 * NumCoils(); }
    [[nodiscard]] int ExpectedScanlen() const { return config.revolutions.expected_scanlen; }
    [[nodiscard]] const FilterParams& Filters() const { return filter_settings; }
    /// The high-pass and low-pass cut-offs that run: a pass that gives way to the other, as the settings have it, is
    /// none, though it is on.
    [[nodiscard]] const FilterParams::Band& BandInUse() const { return band_in_use; }

    [[nodiscard]] const RawRing& Raw() const { return raw; }
    [[nodiscard]] RingView<EcDataPoint> ReadOnlyRawData() const { return {raw.held, raw.points}; }
    /// The entry that the next slice starts at.
    [[nodiscard]] int BufferEnd() const { return raw.held.index(raw.held.length); }

    /// One raw point as coil 0 would show it.
    [[nodiscard]] PlanePoint preparedDp(EcDataPoint point) const;

    // Mixing. The channel is configured like its primary source, and must not outlive either source.
    void setMixInfo(const ECChannel* pri, const ECChannel* sub);
    [[nodiscard]] bool IsMix() const { return mix_pri != nullptr; }
    [[nodiscard]] const ECChannel* MixPrimary() const { return mix_pri; }
    [[nodiscard]] const ECChannel* MixSecondary() const { return mix_sub; }
    [[nodiscard]] const Mix& MixSettings() const { return mix; }
    void setMix(const Mix& settings);
    void ClearMix() { setMix({}); }
    /// Recomputes every sample of a mix from its sources.
    void remix();
    /// Fits the mix so that the signal within `footprint`, a part of the raw ring, cancels.
    void SuppressSignal(const RingLayout& footprint);

    // Conductivity
    /// The moving average in counts, without null, rotation or scale; nothing while the average is off.
    [[nodiscard]] PreparedWindow conductivityData() { return filterChain.averaged(); }
    /// A steady reading of the middle coil, to calibrate on.
    [[nodiscard]] EcDataPoint conductivityCalDp();

    /// The reading in air. While it is on and locked, it is taken off the samples as they arrive.
    MagConditionalMedian cond_op_point;
    DepthCurve depth;
    /// A mix also uses the secondary's neighbouring slices, from the next `remix` on.
    bool TurboMixing = false;
    double OriginOffsetX = 0; ///< divisions
    double OriginOffsetY = 0;
    /// A stored trace to show behind the signal: pairs of display values. Empty for none.
    std::vector<float> underlay_data;

private:
    PreparedWindow updateRows(const PreparedWindow& slices, double trans_pct) override;
    void mixNewest(int slices, bool turbo);

    Config config;
    RawRing raw;
    std::vector<int> packetoffsets;
    FilterParams filter_settings;
    FilterParams::Band band_in_use;
    const ECChannel* mix_pri = nullptr;
    const ECChannel* mix_sub = nullptr;
    Mix mix;
};
