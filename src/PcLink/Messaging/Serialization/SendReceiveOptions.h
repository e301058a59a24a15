#pragma once

#include "PcLink/Messaging/Serialization/DataSerializer.h"
#include "PcLink/Messaging/Tools/CommsThreadPool.h"

#include <optional>

namespace PcLink {

/// How a payload becomes bytes and back: a serializer, processors in order, and settings that never leave this host.
class SendReceiveOptions {
public:
    /// No serializer stands for `NullSerializer`.
    explicit SendReceiveOptions(std::shared_ptr<const PcLink::DataSerializer> serializer = {},
                                DataProcessorList processors = {}, OptionMap options = {});

    [[nodiscard]] const std::shared_ptr<const PcLink::DataSerializer>& DataSerializer() const { return serializer; }
    void setDataSerializer(std::shared_ptr<const PcLink::DataSerializer> newSerializer);
    [[nodiscard]] const DataProcessorList& DataProcessors() const { return processors; }
    /// At most seven, and none twice.
    void setDataProcessors(DataProcessorList newProcessors);

    /// The peer confirms each packet, and the send waits for that.
    [[nodiscard]] bool ReceiveConfirmationRequired() const;
    void setReceiveConfirmationRequired(bool required);
    [[nodiscard]] bool IncludePacketConstructionTime() const;
    void setIncludePacketConstructionTime(bool included);
    /// Nested packets can be received but not sent.
    [[nodiscard]] bool UseNestedPacket() const;
    void setUseNestedPacket(bool nested);
    /// `Highest` runs the handlers on the receiving thread.
    [[nodiscard]] QueueItemPriority ReceiveHandlePriority() const;
    void setReceiveHandlePriority(QueueItemPriority priority);

    [[nodiscard]] bool HasNullSerializer() const { return serializer->Identifier() == NullSerializer::Id; }
    /// The same serializer, and processors that begin with all of the other's.
    [[nodiscard]] bool OptionsCompatible(const SendReceiveOptions& other) const;

    template <class T>
    [[nodiscard]] T Deserialise(Bytes received, std::int64_t sizeLimit = defaultReceiveLimit) const
    {
        return serializer->DeserialiseDataObject<T>(std::move(received), processors, Options, sizeLimit);
    }

    OptionMap Options;

private:
    void setFlag(const char* key, bool present);

    std::shared_ptr<const PcLink::DataSerializer> serializer;
    DataProcessorList processors;
};

/// Options, or none for the defaults of whatever they are given to.
using OptionsOrDefault = std::optional<SendReceiveOptions>;

} // namespace PcLink
