#pragma once

#include "CoreTarvik/Data/Info/RevolutionMarks.h"
#include "CoreTarvik/Data/RingWindow.h"

#include <array>
#include <optional>

class TarvoProbeInfo;
class TarvoTechnique;

/// What each slice carries besides its samples: encoder counts, saturation words and a rotating scanner's trigger.
/// It answers every question about position.
///
/// An *end offset* counts slices back from the newest, which is 0. A *slot* is a slice's place in the rings, and is the
/// same in every channel.
class InfoChannel {
public:
    static constexpr int MiscShortsPerSlice = 2;
    static constexpr int SatShortsPerSlice = 6;
    [[nodiscard]] static constexpr int EncShortsPerSlice(bool enc_active) { return enc_active ? 2 : 0; }

    using SaturationWords = std::array<std::int16_t, SatShortsPerSlice>;

    struct Slice {
        std::int32_t axial = 0;      ///< encoder count
        std::int32_t transverse = 0; ///< encoder count
        SaturationWords saturation{};
        bool trigger = false; ///< a revolution ends here
    };

    /// Distances follow the encoder settings of `probe`, which must outlive the channel.
    explicit InfoChannel(const TarvoProbeInfo& probe) : probe(probe) {}

    /// `packetoffset` is the first information word of a slice. Returns whether the rings were rebuilt, and so emptied.
    bool init(int packetoffset, int bufferSlices, const TarvoTechnique& tech);
    void clear();

    /// Takes the whole slices of an instrument block. Returns the axial encoder's travel in counts.
    int grabPacket(std::span<const std::int16_t> block, int shortsPerSlice);

    /// Intake from a file or a simulation: `beginPacket`, then `append` for each slice, which returns its travel.
    /// Unless told, a slice is too fast when its step and the one before are both implausibly long.
    void beginPacket() { last_packet_new_trigs = 0; }
    std::int64_t append(const Slice& slice, std::optional<bool> tooFast = {});

    [[nodiscard]] int ShortsPerSlice() const;
    [[nodiscard]] int NumSlices() const { return held.length; }
    [[nodiscard]] int BufferSlices() const { return held.array_size; }
    [[nodiscard]] bool hasAxialCounts() const { return !enc1_counts.empty(); }
    [[nodiscard]] bool hasTransverseCounts() const { return !enc2_counts.empty(); }
    [[nodiscard]] bool hasRotationTrigger() const { return has_rot_trig; }
    [[nodiscard]] int fixBufferIndex(int slot) const { return held.wrapped(slot); }

    /// With nothing held, end offset 0 reads the encoders' presets.
    [[nodiscard]] Slice sliceAt(int end_offset) const;
    /// 0 for a slice that carries a trigger.
    [[nodiscard]] int slicesSinceTrigger(int end_offset) const;

    // The axial encoder. All are none, false or 0 without one.

    /// Whether the count at `end_offset2` is above that at `end_offset1`.
    [[nodiscard]] bool encoderCountingUp(int end_offset1, int end_offset2) const;
    /// The count at `end_offset2` less that at `end_offset1`.
    [[nodiscard]] std::optional<std::int64_t> encoderCountDelta(int end_offset1, int end_offset2) const;
    /// None for a slice that is not held: its slot holds an older recording's count, or a slice's that is gone. With
    /// nothing held, end offset 0 reads the preset.
    [[nodiscard]] std::optional<int> encoderCountValue(int end_offset) const;
    [[nodiscard]] std::optional<float> axialDistanceCm(int end_offset1, int end_offset2) const;
    /// Signed.
    [[nodiscard]] std::optional<float> axialDistanceCm(float counts) const;
    /// The mean step of `win` slices around a slot.
    [[nodiscard]] float CalcLocalAverageCountsPerSlice(int midSlot, int win) const;
    [[nodiscard]] int maxCountsPerSample() const { return max_counts_per_sample; }

    /// Not 0 where the probe moved too fast.
    [[nodiscard]] RingView<std::uint8_t> tooFasts() const;
    [[nodiscard]] RingView<SaturationWords> getSaturationShorts() const { return {held, sat_shorts}; }

    // Revolutions. A complete one lies between two offset triggers.

    /// Offset triggers: those held, those since the last clear, and those that the last packet brought.
    [[nodiscard]] int NumTrigs() const { return marks.count(); }
    [[nodiscard]] std::int64_t totalTrigs() const { return marks.total(); }
    [[nodiscard]] int LastPacketNumNewTrigs() const { return last_packet_new_trigs; }

    /// How far before the trigger a scan line starts, 0 to 100 percent of a revolution.
    [[nodiscard]] int TrigOffsetPct() const { return marks.offsetPercent(); }
    void incDecTrigOffset(int amt);

    /// The revolution that holds a slice: 1 is the newest complete one, 0 the one in progress. `valid` when complete.
    struct RevolutionNumber {
        int number = 0;
        bool valid = false;
    };
    [[nodiscard]] RevolutionNumber trigsFromEnd(int helical_end_offset) const;

    /// The slots of a complete revolution; 0 is the newest.
    [[nodiscard]] std::optional<RingLayout> getEnclosedTrigSlices(int nth_trig_from_end) const;

    /// Slices in the revolution, or the part of one, that holds the slice at an end offset.
    [[nodiscard]] int scanWidth(int end_offset) const;

    /// The end offset of a point of a revolution, the one in progress being 0. `trans_pct` 1 is its newest slice.
    [[nodiscard]] int helicalEndOffset(int end_scan_offset, double trans_pct) const;

    /// The slices from the newest offset trigger on.
    [[nodiscard]] int numTrailingUnTriggeredSlices() const;

private:
    [[nodiscard]] int slotOf(int end_offset) const { return held.index(held.length - 1 - end_offset); }
    [[nodiscard]] std::int64_t numberOf(int end_offset) const { return received - 1 - end_offset; }
    /// A full ring has lost its oldest slice. The marks of the two oldest rest on the step out of it, which a file read
    /// back does not hold either: so neither is too fast.
    void forgetStepsFromLostSlice();
    /// The slices from an offset trigger on: all of them for one before the oldest, none for one after the newest.
    [[nodiscard]] int slicesFromMark(int mark) const;

    const TarvoProbeInfo& probe;
    int packetoffset = 0;
    RingLayout held{.width = 1};
    std::int64_t received = 0;

    std::vector<std::int32_t> enc1_counts;
    std::vector<std::int32_t> enc2_counts;
    std::vector<std::uint8_t> too_fasts;
    std::vector<SaturationWords> sat_shorts;
    int max_counts_per_sample = 0;
    std::int64_t lastStep = 0;

    bool has_rot_trig = false;
    bool in_pulse = false;
    RevolutionMarks marks;
    int last_packet_new_trigs = 0;
};
