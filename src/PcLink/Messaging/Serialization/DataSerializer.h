#pragma once

#include "PcLink/Messaging/Serialization/DataProcessors.h"
#include "PcLink/Messaging/Serialization/Payload.h"

namespace PcLink {

inline constexpr std::int64_t defaultReceiveLimit = 256 << 20;

/// Turns a payload into bytes and back, through a chain of processors. It keeps no state, so every thread shares one.
class DataSerializer {
public:
    virtual ~DataSerializer() = default;

    /// The top byte of the header's `SerializerProcessors` word.
    [[nodiscard]] virtual std::uint8_t Identifier() const = 0;

    /// Without processors, an array or a stream slice is not copied.
    [[nodiscard]] StreamSendWrapper SerialiseDataObject(const Payload& payload,
                                                        const DataProcessorList& processors = {},
                                                        const OptionMap& options = {}) const;

    /// `T` is a Protocol Buffers message, an `IExplicitlySerialize`, one of `PlainValue`, a `NumberArray` or
    /// `SharedBytes`. No size that the bytes declare is believed beyond `sizeLimit`.
    template <class T>
    [[nodiscard]] T DeserialiseDataObject(Bytes received, const DataProcessorList& processors = {},
                                          const OptionMap& options = {},
                                          std::int64_t sizeLimit = defaultReceiveLimit) const
    {
        static_assert(
            !std::is_same_v<T, StreamSendWrapper>,
            "The link should not be expecting an incoming type of StreamSendWrapper. Any data sent using a StreamSendWrapper should be handled on receive as byte[].");
        const Chain chain{processors, options, sizeLimit};
        if constexpr (std::is_same_v<T, SharedBytes>) {
            return std::make_shared<const Bytes>(chain.reverseArray(std::move(received), 1));
        } else if constexpr (std::is_same_v<T, Bytes>) {
            return chain.reverseArray(std::move(received), 1);
        } else if constexpr (NumberArray<T>) {
            using Element = typename T::value_type;
            const Bytes elements = chain.reverseArray(std::move(received), sizeof(Element));
            return Base::ByteReader(elements).readArray<Element>(elements.size() / sizeof(Element));
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            PlainValue value(std::in_place_type<T>);
            DeserialiseDataObjectInt(chain.reverse(std::move(received)), &value);
            return std::get<T>(std::move(value));
        } else {
            T object;
            DeserialiseDataObjectInt(chain.reverse(std::move(received)), &object);
            return object;
        }
    }

protected:
    [[nodiscard]] virtual Bytes SerialiseDataObjectInt(const DataObject& object) const = 0;
    virtual void DeserialiseDataObjectInt(ByteView input, DataSlot result) const = 0;

private:
    struct Chain {
        const DataProcessorList& processors;
        const OptionMap& options;
        std::int64_t sizeLimit = 0;

        [[nodiscard]] Bytes forward(Bytes bytes) const;
        [[nodiscard]] Bytes reverse(Bytes bytes) const;
        /// A whole number of elements.
        [[nodiscard]] Bytes reverseArray(Bytes bytes, std::size_t elementSize) const;
    };
};

/// Carries nothing but arrays and stream slices.
class NullSerializer final : public DataSerializer {
public:
    static constexpr std::uint8_t Id = 0;
    std::uint8_t Identifier() const override { return Id; }

protected:
    Bytes SerialiseDataObjectInt(const DataObject& object) const override;
    void DeserialiseDataObjectInt(ByteView input, DataSlot result) const override;
};

/// One message without a length prefix. A plain value travels as field 1 of a message.
class ProtobufSerializer final : public DataSerializer {
public:
    std::uint8_t Identifier() const override { return 1; }

protected:
    Bytes SerialiseDataObjectInt(const DataObject& object) const override;
    void DeserialiseDataObjectInt(ByteView input, DataSlot result) const override;
};

/// The link's own records, and plain values in little-endian form.
class ExplicitSerializer final : public DataSerializer {
public:
    std::uint8_t Identifier() const override { return 3; }

protected:
    Bytes SerialiseDataObjectInt(const DataObject& object) const override;
    void DeserialiseDataObjectInt(ByteView input, DataSlot result) const override;
};

} // namespace PcLink
