#pragma once

#include "Base/Bytes.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Base {

/// Where `target` is written before it is complete: "run.tvk" becomes "run_TMP_.tvk".
[[nodiscard]] std::filesystem::path temporaryNameOf(const std::filesystem::path& target);

/// Whether this is the name of a file that is still being written, or that a power cut left unfinished.
[[nodiscard]] bool isTemporaryName(const std::filesystem::path& file);
/// Whether a drive that ignores case could take a file of this name for a temporary one: no finished file may have it.
[[nodiscard]] bool mayBeTakenForTemporary(const std::filesystem::path& file);

/// How far the unit's clock stands from the host's. Files are dated by the unit's clock as they are written, as a unit
/// whose system clock is set dates them; only a unit whose calendar is the host's plus an offset of its own, the
/// simulated one, sets this. Callable from any thread.
void setFileClockOffset(std::chrono::milliseconds offset);
/// Now, by the unit's clock, where that is not the host's; none where the file system's own time is the unit's.
[[nodiscard]] std::optional<std::filesystem::file_time_type> fileClockTime();
/// Gives a file that has just been written outside a `SafeFile` the unit's time, where that is not the host's.
void dateAsJustWritten(const std::filesystem::path& file);

/// Writes a file so that, whenever the power goes, the target is wholly the old file or wholly the new one: under a
/// temporary name, flushed to the device, then renamed. Without a successful commit the temporary file is removed.
/// The first failure sticks, so a run of writes needs one check, at the commit. Folders are never created.
///
/// Each writer owns its temporary file: while one writes it, another of the same name fails at once with
/// `device_or_resource_busy`. A temporary file that no writer holds, as a power cut leaves one, is taken over.
/// A temporary name equal to the target writes the target in place.
class SafeFile {
public:
    explicit SafeFile(const std::filesystem::path& target) : SafeFile(target, temporaryNameOf(target)) {}
    SafeFile(std::filesystem::path target, std::filesystem::path temporary);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    /// Unbuffered: hand it large pieces. False once anything has failed.
    bool write(ByteView bytes);
    /// Gives the finished file this modification time, as a copy keeps its source's. Otherwise it takes the unit's.
    void setModificationTime(std::filesystem::file_time_type time) { modified = time; }
    /// Puts the file in the place of the target, replacing what has its name.
    [[nodiscard]] bool commit();
    /// Puts the file at `target` only when nothing has that name yet. When something has, it gives `file_exists` and
    /// the file can be committed under another name; any other failure sticks.
    [[nodiscard]] std::error_code commitAsNew(const std::filesystem::path& target);

    [[nodiscard]] std::error_code error() const { return failure; }

private:
    void check(bool succeeded);
    /// Flushes the content, once.
    void finish();
    /// After the rename: the temporary file is now the finished one, and no longer this writer's to remove.
    bool settle();

    std::filesystem::path target;
    std::filesystem::path temporary;
    std::optional<std::filesystem::file_time_type> modified;
    int descriptor = -1;
    bool ownsTemporary = false;
    bool finished = false;
    std::error_code failure;
};

/// One whole `SafeFile`. The result is empty on success.
[[nodiscard]] std::error_code writeFileSafely(const std::filesystem::path& target, ByteView bytes);

/// Puts a finished file in the place of `target` with the same promise: flushed, then renamed. Between two volumes it
/// does nothing and gives `cross_device_link`.
[[nodiscard]] std::error_code moveFileSafely(const std::filesystem::path& source, const std::filesystem::path& target);

/// Which file a name leads to, so that one put in its place since can be told from it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;

    bool operator==(const FileIdentity&) const = default;
};
/// None when nothing has that name.
[[nodiscard]] std::optional<FileIdentity> identityOf(const std::filesystem::path& file);
/// Of a file that is open, whatever has its name by now.
[[nodiscard]] std::optional<FileIdentity> identityOf(int descriptor);

/// The whole of a regular file; none when it is missing or cannot be read.
[[nodiscard]] std::optional<Bytes> readFile(const std::filesystem::path& file);

} // namespace Base
