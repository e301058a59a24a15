/*
 * Encodes and parses Protocol Buffers payloads. A message encodes itself; a plain value has no
 * message class, so it is put into an UnknownFieldSet as field 1 and taken out of one again. The
 * type that the variant holds selects the wire type on both sides, and a refusal by the library
 * becomes CorruptData.
 */
#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Serialization/DataSerializer.h"

#include <google/protobuf/message_lite.h>
#include <google/protobuf/unknown_field_set.h>

namespace PcLink {
namespace {

using Field = google::protobuf::UnknownField;
using Fields = google::protobuf::UnknownFieldSet;

constexpr int valueField = 1;
constexpr auto noContract = "A self-writing record has no Protocol Buffers contract.";

// Sending uses this too, so a message that cannot be encoded is also reported as CorruptData.
void require(bool wellFormed)
{
    if (!wellFormed)
        throw Base::CorruptData("The payload is not the Protocol Buffers message that was expected.");
}

// Integers, bool and char16_t become varints without zigzag: an int32 of 5 is sent as the bytes 08
// 05, while -1 is sign-extended to 64 bits and takes ten bytes after the tag.
template <class T>
void writeField(Fields& fields, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        fields.AddLengthDelimited(valueField, value);
    else if constexpr (std::is_same_v<T, float>)
        fields.AddFixed32(valueField, std::bit_cast<std::uint32_t>(value));
    else if constexpr (std::is_same_v<T, double>)
        fields.AddFixed64(valueField, std::bit_cast<std::uint64_t>(value));
    else
        fields.AddVarint(valueField, static_cast<std::uint64_t>(value));
}

template <class T>
void readField(const Field& field, T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        require(field.type() == Field::TYPE_LENGTH_DELIMITED);
        value = field.length_delimited();
    } else if constexpr (std::is_same_v<T, float>) {
        require(field.type() == Field::TYPE_FIXED32);
        value = std::bit_cast<float>(field.fixed32());
    } else if constexpr (std::is_same_v<T, double>) {
        require(field.type() == Field::TYPE_FIXED64);
        value = std::bit_cast<double>(field.fixed64());
    } else {
        require(field.type() == Field::TYPE_VARINT);
        // For integers the cast keeps the low bits, so a sign-extended -1 is -1 again in an int32;
        // for bool, a nonzero number is true.
        value = static_cast<T>(field.varint());
    }
}

} // namespace

Bytes ProtobufSerializer::SerialiseDataObjectInt(const DataObject& object) const
{
    std::string encoded;
    if (const auto* message = std::get_if<const ProtobufMessage*>(&object)) {
        require((*message)->SerializeToString(&encoded));
    } else if (const auto* plain = std::get_if<PlainValue>(&object)) {
        Fields fields;
        std::visit([&](const auto& value) { writeField(fields, value); }, *plain);
        require(fields.SerializeToString(&encoded));
    } else {
        throw InvalidOperationException(noContract);
    }
    const ByteView bytes = Base::bytesOf(encoded);
    return {bytes.begin(), bytes.end()};
}

void ProtobufSerializer::DeserialiseDataObjectInt(ByteView input, DataSlot result) const
{
    // The library takes the size as an int, so larger input is refused before the cast could
    // change its value.
    require(std::in_range<int>(input.size()));
    const int size = static_cast<int>(input.size());
    if (auto* message = std::get_if<ProtobufMessage*>(&result)) {
        require((*message)->ParseFromArray(input.data(), size));
    } else if (auto* plain = std::get_if<PlainValue*>(&result)) {
        Fields fields;
        require(fields.ParseFromArray(input.data(), size));
        // Other fields are skipped, and the last field 1 wins. If there is none, as with empty
        // input, the value stays as the caller set it, which for DeserialiseDataObject means zero
        // or an empty string.
        for (int i = 0; i < fields.field_count(); ++i) {
            if (fields.field(i).number() == valueField)
                std::visit([&](auto& value) { readField(fields.field(i), value); }, **plain);
        }
    } else {
        throw InvalidOperationException(noContract);
    }
}

} // namespace PcLink
