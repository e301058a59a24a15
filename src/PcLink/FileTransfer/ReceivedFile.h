#pragma once

#include "Base/Bytes.h"
#include "Base/SafeFile.h"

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

    /// `replacing` is the file at the destination when the upload began, if there was one.
    ReceivedFile(const std::filesystem::path& temporaryFolder, std::uint64_t sizeBytes,
                 std::optional<Base::FileIdentity> replacing = std::nullopt);
    ~ReceivedFile() { Close(); }
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;

    /// True for the one block that completes the file; later ones are dropped. Throws when the block does not lie
    /// wholly within the file or cannot be written.
    [[nodiscard]] bool AddData(std::int64_t dataStart, Base::ByteView block);
    /// Puts the file at `destination` whole or not at all, flushed to the device. It replaces only the file that the
    /// upload began over: one put there since stays, and the result is then false, so that another name can be tried.
    /// Throws, also when there is no destination.
    [[nodiscard]] bool MoveToDestination(const std::optional<std::filesystem::path>& destination);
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
    const std::optional<Base::FileIdentity> Replacing;

private:
    [[nodiscard]] bool onDisk() const { return SizeBytes >= smallestOnDisk; }
    void write(std::uint64_t start, Base::ByteView block);
    void cover(std::uint64_t start, std::uint64_t end);
    [[nodiscard]] bool store(const std::filesystem::path& destination);

    mutable std::mutex syncRoot;
    Base::Bytes data;
    std::map<std::uint64_t, std::uint64_t> covered; ///< Start to end; no two touch.
    std::uint64_t receivedBytes = 0;
    bool completed = false;
};

} // namespace PcLink::FileTransfer
