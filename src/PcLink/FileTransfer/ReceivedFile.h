#pragma once

#include "Base/Bytes.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace PcLink::FileTransfer {

/// One upload, put together from blocks that come in any order and on any thread: in memory when it is small, else in a
/// temporary file that goes with it.
class ReceivedFile {
public:
    static constexpr std::uint64_t smallestOnDisk = 102'400;

    ReceivedFile(const std::filesystem::path& temporaryFolder, std::uint64_t sizeBytes);
    ~ReceivedFile() { Close(); }
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;

    /// True for the one block that completes the file; later ones are dropped. Throws when the block does not lie
    /// wholly within the file or cannot be written.
    [[nodiscard]] bool AddData(std::int64_t dataStart, Base::ByteView block);
    /// Replaces `destination` whole or not at all, flushed to the device. Throws, also when there is no destination.
    void MoveToDestination(const std::optional<std::filesystem::path>& destination);
    /// Lets go of the bytes.
    void Close();

    /// Each byte of the file counts once, however often it was sent.
    [[nodiscard]] std::uint64_t ReceivedBytes() const;
    [[nodiscard]] bool IsCompleted() const;
    /// From 0 to 1.
    [[nodiscard]] double CompletedPercent() const;

    const std::uint64_t SizeBytes;
    /// Its temporary file, whose name owes nothing to the peer.
    const std::filesystem::path Filename;

private:
    [[nodiscard]] bool onDisk() const { return SizeBytes >= smallestOnDisk; }
    void write(std::uint64_t start, Base::ByteView block);
    void cover(std::uint64_t start, std::uint64_t end);
    void store(const std::filesystem::path& destination);

    mutable std::mutex syncRoot;
    Base::Bytes data;
    std::map<std::uint64_t, std::uint64_t> covered; ///< Start to end; no two touch.
    std::uint64_t receivedBytes = 0;
    bool completed = false;
};

} // namespace PcLink::FileTransfer
