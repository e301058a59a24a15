/*
 * Keeps one shared serializer and one shared processor per byte identifier, and translates between
 * such a set and the 64-bit word of a header. Both adopt overloads register through fill while
 * holding the mutex, so the check and the insertion are one step. Reading a word goes through the
 * two lookups by identifier, and required turns an empty slot into an exception.
 */
#include "PcLink/Messaging/Serialization/DPSManager.h"

#include "PcLink/Messaging/Failures.h"

#include <fmt/core.h>

#include <typeinfo>

namespace PcLink {
namespace {

constexpr int serializerShift = 56;

// An empty slot takes the offered instance; a taken one keeps its own, so the caller may get back
// an object other than the one it passed. Offering the very same instance again is accepted even
// without reuse. With reuse the dynamic classes must match, so two classes that share an
// identifier still collide.
template <class T>
std::shared_ptr<const T> fill(std::shared_ptr<const T>& slot, const std::shared_ptr<const T>& instance, bool reuse,
                              std::string_view kind)
{
    if (!slot)
        slot = instance;
    const T& registered = *slot;
    const T& offered = *instance;
    if (slot != instance && !(reuse && typeid(registered) == typeid(offered)))
        throw ArgumentException(
            fmt::format("A different {} of the same Type or Id has already been added to DPSManager", kind));
    return slot;
}

template <class T>
std::shared_ptr<const T> required(std::shared_ptr<const T> found, std::uint8_t id, std::string_view kind)
{
    if (!found)
        throw SerialisationException(fmt::format(
            "Unable to locate a {0} with id={1}. Please ensure the desired {0} is available and try again.", kind, id));
    return found;
}

} // namespace

DPSManager::DPSManager(const RijndaelPSKEncrypter::Salt& salt)
{
    GetDataSerializer<ExplicitSerializer>();
    GetDataSerializer<NullSerializer>();
    GetDataSerializer<ProtobufSerializer>();
    GetDataProcessor<DataPadder>();
    // GetDataProcessor would build the encrypter with the default salt, so it is made here
    // instead. A later request for the class finds this instance and so uses this salt.
    AddDataProcessor(std::make_shared<RijndaelPSKEncrypter>(salt));
}

std::shared_ptr<const DataSerializer> DPSManager::adopt(const std::shared_ptr<const DataSerializer>& serializer,
                                                        Existing existing)
{
    const std::lock_guard lock(mutex);
    return fill(serializers[serializer->Identifier()], serializer, existing == Existing::Reuse, "DataSerializer");
}

std::shared_ptr<const DataProcessor> DPSManager::adopt(const std::shared_ptr<const DataProcessor>& processor,
                                                       Existing existing)
{
    const std::lock_guard lock(mutex);
    return fill(processors[processor->Identifier()], processor, existing == Existing::Reuse, "DataProcessor");
}

std::shared_ptr<const DataSerializer> DPSManager::GetDataSerializer(std::uint8_t id) const
{
    const std::lock_guard lock(mutex);
    return serializers[id];
}

std::shared_ptr<const DataProcessor> DPSManager::GetDataProcessor(std::uint8_t id) const
{
    const std::lock_guard lock(mutex);
    return processors[id];
}

std::int64_t DPSManager::CreateSerializerDataProcessorIdentifier(const DataSerializer& serializer,
                                                                 const DataProcessorList& processors)
{
    if (processors.size() > mostDataProcessors)
        throw ArgumentException("Cannot specify more than 7 data processors for automatic serialization detection");
    int shift = serializerShift;
    std::int64_t word = std::int64_t{serializer.Identifier()} << shift;
    // ExplicitSerializer (3) with LZMACompressor (1) and then DataPadder (5) gives
    // 0x0301050000000000.
    for (const auto& processor : processors) {
        shift -= 8;
        word |= std::int64_t{processor->Identifier()} << shift;
    }
    return word;
}

SendReceiveOptions DPSManager::GetSerializerDataProcessorsFromIdentifier(std::int64_t word, OptionMap options) const
{
    const auto serializerId = static_cast<std::uint8_t>(word >> serializerShift);
    auto serializer = required(GetDataSerializer(serializerId), serializerId, "serializer");
    DataProcessorList named;
    // Zero bytes are skipped, since zero marks an unused place; the others come out in the
    // sender's order, from the high byte down.
    for (int shift = serializerShift - 8; shift >= 0; shift -= 8) {
        if (const auto id = static_cast<std::uint8_t>(word >> shift))
            named.push_back(required(GetDataProcessor(id), id, "data processor"));
    }
    return SendReceiveOptions(std::move(serializer), std::move(named), std::move(options));
}

} // namespace PcLink
