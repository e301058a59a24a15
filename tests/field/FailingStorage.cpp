/*
 * Stands between the program and the calls that change its storage, and makes chosen ones fail. A
 * replaced call looks up the live FailingStorage, which counts a step and decides; the call then
 * returns -1 or goes on to the real one. Without such an object everything passes through.
 */
#include "FailingStorage.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Holds one object at a time: a later one takes the place of an earlier one, and the end of either
// clears it.
std::atomic<FailingStorage*> current = nullptr;

bool refused()
{
    FailingStorage* const storage = current;
    return storage && storage->refuses();
}

// Pipes, sockets and terminals are no storage, so writing to them must not shift the step numbers.
bool isRegularFile(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

FailingStorage::FailingStorage(Trouble trouble, int atStep) : trouble(trouble), atStep(atStep)
{
    current = this;
}

FailingStorage::~FailingStorage()
{
    current = nullptr;
}

bool FailingStorage::refuses()
{
    const int step = taken++;
    // With atStep 3, step 2 passes and step 3 fails; step 4 passes again after a Glitch but fails
    // for Full and Pulled.
    if (trouble == Trouble::None || step < atStep || (trouble == Trouble::Glitch && step > atStep))
        return false;
    if (trouble == Trouble::PowerCut)
        std::raise(SIGKILL);
    errno = trouble == Trouble::Full ? ENOSPC : EIO;
    return true;
}

// The linker's --wrap sends the program's own calls here. std::filesystem makes its calls from a shared library, so
// those two are replaced outright.
extern "C" {

int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int descriptor, const void* bytes, size_t count);
int __real_fsync(int descriptor);
int __real_unlink(const char* path);

int __wrap_open(const char* path, int flags, ...)
{
    if (!(flags & O_CREAT))
        return __real_open(path, flags);
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = va_arg(rest, mode_t);
    va_end(rest);
    return refused() ? -1 : __real_open(path, flags, mode);
}

ssize_t __wrap_write(int descriptor, const void* bytes, size_t count)
{
    FailingStorage* const storage = current;
    if (!storage || !isRegularFile(descriptor))
        return __real_write(descriptor, bytes, count);
    // Must come before refuses(), which moves the count on. Of 100 bytes, 50 reach the file before
    // the call fails or the process is killed.
    if (storage->strikesNext())
        __real_write(descriptor, bytes, count / 2);
    return storage->refuses() ? -1 : __real_write(descriptor, bytes, count);
}

int __wrap_fsync(int descriptor)
{
    return isRegularFile(descriptor) && refused() ? -1 : __real_fsync(descriptor);
}

int __wrap_unlink(const char* path)
{
    const FailingStorage* const storage = current;
    return storage && storage->isGone() ? -1 : __real_unlink(path);
}

int rename(const char* from, const char* to) noexcept
{
    // Goes through renameat, since calling rename here would call this function again.
    return refused() ? -1 : renameat(AT_FDCWD, from, AT_FDCWD, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    const FailingStorage* const storage = current;
    if (storage && (flags & RENAME_NOREPLACE) != 0 && storage->exclusiveRenameRefusal() != 0) {
        errno = storage->exclusiveRenameRefusal();
        return -1;
    }
    return refused() ? -1 : static_cast<int>(syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int mkdir(const char* path, mode_t mode) noexcept
{
    // A folder that already exists takes no step; mkdirat then reports it as usual.
    return access(path, F_OK) != 0 && refused() ? -1 : mkdirat(AT_FDCWD, path, mode);
}

} // extern "C"
