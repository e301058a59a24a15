#pragma once

#include "PcLink/FileTransfer/FileTransfer.pb.h"
#include "PcLink/Messaging/Serialization/SendReceiveOptions.h"

namespace PcLink::FileTransfer {

namespace Defaults {
inline constexpr std::uint16_t Port = 7734;
/// Protocol Buffers, with no processors.
[[nodiscard]] SendReceiveOptions SRO();
} // namespace Defaults

namespace PacketType {
inline constexpr auto Message = "Message";
inline constexpr auto DirStructure = "DirStructure";
inline constexpr auto RequestFiles = "RequestFiles";
inline constexpr auto FileList = "FileList";
inline constexpr auto DownloadRequest = "DownloadRequest";
inline constexpr auto PartialFileData = "PartialFileData";
inline constexpr auto PartialFileDataInfo = "PartialFileDataInfo";
inline constexpr auto UploadSuccess = "UploadSuccess";
} // namespace PacketType

/// The one command that a "Message" can carry.
inline constexpr auto RequestDirStructure = "RequestDirStructure";

/// Field by field, with case; an absent text differs from an empty one.
[[nodiscard]] std::strong_ordering operator<=>(const TarvFileId& a, const TarvFileId& b);
[[nodiscard]] bool operator==(const TarvFileId& a, const TarvFileId& b);

[[nodiscard]] TarvFileId fileIn(TarvFileId folder, const std::string& filename);
[[nodiscard]] SendInfo describeBlock(const TarvFileId& file, std::uint64_t totalBytes, std::int64_t bytesStart,
                                     std::int64_t packetSequenceNumber);
/// A moment as a clock shows it that is `offset` ahead of UTC.
[[nodiscard]] DateTimeOffsetSurrogate toSurrogate(std::chrono::system_clock::time_point moment,
                                                  std::chrono::seconds offset);

/// A moment, to the tick, with the offset of the clock that showed it.
struct MomentWithOffset {
    std::chrono::sys_time<Ticks> moment;
    std::chrono::minutes offset;
    bool operator==(const MomentWithOffset&) const = default;
};
[[nodiscard]] MomentWithOffset fromSurrogate(const DateTimeOffsetSurrogate& surrogate);

} // namespace PcLink::FileTransfer
