#include "Base/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Base {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view temporaryMark = "_TMP_";

std::atomic<std::chrono::milliseconds::rep> fileClockOffset{0};

/// Makes a rename inside `folder` outlast a power cut, on the file systems that can.
void flushFolder(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

bool isStillAt(int descriptor, const fs::path& file)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

/// Opens `temporary` for this writer alone, and keeps it so by a lock that the system drops when the writer goes,
/// however it goes. Gives the descriptor, or -1 with `errno` set.
int openOwned(const fs::path& temporary)
{
    constexpr int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
    // Each turn is lost only to a writer that has just finished with the file, so a few are plenty.
    for (int turn = 0; turn < 8; ++turn) {
        int descriptor = ::open(temporary.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (descriptor < 0 && errno == EEXIST) {
            descriptor = ::open(temporary.c_str(), flags);
            if (descriptor < 0 && errno == ENOENT)
                continue; // Committed or removed by its writer in the meantime.
        }
        if (descriptor < 0)
            return -1;
        int failure = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? EBUSY : 0;
        // Where there are no locks, the file is taken over as it always was.
        if (failure == 0 && isStillAt(descriptor, temporary))
            failure = ::ftruncate(descriptor, 0) == 0 ? 0 : errno;
        else if (failure == 0)
            failure = ENOENT;
        if (failure == 0)
            return descriptor;
        ::close(descriptor);
        if (failure != ENOENT) {
            errno = failure;
            return -1;
        }
    }
    errno = EBUSY;
    return -1;
}

FileIdentity identityIn(const struct stat& status)
{
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                        static_cast<std::int64_t>(status.st_size)};
}

} // namespace

void setFileClockOffset(std::chrono::milliseconds offset)
{
    fileClockOffset = offset.count();
}

std::optional<fs::file_time_type> fileClockTime()
{
    const std::chrono::milliseconds offset(fileClockOffset.load());
    if (offset == offset.zero())
        return std::nullopt;
    return fs::file_time_type::clock::now() + offset;
}

void dateAsJustWritten(const fs::path& file)
{
    std::error_code ignored; // A file that cannot be dated keeps the host's time.
    if (const std::optional<fs::file_time_type> now = fileClockTime())
        fs::last_write_time(file, *now, ignored);
}

fs::path temporaryNameOf(const fs::path& target)
{
    return target.parent_path() / target.stem().concat(temporaryMark).concat(target.extension().native());
}

bool isTemporaryName(const fs::path& file)
{
    return file.stem().native().ends_with(temporaryMark) || file.native().ends_with(temporaryMark);
}

bool mayBeTakenForTemporary(const fs::path& file)
{
    std::string name = file.filename().native();
    std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::toupper(letter); });
    return isTemporaryName(name);
}

SafeFile::SafeFile(fs::path target, fs::path temporary) : target(std::move(target)), temporary(std::move(temporary))
{
    descriptor = this->temporary == this->target
                     ? ::open(this->target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666)
                     : openOwned(this->temporary);
    ownsTemporary = descriptor >= 0;
    check(ownsTemporary);
}

SafeFile::~SafeFile()
{
    // Removed before the lock goes with the descriptor, so that no other writer can have taken it over meanwhile.
    if (ownsTemporary)
        ::unlink(temporary.c_str());
    if (descriptor >= 0)
        ::close(descriptor);
}

bool SafeFile::write(ByteView bytes)
{
    while (!failure && !bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written >= 0)
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        else
            check(errno == EINTR);
    }
    return !failure;
}

void SafeFile::finish()
{
    if (std::exchange(finished, true))
        return;
    if (!modified)
        modified = fileClockTime();
    if (!failure && modified)
        fs::last_write_time(temporary, *modified, failure);
    if (!failure)
        check(::fsync(descriptor) == 0);
}

bool SafeFile::commit()
{
    finish();
    // Renamed while it is still locked, so that no other writer can take it over before it is in place.
    if (!failure)
        fs::rename(temporary, target, failure);
    return settle();
}

std::error_code SafeFile::commitAsNew(const fs::path& newTarget)
{
    finish();
    if (failure)
        return failure;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, newTarget.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return std::make_error_code(std::errc::file_exists);
        // A file system that cannot refuse by itself leaves only a moment in which a newcomer could be replaced. Some
        // say so by not knowing the flag, some by not knowing the call.
        std::error_code missing;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            check(false);
        else if (fs::exists(fs::symlink_status(newTarget, missing)))
            return std::make_error_code(std::errc::file_exists);
        else
            fs::rename(temporary, newTarget, failure);
    }
    target = newTarget;
    return settle() ? std::error_code() : failure;
}

bool SafeFile::settle()
{
    if (failure)
        return false;
    ownsTemporary = false;
    check(::close(std::exchange(descriptor, -1)) == 0);
    flushFolder(target.parent_path());
    return !failure;
}

void SafeFile::check(bool succeeded)
{
    if (!succeeded)
        failure.assign(errno, std::generic_category());
}

std::optional<FileIdentity> identityOf(const fs::path& file)
{
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0)
        return std::nullopt;
    return identityIn(status);
}

std::optional<FileIdentity> identityOf(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return identityIn(status);
}

std::error_code writeFileSafely(const fs::path& target, ByteView bytes)
{
    SafeFile file(target);
    file.write(bytes);
    return file.commit() ? std::error_code() : file.error();
}

std::error_code moveFileSafely(const fs::path& source, const fs::path& target)
{
    struct stat from {};
    struct stat to {};
    if (::stat(source.c_str(), &from) == 0 && ::stat(target.parent_path().c_str(), &to) == 0 &&
        from.st_dev != to.st_dev)
        return std::make_error_code(std::errc::cross_device_link);

    std::error_code failure;
    const int descriptor = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0)
        failure.assign(errno, std::generic_category());
    if (descriptor >= 0)
        ::close(descriptor);
    if (!failure)
        fs::rename(source, target, failure);
    if (!failure)
        flushFolder(target.parent_path());
    return failure;
}

std::optional<Bytes> readFile(const fs::path& file)
{
    std::error_code failure;
    const std::uintmax_t size = fs::file_size(file, failure);
    if (failure)
        return std::nullopt;
    Bytes bytes(size);
    std::ifstream stream(file, std::ios::binary);
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

} // namespace Base
