#pragma once

#include "CoreTarvik/Data/Chain/AlignedSignal.h"
#include "CoreTarvik/Model/Probe/EncoderTypes.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"

class ECData;

/// What a data set's axial encoder says and how it is set: positions, the encoder test, speed checks and the slew of an
/// array's coil rows. An answer that needs an encoder is none without one.
class EncoderServices {
public:
    explicit EncoderServices(ECData& data) : data(data) {}

    /// For a new technique: forgets the encoder test, and works out the top speed.
    void restart(int instrument_sample_rate);

    /// The position of a slice that is shown.
    [[nodiscard]] std::optional<float> getEncoderCm(int end_offset) const;

    /// The count at the cursor, or while acquiring at the newest slice that has settled.
    [[nodiscard]] std::optional<int> GetCursorEncoderValue(bool ignore_filter_and_slew_offsets = false,
                                                           bool subtract_start_test_value = false) const;
    /// The same in cm.
    [[nodiscard]] std::optional<float> GetCursorEncoderDistance(bool ignore_filter_and_slew_offsets = false,
                                                                bool subtract_start_test_value = false) const;

    // The encoder test: the counts at both ends of a known length.
    std::optional<int> StartEncoderTestValue;
    std::optional<int> EndEncoderTestValue;
    /// Counts per cm.
    [[nodiscard]] std::optional<float> CalculateEncoderResolutionBasedOnStartAndEnd(float declaredCm) const;
    [[nodiscard]] std::optional<float> CalculateCurrentDistanceCmBasedOnStartAndEnd() const;

    // These change the data set's own probe record.
    void setCountDirection(CountDirection direction);
    void setEncoderResolution(std::optional<float> countsPerCm);
    void setEncoderAssemblyType(EncoderAssemblyType type);
    void updateEncoderAndSlewOffset();

    /// Nothing unless the technique samples by encoder or `force_it` is set.
    [[nodiscard]] static SlewOffset AxialSlewOffset(ChanType chantype, const TarvoTechnique& tech,
                                                    const TarvoProbeInfo& pinfo, bool force_it = false);
    /// The largest slew of any channel.
    [[nodiscard]] int slew_cant_process() const { return largestSlew; }

    /// Empty unless the technique samples by encoder.
    [[nodiscard]] RingView<std::uint8_t> tooFasts() const;
    /// Whether the counts around a slot confirm that samples were missed there.
    [[nodiscard]] bool IsUndersampling(int axloc) const;

    /// The fastest scan that the sample rate supports; 0 when sampling by time.
    float MaxSpeed_CmPerSec = 0;

private:
    [[nodiscard]] std::optional<float> inCm(std::optional<float> counts) const;
    [[nodiscard]] std::optional<float> testedCounts() const;

    ECData& data;
    int largestSlew = 0;
};
