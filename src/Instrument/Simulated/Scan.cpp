/*
 * Produces the slices of raw words that a probe delivers as time passes. `advance` works out how
 * many slices fall due, and for each one writes the current pose's readings and then moves the
 * probe a step. The readings come from the specimen through the front end, unless a held value
 * replaces them. Pose, owed slices and the last revolution belong together and are reset by
 * `rewind`, while the encoder count and the distance run on.
 */
#include "Instrument/Simulated/Scan.h"

#include "Base/Rounding.h"
#include "Instrument/ECInstrument.h"

namespace Simulated {

namespace {

/// Keeps sums of binary fractions from falling just short of a whole slice or revolution.
constexpr double Slack = 1e-6;

/// Low word first. Gives the words after them.
std::span<std::int16_t> writeCount(std::span<std::int16_t> words, double count)
{
    // Rounding to 64 bits first lets the cast wrap, so a negative count keeps its two's complement
    // form: -1 fills both words with ones, and 65537 gives 1 and 1.
    const auto bits = static_cast<std::uint32_t>(Base::roundTo<std::int64_t>(count));
    words[0] = static_cast<std::int16_t>(bits);
    words[1] = static_cast<std::int16_t>(bits >> 16);
    return words.subspan(2);
}

} // namespace

Scan::Scan(SliceLayout layout, int sampleRate, std::unique_ptr<Specimen> specimen, FrontEnd& frontEnd)
    : words(std::move(layout)), rate(sampleRate), specimen(std::move(specimen)), frontEnd(frontEnd),
      responses(words.elements().size())
{
    presetEncoders();
}

int Scan::rpm() const
{
    const BasicConfig& basic = words.setup().basic;
    return basic.probeType == Hardware::ProbeType::RotatingScanner ? basic.rpm : 0;
}

// A revolution of -1 matches no real one, so a rotating scanner's first slice after this carries
// the index mark.
void Scan::rewind()
{
    pose = {};
    slicesOwed = 0;
    revolution = -1;
}

void Scan::presetEncoders()
{
    if (const EncoderConfig& axial = words.setup().axial; axial.presetActive)
        axialCount = axial.preset;
}

// The registers are only returned. The caller has to configure the front end with them before they
// show in the slices.
BalanceRegisters Scan::balance()
{
    rewind();
    specimen->respond(pose, responses);
    return frontEnd.balanceFor(responses);
}

// Only the inspector's own pace is held to 80 % of what the hardware keeps up: at 1000 slices/s
// and 50 samples per cm it stops at 16 cm/s. A chosen speed may go beyond that, and a negative one
// counts as standstill.
double Scan::speed() const
{
    if (chosenSpeed)
        return std::max(0.0, *chosenSpeed);
    const BasicConfig& basic = words.setup().basic;
    return basic.encoderSampling ? std::min(specimen->pace(), 0.8 * rate / basic.samplesPerCm) : specimen->pace();
}

void Scan::advance(std::chrono::duration<double> time, std::vector<std::int16_t>& block)
{
    const Setup& setup = words.setup();
    const double cmPerSecond = speed();
    // A probe that outruns the hardware gets fewer slices than its distance asks for.
    const double slicesPerSecond =
        setup.basic.encoderSampling ? std::min<double>(rate, cmPerSecond * setup.basic.samplesPerCm) : rate;
    // The noise test asks for no motor speed: then the probe lies still, whatever its kind.
    const bool still = setup.basic.rpm == 0 && !setup.basic.isoOverride && !setup.basic.encoderSampling;

    // At 100 slices/s, 12.5 ms make 1.25 slices: one is written and 0.25 stays owed for the next
    // call.
    slicesOwed += time.count() * slicesPerSecond;
    const auto slices = Base::truncateTo<std::size_t>(slicesOwed + Slack);
    slicesOwed -= static_cast<double>(slices);

    const auto width = static_cast<std::size_t>(words.wordsPerSlice());
    std::size_t next = block.size();
    for (block.resize(next + slices * width); next < block.size(); next += width) {
        // Written before the move, so the first slice after a rewind shows the rest pose.
        writeSlice(std::span(block).subspan(next, width));
        if (still)
            continue;
        // The division is reached only when a slice is due, which a speed of 0 under encoder
        // sampling never brings about. At 30 cm/s, 50 samples per cm and a rate of 1000, the step
        // grows from 0.02 to 0.03 cm.
        const double step = cmPerSecond / slicesPerSecond;
        const double moved = specimen->positionCm(pose.travelCm + step) - specimen->positionCm(pose.travelCm);
        axialCount += moved * wheelCountsPerCm.value_or(setup.axial.countsPerCm);
        distance += step;
        pose = {pose.seconds + 1 / slicesPerSecond, pose.travelCm + step};
    }
}

// The order is fixed: a pair per element, the axial and transverse counts where present, the
// saturation words, then the index mark. It has to add up to the layout's `wordsPerSlice`, by
// which `advance` cuts the block.
void Scan::writeSlice(std::span<std::int16_t> slice)
{
    const Setup& setup = words.setup();
    const auto pairs = slice.first(2 * responses.size());
    auto rest = slice.subspan(pairs.size());
    if (setup.axial.present)
        rest = writeCount(rest, axialCount);
    if (setup.transverse.present)
        rest = writeCount(rest, setup.transverse.preset);

    const auto saturation = rest.first(ECInstrument::SaturationWords);
    if (held) {
        writeHeld(pairs, saturation);
    } else {
        specimen->respond(pose, responses);
        frontEnd.convert(responses, pairs, saturation);
    }
    rest[ECInstrument::SaturationWords] = passesIndexMark();
}

void Scan::writeHeld(std::span<std::int16_t> pairs, std::span<std::int16_t> saturation) const
{
    const auto h = Base::roundTo<std::int16_t>(held->real());
    const auto v = Base::roundTo<std::int16_t>(held->imag());
    const bool clips = std::max(std::abs(h), std::abs(v)) >= std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < responses.size(); ++i) {
        pairs[2 * i] = h;
        pairs[2 * i + 1] = v;
        if (clips)
            markSaturated(words.elements()[i], saturation);
    }
}

// Call it once per slice, since it records the revolution it has seen. At 1500 rpm the mark comes
// again after 0.04 s, when the product reaches 1.
bool Scan::passesIndexMark()
{
    if (rpm() <= 0)
        return false;
    const auto now = Base::truncateTo<std::int64_t>(pose.seconds * rpm() / 60 + Slack);
    return std::exchange(revolution, now) != now;
}

} // namespace Simulated
