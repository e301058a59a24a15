/*
 * Keeps what arrives with each slice besides the channels' samples: encoder counts, speed flags,
 * saturation words and rotation triggers. The per-slice arrays are rings that share the layout
 * `held`, so one slot means the same slice in all of them. `init` sizes them, and both live
 * packets and stored recordings enter through `append`. Queries give end offsets, with 0 the
 * newest slice, while trigger marks use the running number `received`, which does not change when
 * old slices drop out.
 */
#include "CoreTarvik/Data/Info/InfoChannel.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "CoreTarvik/Model/TarvoTechnique.h"

namespace {

/// Takes a 32-bit count, low word first, off the front of `words`.
std::int32_t takeCount(std::span<const std::int16_t>& words)
{
    // The low word is made unsigned so that its sign does not fill the high half: words -1 and 0
    // give 65535, not -1.
    const std::int32_t count = words[1] << 16 | static_cast<std::uint16_t>(words[0]);
    words = words.subspan(2);
    return count;
}

std::int32_t presetOf(const WheelEncoderInfo* wheel)
{
    return wheel && wheel->PresetActive() ? wheel->Preset() : 0;
}

} // namespace

// True when the buffers were made anew and emptied. False means that the shape already fits and
// the samples stay, though the word offset and the speed limit have been updated.
bool InfoChannel::init(int firstWord, int bufferSlices, const TarvoTechnique& tech)
{
    const WheelEncoderInfo* axial = probe.EncoderAssembly().AxialEncoder();
    const bool transverse = probe.EncoderAssembly().TransEncoder();
    const bool rotating = tech.Probe() == ProbeType::RotatingScanner;

    packetoffset = firstWord;
    // The limit leaves room for rounding: 100 counts and 30 samples per cm are 3.33 counts a
    // sample, which gives 5.
    if (axial)
        max_counts_per_sample = Base::truncateTo(std::ceil(axial->CountsPerCm() / tech.SamplesPerCm()) + 1);
    if (bufferSlices == BufferSlices() && hasAxialCounts() == (axial != nullptr) &&
        hasTransverseCounts() == transverse && has_rot_trig == rotating)
        return false;

    held.array_size = bufferSlices;
    enc1_counts = std::vector<std::int32_t>(axial ? bufferSlices : 0);
    too_fasts = std::vector<std::uint8_t>(axial ? bufferSlices : 0);
    enc2_counts = std::vector<std::int32_t>(transverse ? bufferSlices : 0);
    sat_shorts = std::vector<SaturationWords>(bufferSlices);
    has_rot_trig = rotating;
    marks.resize(rotating ? bufferSlices : 0);
    clear();
    return true;
}

void InfoChannel::clear()
{
    held.start_loc = held.length = 0;
    received = lastStep = 0;
    in_pulse = false;
    marks.clear();
    // `encoderCountValue` answers for offset 0 even while nothing is held, and the preset is put
    // here for that.
    if (hasAxialCounts())
        enc1_counts.back() = presetOf(probe.EncoderAssembly().AxialEncoder());
    if (hasTransverseCounts())
        enc2_counts.back() = presetOf(probe.EncoderAssembly().TransEncoder());
}

// Cuts the block into slices and drops an incomplete one at the end. Returns the axial travel in
// counts, with steps in either direction added up.
int InfoChannel::grabPacket(std::span<const std::int16_t> block, int shortsPerSlice)
{
    beginPacket();
    std::int64_t travel = 0;
    for (; std::ssize(block) >= shortsPerSlice; block = block.subspan(shortsPerSlice)) {
        auto words = block.subspan(packetoffset, ShortsPerSlice());
        Slice slice;
        if (hasAxialCounts())
            slice.axial = takeCount(words);
        if (hasTransverseCounts())
            slice.transverse = takeCount(words);
        std::copy_n(words.begin(), SatShortsPerSlice, slice.saturation.begin());
        // The word after the saturation words has the trigger level in its lowest bit, and only a
        // rise counts: levels 0, 1, 1, 0, 1 give two triggers. `in_pulse` outlasts the call, so a
        // pulse across two packets counts once.
        const bool high = words[SatShortsPerSlice] & 1;
        slice.trigger = high && !in_pulse;
        in_pulse = high;
        travel += append(slice);
    }
    return Base::saturateTo<int>(travel);
}

std::int64_t InfoChannel::append(const Slice& slice, std::optional<bool> tooFast)
{
    // The slot after the newest slice; once the ring is full this is the oldest one's, which is
    // overwritten.
    const int slot = held.index(held.length);
    if (hasAxialCounts()) {
        const std::int64_t step = received ? std::abs(std::int64_t{slice.axial} - enc1_counts[slotOf(0)]) : 0;
        // Two steps in a row must exceed the limit, so one stray jump raises no flag: with a limit
        // of 5, steps of 2, 9 and 8 flag only the third slice. A caller's `tooFast` overrides
        // this.
        too_fasts[slot] = tooFast.value_or(std::min(step, lastStep) > max_counts_per_sample);
        enc1_counts[slot] = slice.axial;
        lastStep = step;
    }
    if (hasTransverseCounts())
        enc2_counts[slot] = slice.transverse;
    sat_shorts[slot] = slice.saturation;

    if (has_rot_trig) {
        // The number of the slice that a full ring loses to this one.
        marks.expire(received - BufferSlices());
        if (slice.trigger && marks.add(received))
            ++last_packet_new_trigs;
    }
    // Has to be noted before `advance`, since only a ring that was already full loses a slice.
    const bool full = held.length == BufferSlices();
    ++received;
    held.advance(1);
    if (full && hasAxialCounts())
        forgetStepsFromLostSlice();
    return lastStep;
}

// The oldest slice's step began at the slice just lost, and the flag of the one after it also
// rested on that step, so both are cleared.
void InfoChannel::forgetStepsFromLostSlice()
{
    for (int slice = 0; slice < std::min(2, NumSlices()); ++slice)
        too_fasts[held.index(slice)] = 0;
}

int InfoChannel::ShortsPerSlice() const
{
    return EncShortsPerSlice(hasAxialCounts()) + EncShortsPerSlice(hasTransverseCounts()) + SatShortsPerSlice +
           MiscShortsPerSlice;
}

InfoChannel::Slice InfoChannel::sliceAt(int end_offset) const
{
    const int slot = slotOf(end_offset);
    return {.axial = hasAxialCounts() ? enc1_counts[slot] : 0,
            .transverse = hasTransverseCounts() ? enc2_counts[slot] : 0,
            .saturation = sat_shorts[slot],
            .trigger = has_rot_trig && end_offset < NumSlices() && slicesSinceTrigger(end_offset) == 0};
}

// Capped so that a trigger far back, or none, still gives a distance within the buffer.
int InfoChannel::slicesSinceTrigger(int end_offset) const
{
    const std::int64_t slice = numberOf(end_offset);
    return static_cast<int>(std::min<std::int64_t>(slice - marks.triggerUpTo(slice), BufferSlices() - 1));
}

bool InfoChannel::encoderCountingUp(int end_offset1, int end_offset2) const
{
    return encoderCountDelta(end_offset1, end_offset2).value_or(0) > 0;
}

std::optional<std::int64_t> InfoChannel::encoderCountDelta(int end_offset1, int end_offset2) const
{
    const auto from = encoderCountValue(end_offset1);
    const auto to = encoderCountValue(end_offset2);
    if (!from || !to)
        return {};
    // Two 32-bit counts can lie further apart than 32 bits can hold.
    return std::int64_t{*to} - *from;
}

std::optional<int> InfoChannel::encoderCountValue(int end_offset) const
{
    if (!hasAxialCounts() || end_offset < 0 || end_offset >= std::max(1, NumSlices()))
        return {};
    return enc1_counts[slotOf(end_offset)];
}

std::optional<float> InfoChannel::axialDistanceCm(int end_offset1, int end_offset2) const
{
    const auto counts = encoderCountDelta(end_offset1, end_offset2);
    const auto cm = counts ? axialDistanceCm(static_cast<float>(*counts)) : std::nullopt;
    return cm ? std::optional(std::abs(*cm)) : cm;
}

std::optional<float> InfoChannel::axialDistanceCm(float counts) const
{
    const WheelEncoderInfo* wheel = probe.EncoderAssembly().AxialEncoder();
    return wheel ? std::optional(wheel->DistanceCm(counts)) : std::nullopt;
}

float InfoChannel::CalcLocalAverageCountsPerSlice(int midSlot, int win) const
{
    if (!hasAxialCounts() || win < 1 || NumSlices() <= win)
        return 0;
    // Each step needs the slice before it, so the window starts at 1 at the earliest: with 100
    // slices, a window of 10 and the middle at slice 2, it covers 1 to 10. The check above keeps
    // the upper bound at 1 or more.
    const int first = std::clamp(held.wrapped(midSlot - held.start_loc) - win / 2, 1, NumSlices() - win);
    std::int64_t travel = 0;
    for (int slice = first; slice < first + win; ++slice)
        travel += std::abs(std::int64_t{enc1_counts[held.index(slice)]} - enc1_counts[held.index(slice - 1)]);
    return static_cast<float>(travel) / win;
}

RingView<std::uint8_t> InfoChannel::tooFasts() const
{
    return {hasAxialCounts() ? held : RingLayout{}, too_fasts};
}

// Both 0 and 100 can be reached, and wrapping goes on from the far end: 101 becomes 1, 200 becomes
// 100 and -1 becomes 99.
void InfoChannel::incDecTrigOffset(int amt)
{
    const std::int64_t percent = std::int64_t{TrigOffsetPct()} + amt;
    marks.setOffsetPercent(percent > 100 ? (percent - 1) % 100 + 1
                           : percent < 0 ? (percent % 100 + 100) % 100
                                         : percent);
}

InfoChannel::RevolutionNumber InfoChannel::trigsFromEnd(int helical_end_offset) const
{
    if (NumTrigs() < 2)
        return {};
    // Counts the marks after the slice. 0 means that it follows the last mark and `NumTrigs()`
    // that it precedes the first; in both cases no pair of marks encloses it.
    const int number = NumTrigs() - marks.countUpTo(numberOf(helical_end_offset));
    return {number, number > 0 && number < NumTrigs()};
}

// The slices from one mark up to, but not including, the next. With 500 held of 1000 received and
// marks at 700 and 900, the distances are 300 and 100, so the part starts at 200 and has 200
// slices.
std::optional<RingLayout> InfoChannel::getEnclosedTrigSlices(int nth_trig_from_end) const
{
    if (nth_trig_from_end < 0 || nth_trig_from_end >= NumTrigs() - 1)
        return {};
    const int closingMark = NumTrigs() - 1 - nth_trig_from_end;
    const int fromStart = slicesFromMark(closingMark - 1);
    return held.part(NumSlices() - fromStart, fromStart - slicesFromMark(closingMark));
}

// Before the first mark the width runs from the oldest slice held, and after the last one to the
// newest.
int InfoChannel::scanWidth(int end_offset) const
{
    const int passed = marks.countUpTo(numberOf(end_offset));
    return slicesFromMark(passed - 1) - slicesFromMark(passed);
}

// `trans_pct` is a fraction, 0 at the start of a scan and 1 at its end. In a scan of 200 slices,
// 0.25 lies 149 slices before its newest. Scan 0 is the one after the last mark; without marks all
// that is held counts as one scan.
int InfoChannel::helicalEndOffset(int end_scan_offset, double trans_pct) const
{
    const int oldest = std::max(0, NumSlices() - 1);
    if (NumTrigs() == 0)
        return Base::truncateTo(oldest * (1 - trans_pct));
    const int newest = slicesFromMark(NumTrigs() - std::max(0, end_scan_offset));
    return std::min(oldest, newest + std::max(1, Base::truncateTo((1 - trans_pct) * scanWidth(newest))) - 1);
}

int InfoChannel::numTrailingUnTriggeredSlices() const
{
    return has_rot_trig ? scanWidth(0) : 0;
}

// Counts the mark's own slice. An index of -1 stands for the oldest edge and one past the last
// mark for the newest, so callers need no special case at either end.
int InfoChannel::slicesFromMark(int mark) const
{
    if (mark < 0)
        return NumSlices();
    return mark >= NumTrigs() ? 0 : static_cast<int>(received - marks.at(mark));
}
