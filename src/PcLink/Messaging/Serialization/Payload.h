#pragma once

#include "PcLink/Messaging/Serialization/Streams.h"

#include <variant>

namespace google::protobuf {
class MessageLite;
}

namespace PcLink {

/// A record that writes and reads its own bytes.
class IExplicitlySerialize {
public:
    virtual ~IExplicitlySerialize() = default;
    virtual void Serialize(Base::ByteWriter& output) const = 0;
    virtual void Deserialize(Base::ByteReader& input) = 0;
};

using ProtobufMessage = google::protobuf::MessageLite;
using PlainValue = std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                                std::uint32_t, std::int64_t, std::uint64_t, char16_t, float, double, std::string>;

/// What a serializer writes, and where it puts what it reads.
using DataObject = std::variant<PlainValue, const ProtobufMessage*, const IExplicitlySerialize*>;
using DataSlot = std::variant<PlainValue*, ProtobufMessage*, IExplicitlySerialize*>;

/// Arrays of these travel as they lie in memory, whatever the serializer.
template <class T>
concept ArrayElement = std::is_same_v<T, std::byte> ||(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);

template <class T>
concept NumberArray = ArrayElement<typename T::value_type> && std::is_same_v<T, std::vector<typename T::value_type>>;

/// Received bytes that a handler can keep without copying them.
using SharedBytes = std::shared_ptr<const Bytes>;

/// Anything that can be sent, or nothing. Messages, records and arrays are read where they lie, so an array must
/// outlive a `Packet` made from it unless it is moved in as `Bytes`.
class Payload {
public:
    struct Array {
        StreamSendWrapper elements;
        std::size_t elementSize = 1;
    };

    Payload() = default;
    Payload(const ProtobufMessage& message) : content(DataObject(&message)) {}
    Payload(const IExplicitlySerialize& record) : content(DataObject(&record)) {}
    Payload(std::string text) : content(DataObject(PlainValue(std::move(text)))) {}
    Payload(const char* text) : Payload(std::string(text)) {}
    Payload(StreamSendWrapper slice) : content(Array{std::move(slice)}) {}
    Payload(Bytes&& bytes) : Payload(StreamSendWrapper(std::move(bytes))) {}

    template <class Number>
    requires std::is_arithmetic_v<Number> Payload(Number value)
        : content(DataObject(PlainValue(std::in_place_type<Number>, value)))
    {
    }

    template <ArrayElement T>
    Payload(const std::vector<T>& array)
        : content(Array{StreamSendWrapper(StreamTools::ThreadSafeStream::Borrowing(Base::bytesOf(array))), sizeof(T)})
    {
    }

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(content); }
    [[nodiscard]] const Array* array() const { return std::get_if<Array>(&content); }
    [[nodiscard]] const DataObject* object() const { return std::get_if<DataObject>(&content); }

private:
    std::variant<std::monostate, Array, DataObject> content;
};

} // namespace PcLink
