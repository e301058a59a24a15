/*
 * Holds the choices that decide how a payload is turned into bytes and back. Flags and the
 * priority live as text in the public `Options` map, so entries that a caller puts there directly
 * are read by the same getters. The constructor goes through both setters, so its arguments meet
 * the same rules as later changes.
 */
#include "PcLink/Messaging/Serialization/SendReceiveOptions.h"

#include "PcLink/Messaging/Failures.h"

#include <algorithm>

namespace PcLink {
namespace {

constexpr auto confirmationKey = "ReceiveConfirmationRequired";
constexpr auto constructionTimeKey = "IncludePacketConstructionTime";
constexpr auto nestedKey = "UseNestedPacketType";
constexpr auto priorityKey = "ReceiveHandlePriority";

// A projection for the range algorithms, which call it through the pointer in each list entry.
constexpr auto identifier = &DataProcessor::Identifier;

} // namespace

SendReceiveOptions::SendReceiveOptions(std::shared_ptr<const PcLink::DataSerializer> serializer,
                                       DataProcessorList processors, OptionMap options)
    : Options(std::move(options))
{
    setDataSerializer(std::move(serializer));
    setDataProcessors(std::move(processors));
}

void SendReceiveOptions::setDataSerializer(std::shared_ptr<const PcLink::DataSerializer> newSerializer)
{
    // `HasNullSerializer`, `OptionsCompatible` and `Deserialise` use the pointer without a test,
    // so a null is replaced before it is stored.
    serializer = newSerializer ? std::move(newSerializer) : std::make_shared<NullSerializer>();
}

void SendReceiveOptions::setDataProcessors(DataProcessorList newProcessors)
{
    if (newProcessors.size() > mostDataProcessors)
        throw ArgumentException("Only 7 data Processors are supported");
    // Each processor finds itself once, so a count above 1 means a repeated identifier. The list
    // is stored after the checks, and a throw leaves the former processors in place.
    for (const auto& processor : newProcessors) {
        if (std::ranges::count(newProcessors, processor->Identifier(), identifier) > 1)
            throw ArgumentException("Same data processor cannot be applied twice");
    }
    processors = std::move(newProcessors);
}

bool SendReceiveOptions::ReceiveConfirmationRequired() const
{
    return Options.contains(confirmationKey);
}

void SendReceiveOptions::setReceiveConfirmationRequired(bool required)
{
    setFlag(confirmationKey, required);
}

bool SendReceiveOptions::IncludePacketConstructionTime() const
{
    return Options.contains(constructionTimeKey);
}

void SendReceiveOptions::setIncludePacketConstructionTime(bool included)
{
    setFlag(constructionTimeKey, included);
}

bool SendReceiveOptions::UseNestedPacket() const
{
    return Options.contains(nestedKey);
}

void SendReceiveOptions::setUseNestedPacket(bool nested)
{
    setFlag(nestedKey, nested);
}

// The presence of the key is the flag and its text is ignored: an entry holding "false" still
// reads as true. Switching off must therefore erase the entry.
void SendReceiveOptions::setFlag(const char* key, bool present)
{
    if (present)
        Options[key].clear();
    else
        Options.erase(key);
}

QueueItemPriority SendReceiveOptions::ReceiveHandlePriority() const
{
    const auto option = Options.find(priorityKey);
    if (option == Options.end())
        return QueueItemPriority::Normal;
    // The position of a name is its enum value, so the name table and the enum must keep the same
    // order: "Highest" is found at 4. The match is exact, and "highest" throws.
    const auto name = std::ranges::find(QueueItemPriorityNames, option->second);
    if (name == QueueItemPriorityNames.end())
        throw ArgumentException("'" + option->second + "' is not a priority.", priorityKey);
    return static_cast<QueueItemPriority>(name - QueueItemPriorityNames.begin());
}

void SendReceiveOptions::setReceiveHandlePriority(QueueItemPriority priority)
{
    Options[priorityKey] = MemberName(priority);
}

bool SendReceiveOptions::OptionsCompatible(const SendReceiveOptions& other) const
{
    // Order counts, and the test is one-sided. If this object has processors A, B and the other
    // has A, the other's list is used up and they are compatible; the other way round, the search
    // stops at B and they are not.
    return serializer->Identifier() == other.serializer->Identifier() &&
           std::ranges::mismatch(other.processors, processors, {}, identifier, identifier).in1 ==
               other.processors.end();
}

} // namespace PcLink
