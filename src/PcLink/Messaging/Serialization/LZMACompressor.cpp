/*
 * Compresses and expands payloads with liblzma's raw LZMA1 coder behind a 13-byte header: one byte
 * of properties, four for the dictionary size and eight for the uncompressed length. Both
 * directions prepare the settings and then share one loop that pumps the data through. As the
 * encoder writes no end marker, the length in the header tells the decoder where to stop.
 */
#include "PcLink/Messaging/Serialization/DataProcessors.h"

#include <lzma.h>

#include <algorithm>

namespace PcLink {
namespace {

constexpr std::uint32_t dictionary = 1 << 23;
constexpr std::size_t propertiesSize = 5;

lzma_options_lzma encoderSettings()
{
    lzma_options_lzma settings{};
    settings.dict_size = dictionary;
    settings.pb = 2;
    settings.lc = 3;
    settings.lp = 0;
    settings.mode = LZMA_MODE_NORMAL;
    settings.nice_len = 128;
    settings.mf = LZMA_MF_BT4;
    return settings;
}

/// Runs the raw coder that `start` sets up over the whole input. The output grows only as bytes are really produced.
void code(decltype(lzma_raw_encoder)& start, lzma_options_lzma settings, ByteView input, Base::ByteWriter& output)
{
    const std::array<lzma_filter, 2> filters{{{LZMA_FILTER_LZMA1EXT, &settings}, {LZMA_VLI_UNKNOWN, nullptr}}};
    lzma_stream stream = LZMA_STREAM_INIT;
    const std::unique_ptr<lzma_stream, decltype(&lzma_end)> release(&stream, lzma_end);
    lzma_ret result = start(&stream, filters.data());

    stream.next_in = reinterpret_cast<const std::uint8_t*>(input.data());
    stream.avail_in = input.size();
    std::array<std::uint8_t, 16384> piece;
    // The whole input is supplied at once, hence LZMA_FINISH from the first call. Truncated input
    // ends the loop too, as liblzma reports LZMA_BUF_ERROR when repeated calls make no progress.
    while (result == LZMA_OK) {
        stream.next_out = piece.data();
        stream.avail_out = piece.size();
        result = lzma_code(&stream, LZMA_FINISH);
        output.append(Base::bytesOf(piece).first(piece.size() - stream.avail_out));
    }
    // A failed start skips the loop and lands here as well, for instance when the properties hold
    // values that liblzma does not support.
    if (result != LZMA_STREAM_END)
        throw Base::CorruptData("Data Error");
}

} // namespace

Bytes LZMACompressor::ForwardProcessDataStream(ByteView input, const OptionMap&) const
{
    const lzma_options_lzma settings = encoderSettings();
    Base::ByteWriter output;
    // With pb 2, lp 0 and lc 3 this is (2 * 5 + 0) * 9 + 3 = 93.
    output.write<std::uint8_t>((settings.pb * 5 + settings.lp) * 9 + settings.lc);
    output.write<std::uint32_t>(settings.dict_size);
    output.write<std::int64_t>(std::ssize(input));
    code(lzma_raw_encoder, settings, input, output);
    return output.release();
}

Bytes LZMACompressor::ReverseProcessDataStream(ByteView input, const OptionMap&, std::int64_t sizeLimit) const
{
    if (input.size() < propertiesSize)
        throw Base::CorruptData("input .lzma is too short");
    if (input.size() < propertiesSize + sizeof(std::int64_t))
        throw Base::CorruptData("Can't Read 1");

    Base::ByteReader reader(input);
    const auto properties = reader.read<std::uint8_t>();
    const std::int64_t window = reader.read<std::uint32_t>();
    const auto length = reader.read<std::int64_t>();
    // The encoder states its full 8 MiB dictionary even for tiny payloads, so a smaller limit must
    // not refuse that much.
    if (length < 0 || length > sizeLimit || window > std::max<std::int64_t>(sizeLimit, dictionary))
        throw Base::CorruptData("The compressed payload declares a size beyond the receive limit.");

    lzma_options_lzma settings{};
    // Undoes the packing: 93 % 9 = 3, 93 / 9 % 5 = 0 and 93 / 45 = 2.
    settings.lc = properties % 9;
    settings.lp = properties / 9 % 5;
    settings.pb = properties / 45;
    // No match reaches back further than the output is long, so a 100-byte payload gets the
    // library's minimum dictionary instead of the stated 8 MiB.
    settings.dict_size =
        static_cast<std::uint32_t>(std::max<std::int64_t>(std::min(window, length), LZMA_DICT_SIZE_MIN));
    // A stream that does carry an end marker is accepted as well.
    settings.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(settings, length);

    Base::ByteWriter output;
    code(lzma_raw_decoder, settings, input.last(reader.remaining()), output);
    return output.release();
}

} // namespace PcLink
