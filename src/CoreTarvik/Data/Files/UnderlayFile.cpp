/*
 * Packs the channels' reference traces into a small binary file and unpacks them. The file is a
 * fixed head followed by one equally long run of floats per channel, in channel order and without
 * channel numbers. Saving either repacks the traces already held or cuts new ones from the
 * prepared data; reading replaces traces and offsets together, after all the runs it needs have
 * been read.
 */
#include "CoreTarvik/Data/Files/UnderlayFile.h"

#include "Base/Log.h"
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Data/ScanWindow.h"

namespace UnderlayFile {

namespace {

constexpr Base::Logger Log{"ECData"};

// `pairs` is the length of one channel's trace: 100 pairs are 200 floats, or 800 bytes, for each
// channel.
struct Head {
    std::int32_t pairs;
    std::int32_t channels;
    double offsetX;
    double offsetY;
};
static_assert(sizeof(Head) == 24, "It is stored as it lies in memory");

// Takes the channels up to the first without an underlay, because the file could not show a gap:
// if 0, 1 and 3 have one, only 0 and 1 are saved.
std::optional<Base::Bytes> existingUnderlay(const ECData& data)
{
    const auto withoutUnderlay = [](const auto& channel) { return channel->underlay_data.empty(); };
    const std::span channels(data.channels().begin(), std::ranges::find_if(data.channels(), withoutUnderlay));
    if (channels.empty())
        return std::nullopt;

    const std::size_t values = channels.front()->underlay_data.size();
    Base::ByteWriter file;
    file.write(Head{static_cast<std::int32_t>(values / 2), static_cast<std::int32_t>(channels.size()),
                    data.UnderlayOffsetX, data.UnderlayOffsetY});
    for (const auto& channel : channels) {
        // The head has a single length for all channels, so unequal traces cannot be stored.
        if (channel->underlay_data.size() != values)
            return std::nullopt;
        file.append(Base::bytesOf(channel->underlay_data));
    }
    return file.release();
}

std::optional<Base::Bytes> newUnderlay(ECData& data)
{
    // The stretch that the plane shows in review.
    const ScanWindow shown = ScanWindow::around(data.cursor().GetAxialCursorEndOffset(), data.cursor().LissSlices(),
                                                data.AvailableSlices(), false);
    const int slices = shown.length, newest = shown.offset;
    // A single slice makes no line to draw.
    if (slices < 2)
        return std::nullopt;

    Base::ByteWriter file;
    const int channels = data.Technique().NumRawChans();
    file.write(Head{slices, channels, data.geometry().getOriginOffsetX(0), data.geometry().getOriginOffsetY(0)});
    for (int chan = 0; chan < channels; ++chan) {
        const PreparedWindow window = data.prepared(chan);
        // Offsets count from the window's end. With a length of 500, newest 20 and 100 slices, the
        // loop writes 380 to 479; a window under 120 would start before its first slice.
        if (window.length < newest + slices)
            return std::nullopt;
        // An underlay is one trace, so of an array it is the middle coil's.
        for (int slice = window.length - newest - slices; slice < window.length - newest; ++slice)
            file.write(window.at(slice, window.width / 2));
    }
    return file.release();
}

} // namespace

std::optional<Base::Bytes> saveForUnderlay(ECData& data, bool existing)
{
    return existing ? existingUnderlay(data) : newUnderlay(data);
}

bool readUnderlayData(ECData& data, Base::ByteView file)
{
    if (file.empty())
        return false;
    try {
        Base::ByteReader reader(file);
        const auto head = reader.read<Head>();
        if (head.pairs < 0 || !std::isfinite(head.offsetX) || !std::isfinite(head.offsetY))
            throw Base::CorruptData("impossible head");
        // Read whole before any of it is shown: a file cut short shows nothing.
        std::vector<std::vector<float>> underlays;
        // Runs beyond the data set's channels are left unread. If the file has fewer, the
        // remaining channels keep the underlay they had, though the offsets change for all.
        for (int chan = 0; chan < std::min(head.channels, data.NumRawAndMixChans()); ++chan)
            underlays.push_back(reader.readArray<float>(2 * std::int64_t{head.pairs}));
        data.UnderlayOffsetX = head.offsetX;
        data.UnderlayOffsetY = head.offsetY;
        for (std::size_t chan = 0; chan < underlays.size(); ++chan)
            data.channel(static_cast<int>(chan)).underlay_data = std::move(underlays[chan]);
        return true;
    } catch (const Base::CorruptData& error) {
        Log.because(error).error("failed to read underlay_data");
        return false;
    }
}

} // namespace UnderlayFile
