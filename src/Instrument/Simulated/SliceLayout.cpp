/*
 * Turns a staged set-up into the list of elements that make up a slice, each with its place in the
 * multiplexer's round. `of` checks the set-up, places the channels one after another, then rejects
 * a layout that outgrows the balance records. `place` appends to `pairs` and notes in `channels`
 * which run a channel owns. The other methods derive indices, word count and rate from these lists
 * and the stored set-up.
 */
#include "Instrument/Simulated/SliceLayout.h"

#include "Instrument/ECInstrument.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace Simulated {

namespace {

using Hardware::ChanType;
using Hardware::DriveMode;
using Hardware::ProbeType;

constexpr int HighestHertz = 20'000'000;
constexpr int LowestRate = 10;
constexpr int HighestRate = 12'500;
constexpr int HighestEncodedRate = 2'500;
constexpr double ShortestDwellSeconds = 20e-6;

ChanType typeOf(const ChannelConfig& channel)
{
    return static_cast<ChanType>(channel.type);
}

Sensing sensingOf(ChanType type, const BasicConfig& basic)
{
    switch (type) {
    case ChanType::ArrayAxial: return Sensing::AxialRow;
    case ChanType::ArrayTransversal: return Sensing::TransverseRow;
    case ChanType::KellAxial: return Sensing::CrossCoil;
    case ChanType::Diff:
    case ChanType::BobbinDiff:
    case ChanType::MultiDriveReflection: return Sensing::Differential;
    default:
        // The reflection probe of a rotating scanner has a split pick-up.
        const bool split = basic.probeType == ProbeType::RotatingScanner && basic.driveMode == DriveMode::Reflection;
        return split ? Sensing::Differential : Sensing::Absolute;
    }
}

int coilsOf(Sensing sensing, const BasicConfig& basic)
{
    if (basic.probeType != ProbeType::SurfaceArray)
        return 1;
    const bool wide = basic.arrayType == Hardware::ArrayType::Flexible64;
    switch (sensing) {
    case Sensing::Absolute: return wide ? 64 : 32;
    case Sensing::Differential: return 31;
    case Sensing::AxialRow: return wide ? 62 : 30;
    // `FlawedPlate` tells transverse rows apart by these counts: 15 lines up with the even axial
    // coils, 14 and 30 with the odd ones. Change both together.
    case Sensing::TransverseRow: return wide ? 30 : basic.driveMode == DriveMode::TightReflection ? 15 : 14;
    case Sensing::CrossCoil: return 2;
    }
    return 1;
}

bool isPossible(const Setup& setup)
{
    const auto inRange = [](const ChannelConfig& channel) {
        return channel.frequency > 0 && channel.frequency <= HighestHertz;
    };
    // Requiring at least one frequency, and no fewer channels than frequencies, means the channel
    // list is never empty, so `place` can divide by its size. Only the rate that the sampling mode
    // uses has to be positive.
    return setup.basic.numFreqs >= 1 && std::ssize(setup.channels) >= setup.basic.numFreqs &&
           std::ranges::all_of(setup.channels, inRange) &&
           (setup.basic.encoderSampling ? setup.basic.samplesPerCm > 0 : setup.basic.sampleRate > 0);
}

} // namespace

std::optional<SliceLayout> SliceLayout::of(const Setup& setup)
{
    if (!isPossible(setup))
        return std::nullopt;

    SliceLayout layout;
    layout.source = setup;
    layout.channels.resize(setup.channels.size());

    // A scanner that drives both ways sends its reflection readings before its absolute ones.
    std::vector<int> order(setup.channels.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so channels on the same side keep their order and a KellTrans channel finds its
    // predecessor there already placed. With MultiDriveAbsolute in channel 0 and
    // MultiDriveReflection in channel 1, the order becomes 1, 0.
    std::stable_partition(order.begin(), order.end(),
                          [&](int chan) { return typeOf(setup.channels[chan]) != ChanType::MultiDriveAbsolute; });
    for (const int chan : order)
        layout.place(chan);

    const bool fits = std::ranges::all_of(layout.pairs, [](const Element& element) {
        return element.timeSlot() < BalanceRegisters::link_MAX_QTY_TIME_SLOT &&
               element.frequencySlot < BalanceRegisters::link_MAX_QTY_FREQ;
    });
    return fits ? std::optional(std::move(layout)) : std::nullopt;
}

void SliceLayout::place(int chan)
{
    const ChannelConfig& channel = source.channels[chan];
    if (typeOf(channel) == ChanType::KellTrans && chan > 0) {
        channels[chan] = channels[chan - 1]; // The same cross coils, read with the opposite sign.
        return;
    }

    Element element{
        .sensing = sensingOf(typeOf(channel), source.basic), .hertz = channel.frequency, .drive = channel.drive};
    element.coilsInRow = coilsOf(element.sensing, source.basic);
    // Integer division cuts the channels into consecutive blocks, one for each frequency: with 4
    // channels and 2 frequencies, channels 0 and 1 get slot 0, channels 2 and 3 get slot 1.
    if (source.basic.probeType == ProbeType::SurfaceArray)
        element.frequencySlot = chan * source.basic.numFreqs / static_cast<int>(source.channels.size());
    // Counting only the elements of the same frequency slot lets each frequency start its own
    // round at position 0.
    element.position = static_cast<int>(std::ranges::count(pairs, element.frequencySlot, &Element::frequencySlot));

    channels[chan] = {static_cast<int>(pairs.size()), element.coilsInRow};
    for (; element.coil < element.coilsInRow; ++element.coil, ++element.position)
        pairs.push_back(element);
}

std::vector<int> SliceLayout::pairsOf(int chan) const
{
    if (chan < 0 || chan >= std::ssize(channels))
        return {};
    std::vector<int> indices(channels[chan].count);
    std::iota(indices.begin(), indices.end(), channels[chan].first);
    return indices;
}

int SliceLayout::wordsPerSlice() const
{
    const int encoders = source.axial.present + source.transverse.present;
    return 2 * (static_cast<int>(pairs.size()) + encoders) + ECInstrument::SaturationWords + FlagWords;
}

int SliceLayout::highestRate() const
{
    // Each time slot lasts a whole period of its carrier. Driven together, two frequencies share their slots.
    std::map<std::pair<int, int>, double> dwells;
    for (const Element& element : pairs) {
        double& dwell = dwells[{source.continuous ? 0 : element.frequencySlot, element.timeSlot()}];
        // The slowest element in a slot sets its dwell. 10 kHz needs 100 µs, while a carrier above
        // 50 kHz has a shorter period than the 20 µs floor and gets the floor.
        dwell = std::max({dwell, ShortestDwellSeconds, 1.0 / element.hertz});
    }
    double round = 0;
    for (const auto& [slot, dwell] : dwells)
        round += dwell;

    const int ceiling = source.basic.encoderSampling ? HighestEncodedRate : HighestRate;
    const bool multiplexed = source.basic.probeType == ProbeType::SurfaceArray || source.basic.numFreqs > 2;
    // For example, 32 absolute coils at a single 100 kHz fill 11 time slots of 20 µs. The round
    // takes 220 µs, which gives 4545 slices per second, or 2500 with encoder sampling.
    return multiplexed ? std::clamp(static_cast<int>(1 / round), LowestRate, ceiling) : ceiling;
}

} // namespace Simulated
