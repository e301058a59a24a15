#pragma once

#include "PcLink/Messaging/Serialization/Payload.h"

#include <optional>

namespace PcLink {

enum class PacketHeaderLongItems : std::int32_t {
    TotalPayloadSize,
    SerializerProcessors,
    PacketSequenceNumber,
    PacketCreationTime,
};

enum class PacketHeaderStringItems : std::int32_t {
    PacketType,
    ReceiveConfirmationRequired,
    RequestedReturnPacketType,
    CheckSumHash,
    SourceNetworkIdentifier,
    PacketIdentifier,
    NullDataSection,
};

/// The packet types of the link itself.
namespace ReservedPacketType {
inline constexpr auto Confirmation = "Confirmation";
inline constexpr auto CheckSumFailResend = "CheckSumFailResend";
inline constexpr auto AliveTestPacket = "AliveTestPacket";
inline constexpr auto ConnectionSetup = "ConnectionSetup";
inline constexpr auto Unmanaged = "Unmanaged";
inline constexpr auto NestedPacket = "NestedPacket";
inline constexpr auto AliveTestRequest = "AliveTestPacket-Request";
inline constexpr auto AliveTestReply = "AliveTestPacket-Reply";
} // namespace ReservedPacketType

[[nodiscard]] bool isReservedPacketType(std::string_view packetType);

/// What a frame says about its payload: numbers and texts by key, written in the order in which they were first set.
class PacketHeader final : public IExplicitlySerialize {
public:
    using LongItem = PacketHeaderLongItems;
    using StringItem = PacketHeaderStringItems;

    PacketHeader() = default;
    PacketHeader(const std::string& packetType, std::int64_t payloadSize,
                 const std::optional<std::string>& requestedReturnPacketType = {},
                 const std::optional<std::string>& checkSumHash = {});

    /// A peer's header, with its compulsory items. Throws nothing but `SerialisationException`.
    [[nodiscard]] static PacketHeader FromBytes(ByteView packetData);

    void Serialize(Base::ByteWriter& output) const override;
    void Deserialize(Base::ByteReader& input) override;

    [[nodiscard]] std::int64_t TotalPayloadSize() const { return GetOption(LongItem::TotalPayloadSize); }
    [[nodiscard]] std::int64_t PacketSequenceNumber() const { return GetOption(LongItem::PacketSequenceNumber); }
    [[nodiscard]] const std::string& PacketType() const { return GetOption(StringItem::PacketType); }
    [[nodiscard]] auto RequestedReturnPacketType() const { return optionalText(StringItem::RequestedReturnPacketType); }
    [[nodiscard]] auto CheckSumHash() const { return optionalText(StringItem::CheckSumHash); }
    [[nodiscard]] auto SourceNetworkIdentifier() const { return optionalText(StringItem::SourceNetworkIdentifier); }
    [[nodiscard]] auto PacketIdentifier() const { return optionalText(StringItem::PacketIdentifier); }

    [[nodiscard]] bool ContainsOption(LongItem key) const;
    [[nodiscard]] bool ContainsOption(StringItem key) const;
    /// Throws `std::out_of_range` when the item is absent.
    [[nodiscard]] std::int64_t GetOption(LongItem key) const;
    [[nodiscard]] const std::string& GetOption(StringItem key) const;
    void SetOption(LongItem key, std::int64_t value);
    void SetOption(StringItem key, std::string value);

private:
    [[nodiscard]] std::optional<std::string> optionalText(StringItem key) const;

    std::vector<std::pair<LongItem, std::int64_t>> longItems;
    std::vector<std::pair<StringItem, std::string>> stringItems;
};

} // namespace PcLink
