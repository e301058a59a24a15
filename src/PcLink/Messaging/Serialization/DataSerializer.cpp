/*
 * Runs payloads through a serializer and its processors in either direction, and implements the
 * null and explicit serializers. An object is first turned into bytes by the subclass and then
 * passed along the chain; receiving undoes the chain before the subclass reads. Arrays bypass the
 * subclass and, once processors are involved, carry a trailing element count that reverseArray
 * checks. Sender and receiver must therefore agree on whether there are processors.
 */
#include "PcLink/Messaging/Serialization/DataSerializer.h"

#include "PcLink/Messaging/Failures.h"

#include <google/protobuf/message_lite.h>

#include <utility>

namespace PcLink {
namespace {

constexpr auto notAnArray = "Cannot use null serializer for objects that are not arrays of primitives";
// Shifts the signed range onto an unsigned byte: -128 is sent as 0, 0 as 128 and 127 as 255.
constexpr int signedByteBias = 128;

template <class T>
void writeExplicitly(Base::ByteWriter& output, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        output.writeText(value);
    else if constexpr (std::is_same_v<T, bool>)
        output.writeBool(value);
    else if constexpr (std::is_same_v<T, std::int8_t>)
        output.write<std::uint8_t>(value + signedByteBias);
    else
        output.write(value);
}

/// A number whose bytes are missing is no failure: a lone byte reads as all ones, any other as zeros.
template <class T>
void readExplicitly(ByteView input, T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        value = Base::ByteReader(input).readText();
    } else if constexpr (std::is_same_v<T, bool>) {
        value = !input.empty() && input.front() != std::byte();
    } else if constexpr (sizeof(T) == 1) {
        // On empty input an unsigned byte becomes 255, but a signed one 255 - 128 = 127.
        const int byte = input.empty() ? 0xFF : std::to_integer<int>(input.front());
        value = static_cast<T>(std::is_signed_v<T> ? byte - signedByteBias : byte);
    } else {
        // The zeroed array supplies the bytes that short input lacks; bytes beyond the size of T
        // are ignored.
        std::array<std::byte, sizeof(T)> bytes{};
        std::copy_n(input.begin(), std::min(input.size(), bytes.size()), bytes.begin());
        value = std::bit_cast<T>(bytes);
    }
}

} // namespace

StreamSendWrapper DataSerializer::SerialiseDataObject(const Payload& payload, const DataProcessorList& processors,
                                                      const OptionMap& options) const
{
    const Chain chain{processors, options};
    if (const DataObject* object = payload.object())
        return StreamSendWrapper(chain.forward(SerialiseDataObjectInt(*object)));

    const Payload::Array* array = payload.array();
    if (!array)
        throw ArgumentException("There is nothing to serialise.", "objectToSerialise");
    // No count is added here, because the length of the bytes already gives the number of
    // elements.
    if (processors.empty())
        return array->elements;

    Base::ByteWriter output;
    output.append(chain.forward(array->elements.ToArray()));
    // The count goes after the processed bytes and outside them, so the receiver can read it
    // before it reverses anything. Three int32 values add a count of 3, not 12.
    output.write(static_cast<std::uint32_t>(array->elements.Length() / array->elementSize));
    return StreamSendWrapper(output.release());
}

Bytes DataSerializer::Chain::forward(Bytes bytes) const
{
    for (const auto& processor : processors)
        bytes = processor->ForwardProcessDataStream(bytes, options);
    return bytes;
}

Bytes DataSerializer::Chain::reverse(Bytes bytes) const
{
    // The processor that was applied last has to be undone first.
    for (auto processor = processors.rbegin(); processor != processors.rend(); ++processor)
        bytes = (*processor)->ReverseProcessDataStream(bytes, options, sizeLimit);
    return bytes;
}

Bytes DataSerializer::Chain::reverseArray(Bytes bytes, std::size_t elementSize) const
{
    if (processors.empty()) {
        if (bytes.size() % elementSize != 0)
            throw Base::CorruptData("The payload is not a whole number of array elements.");
        return bytes;
    }

    constexpr std::size_t countSize = sizeof(std::uint32_t);
    if (bytes.size() < countSize)
        throw Base::CorruptData("The processed array has no element count.");
    // A count of 3 with int32 elements gives 3 * 4 = 12. This size is held against the limit
    // before any processor runs, and against the real length afterwards.
    const std::uint64_t size = Base::ByteReader(ByteView(bytes).last(countSize)).read<std::uint32_t>() * elementSize;
    if (std::cmp_greater(size, sizeLimit))
        throw Base::CorruptData("The processed array declares a size beyond the receive limit.");
    // The count has to go before the chain is undone: DataPadder, for one, expects its own trailer
    // in the last four bytes.
    bytes.resize(bytes.size() - countSize);
    bytes = reverse(std::move(bytes));
    if (bytes.size() != size)
        throw Base::CorruptData("The processed array does not hold the elements that it declares.");
    return bytes;
}

// The base class handles arrays without this call, so whatever arrives here is an object, which
// this serializer cannot carry.
Bytes NullSerializer::SerialiseDataObjectInt(const DataObject&) const
{
    throw InvalidOperationException(notAnArray);
}

void NullSerializer::DeserialiseDataObjectInt(ByteView, DataSlot) const
{
    throw InvalidOperationException(notAnArray);
}

Bytes ExplicitSerializer::SerialiseDataObjectInt(const DataObject& object) const
{
    Base::ByteWriter output;
    if (const auto* record = std::get_if<const IExplicitlySerialize*>(&object))
        (*record)->Serialize(output);
    else if (const auto* plain = std::get_if<PlainValue>(&object))
        std::visit([&](const auto& value) { writeExplicitly(output, value); }, *plain);
    else
        throw ArgumentException("objectToSerialize must implement IExplicitlySerialize", "objectToSerialize");
    return output.release();
}

void ExplicitSerializer::DeserialiseDataObjectInt(ByteView input, DataSlot result) const
{
    if (auto* record = std::get_if<IExplicitlySerialize*>(&result)) {
        Base::ByteReader reader(input);
        (*record)->Deserialize(reader);
    } else if (auto* plain = std::get_if<PlainValue*>(&result)) {
        // The caller has already chosen which alternative the variant holds, and that choice
        // decides how the bytes are read; they carry no type of their own.
        std::visit([&](auto& value) { readExplicitly(input, value); }, **plain);
    } else {
        throw ArgumentException(
            "Provided type " + std::get<ProtobufMessage*>(result)->GetTypeName() +
                " either does not have a parameterless constructor or does not implement IExplicitlySerialize",
            "resultType");
    }
}

} // namespace PcLink
