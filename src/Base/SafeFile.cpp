#include "Base/SafeFile.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Base {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view temporaryMark = "_TMP_";

/// Makes a rename inside `folder` outlast a power cut, on the file systems that can.
void flushFolder(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

fs::path temporaryNameOf(const fs::path& target)
{
    return target.parent_path() / target.stem().concat(temporaryMark).concat(target.extension().native());
}

bool isTemporaryName(const fs::path& file)
{
    return file.stem().native().ends_with(temporaryMark) || file.native().ends_with(temporaryMark);
}

SafeFile::SafeFile(fs::path target, fs::path temporary) : target(std::move(target)), temporary(std::move(temporary))
{
    descriptor = ::open(this->temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    ownsTemporary = descriptor >= 0;
    check(ownsTemporary);
}

SafeFile::~SafeFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
    if (ownsTemporary)
        ::unlink(temporary.c_str());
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

bool SafeFile::commit()
{
    if (!failure && modified)
        fs::last_write_time(temporary, *modified, failure);
    if (!failure)
        check(::fsync(descriptor) == 0);
    if (!failure)
        check(::close(std::exchange(descriptor, -1)) == 0);
    if (!failure)
        fs::rename(temporary, target, failure);
    if (failure)
        return false;
    ownsTemporary = false;
    flushFolder(target.parent_path());
    return true;
}

void SafeFile::check(bool succeeded)
{
    if (!succeeded)
        failure.assign(errno, std::generic_category());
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
