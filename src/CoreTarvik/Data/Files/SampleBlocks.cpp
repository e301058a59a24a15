/*
 * Stores a stretch of samples as consecutive blocks and puts such blocks back into a data set.
 * Slices run from oldest to newest in every block. Reading is split in two: the constructor walks
 * the file, checks sizes and keeps only views, and `appendTo` later copies from them, so the
 * file's bytes must outlive the object. Mix channels are not stored; they are worked out again
 * from their sources once the raw channels are filled.
 */
#include "CoreTarvik/Data/Files/SampleBlocks.h"

#include "CoreTarvik/Data/ECData.h"

namespace {

using SaturationWords = InfoChannel::SaturationWords;

/// More than any technique of the editors needs, and few enough for a ring's indices.
constexpr std::int64_t MostBufferedPoints = 1 << 28;
// Bounds the copy that masking needs: with 32 coils of 4 bytes it is 128 KiB, however long the
// recording.
constexpr int MaskedSlicesAtOnce = 1024;

static_assert(sizeof(EcDataPoint) == 4, "It is stored as it lies in memory");

// From 0 to 2, which is also how many counts each slice has in the encoder run.
int encodersOf(const TarvoProbeInfo& probe)
{
    return probe.EncoderAssembly().HasEnc1() + probe.EncoderAssembly().HasEnc2();
}

// Mixes count too, since they are buffered like raw channels. Dividing the limit avoids a product
// that could overflow: with 8 coils in all, up to 33,554,432 slices pass.
int checkedBufferSlices(const TarvoTechnique& technique)
{
    const int slices = technique.BufferSlices();
    std::int64_t coils = 0;
    for (int chan = 0; chan < technique.NumRawAndMixChans(); ++chan)
        coils += technique.GetChan(chan)->NumCoils();
    if (slices <= 0 || coils <= 0 || slices > MostBufferedPoints / coils)
        throw Base::CorruptData("impossible buffer size");
    return slices;
}

// The weld case has to come first: in version 2 its 30 coils are stored as 29, while other arrays
// of 30 were stored as 31 before version 4. From version 4 on the numbers agree.
int storedCoilsOf(int coils, int version, const TarvoTechnique& technique)
{
    const bool weld =
        technique.Probe() == ProbeType::SurfaceArray && technique.ArrayAssembly() == ArrayAssembly::OrvilWeld;
    if (version == 2 && weld && (coils == 30 || coils == 14))
        return coils - 1;
    return version < 4 && coils == 30 ? coils + 1 : coils;
}

// End offsets count back from the newest slice, so counting them down writes the oldest first:
// start 2 and count 3 give offsets 4, 3, 2. With two encoders the counts alternate, axial before
// transverse, as `appendInformation` reads them. A run that does not apply is empty and adds no
// bytes.
bool saveInformation(const ECData& data, SampleBlocks::Stretch stretch, const ByteSink& sink)
{
    const InfoChannel& info = data.InfoChan();
    const int encoders = encodersOf(data.ProbeInfo());
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> triggerDistances;
    std::vector<SaturationWords> saturation;
    counts.reserve(encoders * stretch.count);
    saturation.reserve(stretch.count);

    for (int end_offset = stretch.start + stretch.count - 1; end_offset >= stretch.start; --end_offset) {
        const InfoChannel::Slice slice = info.sliceAt(end_offset);
        if (encoders > 0)
            counts.push_back(slice.axial);
        if (encoders > 1)
            counts.push_back(slice.transverse);
        if (info.hasRotationTrigger())
            triggerDistances.push_back(info.slicesSinceTrigger(end_offset));
        saturation.push_back(slice.saturation);
    }
    return sink(Base::bytesOf(counts)) && sink(Base::bytesOf(triggerDistances)) && sink(Base::bytesOf(saturation));
}

bool saveChannel(const RawRing& raw, const RingLayout& run, Base::Section visible, const ByteSink& sink)
{
    bool written = true;
    if (visible.begin == 0 && visible.end == run.width) {
        run.forEachStretch([&](int first, int entries, int) {
            written = written && sink(Base::bytesOf(std::span(raw.points).subspan(first, entries)));
        });
        return written;
    }

    // Starts as zeros, and each batch overwrites the same visible positions, so the masked ones
    // stay zero when the buffer is reused. 2500 slices go out as 1024, 1024 and 452.
    std::vector<EcDataPoint> masked;
    for (int done = 0; written && done < run.length; done += MaskedSlicesAtOnce) {
        const int slices = std::min(MaskedSlicesAtOnce, run.length - done);
        masked.resize(slices * run.width);
        for (int slice = 0; slice < slices; ++slice)
            std::copy_n(raw.points.begin() + run.index(done + slice) + visible.begin, visible.end - visible.begin,
                        masked.begin() + slice * run.width + visible.begin);
        written = sink(Base::bytesOf(masked));
    }
    return written;
}

} // namespace

bool SampleBlocks::saveRawTo(const ECData& data, Stretch stretch, const ByteSink& sink)
{
    // Turns the distance from the newest slice into one from the oldest: of 1000 slices, start 100
    // and count 300 give 600, so slices 600 to 899. A negative result means that the stretch
    // reaches back further than the data.
    const int first = data.NumSlices() - stretch.start - stretch.count;
    if (stretch.start < 0 || stretch.count < 0 || first < 0)
        return false;
    if (!sink(Base::bytesOf(std::array<std::int32_t, 1>{stretch.count})) || !saveInformation(data, stretch, sink))
        return false;

    return std::ranges::all_of(data.channels(), [&](const auto& channel) {
        const RawRing& raw = channel->Raw();
        return channel->IsMix() || saveChannel(raw, raw.held.part(first, stretch.count),
                                               data.cursor().visibleCoils().of(channel->NumCoils()), sink);
    });
}

// The blocks have no lengths of their own, so each size follows from the slice count, version,
// technique and probe, and the order of the `take` calls is the file's layout. Products are formed
// in 64 bits to keep a large count from overflowing.
SampleBlocks::SampleBlocks(Base::ByteReader& reader, int version, const TarvoTechnique& technique,
                           const TarvoProbeInfo& probe)
    : version(version), slices(reader.read<std::int32_t>()), encoders(encodersOf(probe))
{
    if (slices < 0 || slices > checkedBufferSlices(technique))
        throw Base::CorruptData("impossible slice count");

    encoderRun = reader.take(std::int64_t{slices} * encoders, sizeof(std::int32_t));
    if (technique.Probe() == ProbeType::RotatingScanner)
        triggerRun = reader.take(slices, version > 1 ? sizeof(std::int32_t) : sizeof(std::uint16_t));
    // Without a rotating scanner the run is empty and nothing is checked. `appendInformation` only
    // compares distances with 0, so a negative one has to be caught here.
    for (Base::ByteReader run(triggerRun); !run.atEnd();)
        if (readTriggerDistance(run) < 0)
            throw Base::CorruptData("negative distance from a trigger");
    saturationRun = reader.take(slices, sizeof(SaturationWords));

    for (int chan = 0; chan < technique.NumRawChans(); ++chan) {
        const int stored = storedCoilsOf(technique.GetChan(chan)->NumCoils(), version, technique);
        channels.push_back({reader.take(std::int64_t{slices} * stored, sizeof(EcDataPoint)), stored});
    }
}

std::int32_t SampleBlocks::readTriggerDistance(Base::ByteReader& run) const
{
    return version > 1 ? run.read<std::int32_t>() : run.read<std::uint16_t>();
}

void SampleBlocks::appendTo(ECData& data) const
{
    appendInformation(data);
    for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan) {
        ECChannel& channel = data.channel(chan);
        // Raw channels come first, so by the time a mix is reached its sources already hold the
        // new slices.
        if (chan >= std::ssize(channels)) {
            channel.followSources(slices);
            if (channel.TurboMixing)
                channel.remix();
            continue;
        }
        const auto stored = static_cast<std::size_t>(channels[chan].storedCoils);
        const std::byte* next = channels[chan].points.data();
        channel.appendSlices(slices, [&](std::span<EcDataPoint> slice) {
            // Clears the last coil in case the file has one fewer: 29 stored for 30 leaves coil 29
            // at zero. With 31 stored, 30 are copied, and stepping by the stored number skips the
            // extra one.
            slice.back() = {};
            std::memcpy(slice.data(), next, std::min(stored, slice.size()) * sizeof(EcDataPoint));
            next += stored * sizeof(EcDataPoint);
        });
    }
    if (LayerChannel* layers = data.layerChannel())
        layers->incomingData(slices);
}

void SampleBlocks::appendInformation(ECData& data) const
{
    Base::ByteReader counts(encoderRun);
    Base::ByteReader triggers(triggerRun);
    Base::ByteReader saturation(saturationRun);
    // Before version 5 the encoders counted the other way.
    const auto readCount = [&] {
        // Read as unsigned because negation then wraps instead of overflowing: 5 becomes -5, and
        // the lowest count stays itself.
        const auto bits = counts.read<std::uint32_t>();
        return static_cast<std::int32_t>(version < 5 ? 0 - bits : bits);
    };

    data.InfoChan().beginPacket();
    for (int i = 0; i < slices; ++i) {
        InfoChannel::Slice slice;
        slice.axial = encoders > 0 ? readCount() : 0;
        slice.transverse = encoders > 1 ? readCount() : 0;
        // Only distance 0 marks a trigger. A stretch that starts within a revolution begins with,
        // say, 7, and has no trigger until the next 0.
        slice.trigger = !triggers.atEnd() && readTriggerDistance(triggers) == 0;
        slice.saturation = saturation.read<SaturationWords>();
        data.InfoChan().append(slice);
    }
}
