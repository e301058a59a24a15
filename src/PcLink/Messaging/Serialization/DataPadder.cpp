/*
 * Pads a payload towards a size given in the options and ends it with an int32 that counts both
 * the filler and itself. The forward pass takes the size, the kind of filler and the strictness
 * from the three option strings that AddPaddingOptions writes. The reverse pass needs none of
 * them, as the trailer alone tells it where the payload ends.
 */
#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Serialization/DataProcessors.h"
#include "PcLink/Messaging/Tools/Text.h"

#include <openssl/rand.h>

#include <strings.h>

namespace PcLink {
namespace {

constexpr auto paddedSizeOptionName = "DataPadder_PADDEDSIZE";
constexpr auto padTypeOptionName = "DataPadder_PADTYPE";
constexpr auto padExceptionOptionName = "DataPadder_PADEXCEPTION";
constexpr std::int32_t trailerSize = sizeof(std::int32_t);

struct Padding {
    std::int64_t paddedSize;
    bool random;
    bool mustFit;
};

// The keys are checked first, so the at() calls below cannot fail. The kind is matched exactly
// while the flag ignores case: "true" passes, "zero" does not.
Padding paddingOf(const OptionMap& options)
{
    for (const char* key : {paddedSizeOptionName, padTypeOptionName, padExceptionOptionName}) {
        if (!options.contains(key))
            throw ArgumentException("Options dictionary did not contain the necessary padding options", "options");
    }
    const auto size = parseInt32(options.at(paddedSizeOptionName));
    const std::string& type = options.at(padTypeOptionName);
    const auto flagIs = [&](const char* text) {
        return ::strcasecmp(options.at(padExceptionOptionName).c_str(), text) == 0;
    };
    if (!size || (type != "Zero" && type != "Random") || (!flagIs("True") && !flagIs("False")))
        throw ArgumentException("Options dictionary contained invalid options for DataPadder", "options");
    return {*size, type == "Random", flagIs("True")};
}

} // namespace

void DataPadder::AddPaddingOptions(OptionMap& options, std::int32_t paddedSize, DataPaddingType paddingType,
                                   bool throwExceptionOnNotEnoughPadding)
{
    options[paddedSizeOptionName] = std::to_string(paddedSize);
    options[padTypeOptionName] = paddingType == DataPaddingType::Random ? "Random" : "Zero";
    options[padExceptionOptionName] = throwExceptionOnNotEnoughPadding ? "True" : "False";
}

Bytes DataPadder::ForwardProcessDataStream(ByteView input, const OptionMap& options) const
{
    const Padding padding = paddingOf(options);
    // With a padded size of 16 and 5 input bytes, room is 16 - 4 - 5 = 7; the trailer then holds
    // 11 and the output has 16 bytes.
    const std::int64_t room = padding.paddedSize - trailerSize - std::ssize(input);
    if (padding.mustFit && room < 0)
        throw ArgumentException(
            "Options dictionary contained invalid options for DataPadder. Not enough data padding was allowed",
            "options");

    // A payload that is too long, when that is allowed, gets no filler but still its trailer, so
    // the output exceeds the padded size.
    const auto count = static_cast<std::int32_t>(std::max<std::int64_t>(room, 0));
    Bytes filler(count);
    if (padding.random && count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(filler.data()), count) != 1)
        throw std::runtime_error("The system has no random bytes to give.");

    Base::ByteWriter output;
    output.append(input);
    output.append(filler);
    output.write<std::int32_t>(count + trailerSize);
    return output.release();
}

Bytes DataPadder::ReverseProcessDataStream(ByteView input, const OptionMap&, std::int64_t) const
{
    // Input too short for a trailer yields 0, which the next check refuses along with counts below
    // 4 or beyond the input.
    const auto strip =
        std::ssize(input) < trailerSize ? 0 : Base::ByteReader(input.last(trailerSize)).read<std::int32_t>();
    if (strip < trailerSize || strip > std::ssize(input))
        throw Base::CorruptData("The padding does not fit its payload.");
    return {input.begin(), input.end() - strip};
}

} // namespace PcLink
