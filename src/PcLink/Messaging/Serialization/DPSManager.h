#pragma once

#include "PcLink/Messaging/Serialization/SendReceiveOptions.h"

#include <mutex>

namespace PcLink {

/// The serializers and processors that a peer may name in a header. All but the compressor are known from the start;
/// it, and any class of an application's own, joins when it is first asked for by class.
class DPSManager {
public:
    explicit DPSManager(const RijndaelPSKEncrypter::Salt& salt = RijndaelPSKEncrypter::DefaultSalt);

    template <std::derived_from<DataSerializer> T>
    std::shared_ptr<const DataSerializer> GetDataSerializer()
    {
        return adopt(std::make_shared<const T>(), Existing::Reuse);
    }

    template <std::derived_from<DataProcessor> T>
    std::shared_ptr<const DataProcessor> GetDataProcessor()
    {
        return adopt(std::make_shared<const T>(), Existing::Reuse);
    }

    /// The options of serializer `DS` with the processors `DP`, in that order.
    template <class DS, class... DP>
    [[nodiscard]] SendReceiveOptions Options(OptionMap options = {})
    {
        return SendReceiveOptions(GetDataSerializer<DS>(), {GetDataProcessor<DP>()...}, std::move(options));
    }

    /// Null when nothing is registered under the identifier.
    [[nodiscard]] std::shared_ptr<const DataSerializer> GetDataSerializer(std::uint8_t id) const;
    [[nodiscard]] std::shared_ptr<const DataProcessor> GetDataProcessor(std::uint8_t id) const;

    void AddDataSerializer(const std::shared_ptr<const DataSerializer>& serializer)
    {
        adopt(serializer, Existing::Refuse);
    }
    void AddDataProcessor(const std::shared_ptr<const DataProcessor>& processor) { adopt(processor, Existing::Refuse); }

    /// The header's `SerializerProcessors` word: the serializer in the top byte, then one byte for each processor.
    [[nodiscard]] static std::int64_t CreateSerializerDataProcessorIdentifier(const DataSerializer& serializer,
                                                                              const DataProcessorList& processors);
    /// The options that a word names, with the given settings. Throws `SerialisationException`.
    [[nodiscard]] SendReceiveOptions GetSerializerDataProcessorsFromIdentifier(std::int64_t word,
                                                                               OptionMap options = {}) const;

private:
    /// What to do when another instance of the same class is registered.
    enum class Existing { Reuse, Refuse };

    std::shared_ptr<const DataSerializer> adopt(const std::shared_ptr<const DataSerializer>& serializer,
                                                Existing existing);
    std::shared_ptr<const DataProcessor> adopt(const std::shared_ptr<const DataProcessor>& processor,
                                               Existing existing);

    mutable std::mutex mutex;
    std::array<std::shared_ptr<const DataSerializer>, 256> serializers;
    std::array<std::shared_ptr<const DataProcessor>, 256> processors;
};

} // namespace PcLink
