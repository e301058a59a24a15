/*
 * Makes up one packet of slices per call: first the encoder and trigger slices, then every
 * channel's samples, then the layer channel's share. The dice and the last conductivity reading
 * outlive the call, so a new packet carries on from the one before.
 */
#include "CoreTarvik/Data/Simulation/DataSimulator.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"

namespace {

// Goes a tenth of the way to the target: from 0 towards 100 the readings run 10, 19, 27.
std::int16_t easedTowards(int target, int last)
{
    return Base::roundTo<std::int16_t>(0.1 * target + 0.9 * last);
}

} // namespace

int DataSimulator::simulateData(int newslices, bool no_noise)
{
    if (data.channels().empty() || newslices < 1)
        return 0;
    data.cursor().noteAcquiredCoils();
    const int travel = simulateInfo(newslices);
    for (const auto& channel : data.channels())
        simulateChannel(*channel, newslices, no_noise);
    if (LayerChannel* layers = data.layerChannel())
        layers->incomingData(newslices);
    return travel;
}

int DataSimulator::revolutionSlices(const ECData& data)
{
    const TarvoTechnique& technique = data.Technique();
    if (!data.isRotating() || technique.Rpm() < 1)
        return 0;
    // The product needs 64 bits, since the rate times 60 can overflow an int. At 2000 slices a
    // second and 1000 rpm, a turn is 120 slices.
    return Base::saturateTo<int>(std::int64_t{technique.SampleRate()} * 60 / technique.Rpm());
}

int DataSimulator::simulateInfo(int newslices)
{
    InfoChannel& info = data.InfoChan();
    const int nominal = revolutionSlices(data);
    // The jitter of -5 to 4 slices is drawn once per packet. It can bring a very short turn below
    // 1, and the packet then runs as if nothing turned.
    const int revolution = nominal > 0 ? nominal + dice.next(-5, 5) : 0;
    const auto oneIn = [&](int chances) { return dice.next(0, chances) == 0; };

    std::int64_t travel = 0;
    info.beginPacket();
    for (int count = 0; count < newslices; ++count) {
        // Without revolutions, about one step in a thousand goes one count over the limit and is
        // reported to append as too fast; the others stay one count under it.
        const std::int64_t step =
            revolution >= 1 ? 1 : std::int64_t{info.maxCountsPerSample()} + (oneIn(1000) ? 1 : -1);
        InfoChannel::Slice slice = info.sliceAt(0);
        slice.axial = static_cast<std::int32_t>(slice.axial + step);
        for (std::int16_t& word : slice.saturation)
            word = static_cast<std::int16_t>(oneIn(10'000) ? dice.next(-32768, 32767) : 0);
        slice.trigger = revolution >= 1 && liftoff_level == 0 && info.slicesSinceTrigger(0) + 1 >= revolution;
        info.append(slice, step > info.maxCountsPerSample());
        travel += std::abs(step);
    }
    return info.hasAxialCounts() ? Base::saturateTo<int>(travel) : 0;
}

void DataSimulator::simulateChannel(ECChannel& channel, int newslices, bool no_noise)
{
    if (data.Technique().IsConductivity() || data.context().configuringLiftoff) {
        channel.appendSlices(newslices, [&](std::span<EcDataPoint> slice) {
            last_simulated = {easedTowards(conductivity_data_pt.h, last_simulated.h),
                              easedTowards(conductivity_data_pt.v, last_simulated.v)};
            std::ranges::fill(slice, last_simulated);
        });
    } else if (!data.isRotating() && channel.NumSlices() == data.BufferSlices()) {
        // The empty writer leaves the old samples in place, so that they come round again. This
        // test precedes the one for mixes, so a full mix repeats too.
        channel.appendSlices(newslices, [](std::span<EcDataPoint>) {});
    } else if (channel.IsMix()) {
        channel.followSources(newslices);
    } else {
        SimulatedSignal signal(data, channel, dice, no_noise);
        channel.appendSlices(newslices, [&](std::span<EcDataPoint> slice) { signal.write(slice); });
    }
}
