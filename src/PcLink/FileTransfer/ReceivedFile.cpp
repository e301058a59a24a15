#include "PcLink/FileTransfer/ReceivedFile.h"

#include "Base/Log.h"
#include "Base/SafeFile.h"
#include "PcLink/Messaging/Serialization/Streams.h"
#include "PcLink/Messaging/Tools/ShortGuid.h"

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace PcLink::FileTransfer {
namespace {

namespace fs = std::filesystem;

constexpr Base::Logger Log{"ReceivedFile"};
constexpr std::size_t copyPieceSize = 256 << 10;

/// Whether a name still leads to the file that an upload replaces, and the rename over it, are one step for each
/// destination: of two uploads over one file that finish together, the second then finds the first in its place. A few
/// stripes serve, since one is held only while an upload is put in place.
std::array<std::mutex, 16> storesTo;

std::mutex& storesToThe(const fs::path& destination)
{
    return storesTo[fs::hash_value(destination.lexically_normal()) % storesTo.size()];
}

/// The file is open for one block only, so that unfinished uploads cannot use up the program's descriptors.
void writeInto(const fs::path& file, std::uint64_t position, ByteView block, bool create)
{
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    int failure = descriptor < 0 ? errno : 0;
    for (std::size_t done = 0; failure == 0 && done < block.size();) {
        const ssize_t written = TEMP_FAILURE_RETRY(
            ::pwrite(descriptor, block.data() + done, block.size() - done, static_cast<off_t>(position + done)));
        if (written < 0)
            failure = errno;
        else
            done += static_cast<std::size_t>(written);
    }
    if (descriptor >= 0 && ::close(descriptor) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        throw std::system_error(failure, std::generic_category(), file);
}

} // namespace

ReceivedFile::ReceivedFile(const fs::path& temporaryFolder, std::uint64_t sizeBytes,
                           std::optional<Base::FileIdentity> replacing)
    : SizeBytes(sizeBytes), Filename(temporaryFolder / ShortGuid::NewGuid().ToString()), Replacing(replacing)
{
    Log.debug("Blocker set {0}", "False");
}

bool ReceivedFile::AddData(std::int64_t dataStart, ByteView block)
{
    const std::lock_guard lock(syncRoot);
    if (completed)
        return false;
    const auto start = static_cast<std::uint64_t>(dataStart);
    if (dataStart < 0 || start > SizeBytes || block.size() > SizeBytes - start)
        throw Base::CorruptData(fmt::format("A block of {} bytes at {} does not lie within a file of {}.", block.size(),
                                            dataStart, SizeBytes));

    if (!block.empty()) {
        write(start, block);
        cover(start, start + block.size());
    }
    Log.debug("Received {0} of {1}", receivedBytes, SizeBytes);
    completed = receivedBytes == SizeBytes;
    if (completed) {
        Log.debug("unblocking");
        Log.debug("Blocker set {0}", "True");
    }
    return completed;
}

void ReceivedFile::write(std::uint64_t start, ByteView block)
{
    // Should the file vanish half-way, making it anew would leave a hole where the earlier blocks were.
    if (onDisk())
        return writeInto(Filename, start, block, covered.empty());
    data.resize(SizeBytes);
    std::ranges::copy(block, data.begin() + static_cast<std::ptrdiff_t>(start));
}

void ReceivedFile::cover(std::uint64_t start, std::uint64_t end)
{
    auto run = covered.upper_bound(start);
    if (run != covered.begin() && std::prev(run)->second >= start)
        --run;
    for (; run != covered.end() && run->first <= end; run = covered.erase(run)) {
        start = std::min(start, run->first);
        end = std::max(end, run->second);
        receivedBytes -= run->second - run->first;
    }
    covered.emplace(start, end);
    receivedBytes += end - start;
}

bool ReceivedFile::MoveToDestination(const std::optional<fs::path>& destination)
{
    const std::lock_guard lock(syncRoot);
    try {
        if (!destination)
            throw std::runtime_error("The upload names no folder.");
        const std::lock_guard oneAtATime(storesToThe(*destination));
        return store(*destination);
    } catch (const std::exception& failure) {
        Log.because(failure).debug("shucks");
        throw;
    }
}

bool ReceivedFile::store(const fs::path& destination)
{
    // What the operator saved under the name while the upload came in is not what the PC meant to replace.
    const bool replaces = Replacing && Base::identityOf(destination) == Replacing;
    if (replaces && onDisk()) {
        Base::dateAsJustWritten(Filename);
        const std::error_code failure = Base::moveFileSafely(Filename, destination);
        if (!failure)
            return true;
        if (failure != std::errc::cross_device_link)
            throw std::system_error(failure, destination);
    }

    // Under this upload's own name, since another of the same file may be finishing too.
    Base::SafeFile file(destination, Base::temporaryNameOf(destination.parent_path() / Filename.filename()));
    using StreamTools::ThreadSafeStream;
    const StreamSendWrapper content(onDisk() ? ThreadSafeStream::OpenFile(Filename)
                                             : ThreadSafeStream::Borrowing(data));
    if (content.ForEachPiece(copyPieceSize, [&](ByteView piece) { file.write(piece); }) !=
        static_cast<std::int64_t>(SizeBytes))
        throw std::system_error(std::make_error_code(std::errc::io_error), Filename);
    if (replaces) {
        if (!file.commit())
            throw std::system_error(file.error(), destination);
        return true;
    }
    const std::error_code failure = file.commitAsNew(destination);
    if (failure && failure != std::errc::file_exists)
        throw std::system_error(failure, destination);
    return !failure;
}

void ReceivedFile::Close()
{
    const std::lock_guard lock(syncRoot);
    data = Bytes();
    std::error_code alreadyGone;
    if (onDisk())
        fs::remove(Filename, alreadyGone);
}

std::uint64_t ReceivedFile::ReceivedBytes() const
{
    const std::lock_guard lock(syncRoot);
    return receivedBytes;
}

bool ReceivedFile::IsCompleted() const
{
    return ReceivedBytes() == SizeBytes;
}

double ReceivedFile::CompletedPercent() const
{
    return SizeBytes == 0 ? 1.0 : double(ReceivedBytes()) / double(SizeBytes);
}

} // namespace PcLink::FileTransfer
