#include "PcLink/Messaging/Packets/PacketHeader.h"

#include "PcLink/Messaging/Failures.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>
#include <utility>

namespace PcLink {
namespace {

auto* findItem(auto& items, auto key)
{
    const auto found = std::ranges::find_if(items, [key](const auto& item) { return item.first == key; });
    return found == items.end() ? nullptr : &found->second;
}

const auto& itemOf(const auto& items, auto key)
{
    const auto* value = findItem(items, key);
    if (!value)
        throw std::out_of_range("The given key was not present in the packet header.");
    return *value;
}

void setItem(auto& items, auto key, auto value)
{
    if (auto* existing = findItem(items, key))
        *existing = std::move(value);
    else
        items.emplace_back(key, std::move(value));
}

/// Reads a count of things that take at least `leastSize` bytes each.
std::int32_t readCount(Base::ByteReader& input, std::int64_t leastSize, std::string_view what)
{
    const auto count = input.read<std::int32_t>();
    if (std::cmp_greater(count * leastSize, input.remaining()))
        throw SerialisationException(fmt::format(
            "Error deserializing packet header. {} was too large to be present in the input stream. This error is typically thrown because a peer that does not speak the link protocol attempted to communicate. If this is desirable please consider using an unmanaged connection.",
            what));
    return count;
}

template <class Key, class Value>
void readItems(Base::ByteReader& input, std::int32_t count, std::vector<std::pair<Key, Value>>& items, auto readValue)
{
    // A nested packet's header has no size limit, so repeats are not found by searching the list.
    std::set<Key> seen;
    items.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        const auto key = input.read<Key>();
        if (!seen.insert(key).second)
            throw Base::CorruptData("An item with the same key has already been added.");
        items.emplace_back(key, readValue());
    }
}

} // namespace

bool isReservedPacketType(std::string_view packetType)
{
    using namespace ReservedPacketType;
    static constexpr std::array ReservedPacketTypeNames{Confirmation,     CheckSumFailResend, AliveTestPacket,
                                                        ConnectionSetup,  Unmanaged,          NestedPacket,
                                                        AliveTestRequest, AliveTestReply};
    return std::ranges::any_of(ReservedPacketTypeNames, [&](const char* name) { return packetType == name; });
}

PacketHeader::PacketHeader(const std::string& packetType, std::int64_t payloadSize,
                           const std::optional<std::string>& requestedReturnPacketType,
                           const std::optional<std::string>& checkSumHash)
{
    if (requestedReturnPacketType == packetType)
        throw ArgumentException(
            "The provided packetTypeStr and requestedReturnPacketTypeStr parameters must be different.");
    if (payloadSize < 0)
        throw ArgumentException("payloadPacketSize can not be less than 0.");

    SetOption(StringItem::PacketType, packetType);
    SetOption(LongItem::TotalPayloadSize, payloadSize);
    if (requestedReturnPacketType)
        SetOption(StringItem::RequestedReturnPacketType, *requestedReturnPacketType);
    if (checkSumHash)
        SetOption(StringItem::CheckSumHash, *checkSumHash);
}

PacketHeader PacketHeader::FromBytes(ByteView packetData)
{
    try {
        if (packetData.empty())
            throw SerialisationException("Attempted to create packetHeader using byte[0].");
        PacketHeader header;
        Base::ByteReader input(packetData);
        header.Deserialize(input);
        if (!header.ContainsOption(LongItem::TotalPayloadSize) || !header.ContainsOption(StringItem::PacketType))
            throw SerialisationException(
                "Failed to deserialize a valid packet header. Deserialized header result was null or did not contain the compulsory fields, TotalPayloadSize and PacketType.");
        return header;
    } catch (const std::exception& failure) {
        throw SerialisationException(std::string("Error deserializing packetHeader. ") + failure.what(),
                                     std::current_exception());
    }
}

void PacketHeader::Serialize(Base::ByteWriter& output) const
{
    output.write(static_cast<std::int32_t>(longItems.size()));
    for (const auto& [key, value] : longItems) {
        output.write(key);
        output.write(value);
    }
    output.write(static_cast<std::int32_t>(stringItems.size()));
    for (const auto& [key, text] : stringItems) {
        output.write(key);
        output.writeText(text);
    }
}

void PacketHeader::Deserialize(Base::ByteReader& input)
{
    readItems(input, readCount(input, 12, "Number of long items"), longItems,
              [&] { return input.read<std::int64_t>(); });
    readItems(input, readCount(input, 8, "Number of string items"), stringItems,
              [&] { return Base::textOf(input.take(readCount(input, 1, "Length string item"))); });
}

bool PacketHeader::ContainsOption(LongItem key) const
{
    return findItem(longItems, key);
}

bool PacketHeader::ContainsOption(StringItem key) const
{
    return findItem(stringItems, key);
}

std::int64_t PacketHeader::GetOption(LongItem key) const
{
    return itemOf(longItems, key);
}

const std::string& PacketHeader::GetOption(StringItem key) const
{
    return itemOf(stringItems, key);
}

void PacketHeader::SetOption(LongItem key, std::int64_t value)
{
    setItem(longItems, key, value);
}

void PacketHeader::SetOption(StringItem key, std::string value)
{
    setItem(stringItems, key, std::move(value));
}

std::optional<std::string> PacketHeader::optionalText(StringItem key) const
{
    const std::string* text = findItem(stringItems, key);
    return text ? std::optional(*text) : std::nullopt;
}

} // namespace PcLink
