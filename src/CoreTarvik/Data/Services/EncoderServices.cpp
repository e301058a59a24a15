/*
 * Turns the axial encoder's counts into positions, distances and speed checks, and works out how
 * many slices each channel's coils trail. The setters write to the probe record and then run
 * updateEncoderAndSlewOffset, which gives each channel its slew and keeps the largest. That
 * largest slew is shared state: position queries add it to their end offsets, and the filter lag
 * includes it. Missing encoder values travel as empty optionals through the conversions, so
 * callers must expect none.
 */
#include "CoreTarvik/Data/Services/EncoderServices.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"

namespace {

// The stretch over which IsUndersampling averages, so that one uneven slice does not decide the
// answer.
constexpr int speedWindowSlices = 13;

/// How far a channel's coils trail the array's front row, in cm, in each direction of travel.
struct RowLag {
    float pos = 0;
    float neg = 0;
};

// The lags hold for a wheel that counts forward; AxialSlewOffset swaps them for one in reverse. In
// ReflectionPlus with rows 0.4 cm and cross coils 1.0 cm apart, axial channels get 0.5 and 0.5,
// transversal ones 0.3 and 0.7, and cross coils 0 and 1.0.
RowLag rowLag(DriveMode mode, ChanType type, const TarvoProbeInfo& probe)
{
    const float rows = probe.BraceletSeparationCm();
    const float kell = probe.KellSeparationCm();
    if (mode == DriveMode::Absolute)
        return {0, rows};
    if (mode == DriveMode::Reflection || mode == DriveMode::TightReflection)
        return type == ChanType::ArrayAxial ? RowLag{rows / 2, 0} : RowLag{0, rows / 2};
    if (mode != DriveMode::ReflectionPlus)
        return {};
    switch (type) {
    case ChanType::ArrayAxial: return {kell / 2, kell / 2};
    case ChanType::ArrayTransversal: return {(kell - rows) / 2, (kell + rows) / 2};
    case ChanType::KellAxial:
    case ChanType::KellTrans: return {0, kell};
    default: return {};
    }
}

} // namespace

void EncoderServices::restart(int instrument_sample_rate)
{
    const TarvoTechnique& technique = data.Technique();
    StartEncoderTestValue = EndEncoderTestValue = std::nullopt;
    // Samples per second over samples per cm: 2000 and 20 give 100 cm/s. A rate below 1 counts as
    // unknown and gives 0.
    MaxSpeed_CmPerSec = instrument_sample_rate >= 1 && technique.EncoderSampling()
                            ? instrument_sample_rate / technique.SamplesPerCm()
                            : 0;
}

std::optional<float> EncoderServices::getEncoderCm(int end_offset) const
{
    // Shown slices run behind the raw ones by the largest slew. If that is 6, end offset 0 reads
    // the count six slices before the newest.
    return inCm(data.InfoChan().encoderCountValue(largestSlew + end_offset));
}

std::optional<int> EncoderServices::GetCursorEncoderValue(bool ignore_filter_and_slew_offsets,
                                                          bool subtract_start_test_value) const
{
    // While acquiring, the operator's cursor is ignored and the lag alone picks the slice. In
    // review the cursor counts, and the lag holds no filter delay.
    const int cursor = data.context().acquiring ? 0 : data.cursor().GetAxialCursorEndOffset();
    const int lag = ignore_filter_and_slew_offsets ? 0 : data.filters().CombinedFilterSlewOffset();
    const auto count = data.InfoChan().encoderCountValue(cursor + lag);
    if (!subtract_start_test_value)
        return count;
    if (!count || !StartEncoderTestValue)
        return {};
    // Subtracted in 64 bits, because two counts of opposite sign can differ by more than an int
    // holds; the result is then limited to the range of int.
    return Base::saturateTo<int>(std::int64_t{*count} - *StartEncoderTestValue);
}

std::optional<float> EncoderServices::GetCursorEncoderDistance(bool ignore_filter_and_slew_offsets,
                                                               bool subtract_start_test_value) const
{
    return inCm(GetCursorEncoderValue(ignore_filter_and_slew_offsets, subtract_start_test_value));
}

std::optional<float> EncoderServices::CalculateEncoderResolutionBasedOnStartAndEnd(float declaredCm) const
{
    const auto counts = testedCounts();
    // 5000 counts over a declared 25 cm give 200 per cm. The sign is dropped, so the test may be
    // run in either direction, and a length of 0 gives none rather than a division by zero.
    return counts && declaredCm != 0 ? std::optional(std::abs(*counts / declaredCm)) : std::nullopt;
}

std::optional<float> EncoderServices::CalculateCurrentDistanceCmBasedOnStartAndEnd() const
{
    // Uses the conversion now in force, so it shows how far the present resolution is from the
    // known length.
    const auto cm = inCm(testedCounts());
    return cm ? std::optional(std::abs(*cm)) : cm;
}

void EncoderServices::setCountDirection(CountDirection direction)
{
    data.ProbeInfo().EncoderAssembly().SetCountDirection(direction);
    updateEncoderAndSlewOffset();
}

void EncoderServices::setEncoderResolution(std::optional<float> countsPerCm)
{
    // Without an axial wheel there is nothing to override, but the slews are still worked out
    // again.
    if (WheelEncoderInfo* wheel = data.ProbeInfo().EncoderAssembly().AxialEncoder())
        wheel->setCountsPerCmOverride(countsPerCm);
    updateEncoderAndSlewOffset();
}

void EncoderServices::setEncoderAssemblyType(EncoderAssemblyType type)
{
    data.ProbeInfo().EncoderAssembly().setAssemblyType(type);
    updateEncoderAndSlewOffset();
}

void EncoderServices::updateEncoderAndSlewOffset()
{
    int largest = 0;
    for (const auto& channel : data.channels()) {
        const SlewOffset slew = AxialSlewOffset(channel->Type(), data.Technique(), data.ProbeInfo());
        channel->setSlewOffset(slew);
        largest = std::max(largest, slew.largest());
    }
    // The largest slew enters into all channels' alignment, so when it changes each chain is
    // invalidated, even where the channel's own slew stayed the same. The new value is stored
    // before that happens.
    if (std::exchange(largestSlew, largest) != largest) {
        for (const auto& channel : data.channels())
            channel->chain().invalidateAll();
    }
}

SlewOffset EncoderServices::AxialSlewOffset(ChanType chantype, const TarvoTechnique& tech, const TarvoProbeInfo& pinfo,
                                            bool force_it)
{
    const WheelEncoderInfo* wheel = pinfo.EncoderAssembly().AxialEncoder();
    // Forcing lifts only the condition on sampling; without a wheel the slew stays zero.
    if (!wheel || !(force_it || tech.EncoderSampling()))
        return {};
    const RowLag cm = rowLag(tech.Mode(), chantype, pinfo);
    // At 20 samples per cm, rows 0.4 cm apart in Absolute mode give 0 and 8 slices, or 8 and 0
    // when the wheel counts in reverse.
    SlewOffset slew{Base::roundTo(tech.SamplesPerCm() * cm.pos), Base::roundTo(tech.SamplesPerCm() * cm.neg)};
    if (wheel->CountDirection() == CountDirection::Reverse)
        std::swap(slew.pos, slew.neg);
    return slew;
}

RingView<std::uint8_t> EncoderServices::tooFasts() const
{
    return data.Technique().EncoderSampling() ? data.InfoChan().tooFasts() : RingView<std::uint8_t>{};
}

bool EncoderServices::IsUndersampling(int axloc) const
{
    const WheelEncoderInfo* wheel = data.ProbeInfo().EncoderAssembly().AxialEncoder();
    if (!wheel || !data.Technique().EncoderSampling())
        return false;
    // One count of slack is allowed. With 105 counts and 20 samples per cm, 5.25 is rounded up to
    // 6, so the average must round to 8 or more before samples count as missed.
    const float expected = std::ceil(wheel->CountsPerCm() / data.Technique().SamplesPerCm());
    return Base::roundEven(data.InfoChan().CalcLocalAverageCountsPerSlice(axloc, speedWindowSlices)) > expected + 1;
}

std::optional<float> EncoderServices::inCm(std::optional<float> counts) const
{
    return counts ? data.InfoChan().axialDistanceCm(*counts) : counts;
}

std::optional<float> EncoderServices::testedCounts() const
{
    if (!StartEncoderTestValue || !EndEncoderTestValue)
        return {};
    // Widened before the subtraction, for the same reason as at the cursor. The sign shows the
    // direction of travel, and both callers drop it.
    return static_cast<float>(std::int64_t{*EndEncoderTestValue} - *StartEncoderTestValue);
}
