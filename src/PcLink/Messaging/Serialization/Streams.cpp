/*
 * Gives memory and files one way of being read by position, and builds array copies, MD5 sums and
 * timed writes on it. A `StreamSendWrapper` marks a slice of a stream, and its `ForEachPiece` is
 * the loop through which `ToArray`, `MD5CheckSum` and `Write` get their bytes. Streams keep no
 * read position, so several wrappers can share one. The Adler-32 functions stand apart and work on
 * buffers in memory.
 */
#include "PcLink/Messaging/Serialization/Streams.h"

#include "PcLink/Messaging/Failures.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace PcLink::StreamTools {
namespace {

constexpr std::size_t internalPieceSize = 8000;
constexpr std::int32_t largestInt32 = std::numeric_limits<std::int32_t>::max();

class MemoryStream final : public ThreadSafeStream {
public:
    explicit MemoryStream(Bytes&& bytes) : owned(std::move(bytes)), content(owned) {}
    explicit MemoryStream(ByteView bytes) : content(bytes) {}

    std::int64_t Length() const override { return std::ssize(content); }

    ByteView Read(std::int64_t position, std::span<std::byte> scratch) const override
    {
        // A position past the end is pulled back to it and gives an empty view; a negative one
        // must not be passed. With 10 bytes, position 7 and a scratch of 8, the last 3 bytes are
        // returned. The scratch only limits the size here, and nothing is copied into it.
        const ByteView rest = content.subspan(static_cast<std::size_t>(std::min(position, Length())));
        return rest.first(std::min(rest.size(), scratch.size()));
    }

private:
    // Must stay declared ahead of `content`: members are initialised in this order, and `content`
    // looks at the bytes after they have moved in here.
    Bytes owned;
    ByteView content;
};

class FileStream final : public ThreadSafeStream {
public:
    // Without O_NONBLOCK, opening a pipe would wait for its writer.
    explicit FileStream(const std::filesystem::path& file)
        : descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        // A throw from the constructor skips the destructor, so the invalid descriptor is never
        // closed.
        if (descriptor < 0)
            throw std::system_error(errno, std::generic_category(), file);
    }
    ~FileStream() override { ::close(descriptor); }
    // A second owner would close the descriptor again, when its number might already belong to
    // another file.
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::int64_t Length() const override
    {
        // The size is asked for afresh on each call. The kind of file is checked here and not at
        // opening, so a pipe or a directory opens and then fails on its first `Length`.
        struct stat facts {};
        if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode))
            throw std::system_error(std::make_error_code(std::errc::invalid_argument), "not a regular file");
        return facts.st_size;
    }

    ByteView Read(std::int64_t position, std::span<std::byte> scratch) const override
    {
        // `pread` leaves the descriptor's shared offset alone, which lets threads read at once. It
        // may return fewer bytes than asked for, and returns 0 at the end of the file.
        const ssize_t count = TEMP_FAILURE_RETRY(::pread(descriptor, scratch.data(), scratch.size(), position));
        if (count < 0)
            throw std::system_error(errno, std::generic_category());
        return scratch.first(static_cast<std::size_t>(count));
    }

private:
    int descriptor;
};

} // namespace

std::shared_ptr<const ThreadSafeStream> ThreadSafeStream::Owning(Bytes bytes)
{
    return std::make_shared<MemoryStream>(std::move(bytes));
}

std::shared_ptr<const ThreadSafeStream> ThreadSafeStream::Borrowing(ByteView bytes)
{
    return std::make_shared<MemoryStream>(bytes);
}

std::shared_ptr<const ThreadSafeStream> ThreadSafeStream::OpenFile(const std::filesystem::path& file)
{
    return std::make_shared<FileStream>(file);
}

StreamSendWrapper::StreamSendWrapper(Bytes bytes) : StreamSendWrapper(ThreadSafeStream::Owning(std::move(bytes))) {}

StreamSendWrapper::StreamSendWrapper(const std::shared_ptr<const ThreadSafeStream>& stream)
    : StreamSendWrapper(stream, 0, stream->Length())
{
}

StreamSendWrapper::StreamSendWrapper(std::shared_ptr<const ThreadSafeStream> stream, std::int64_t start,
                                     std::int64_t length)
    : stream(std::move(stream)), start(start), length(length)
{
    // Only negative values are refused. A slice that reaches past the end of the stream is
    // accepted here and comes to light during reading.
    if (start < 0)
        throw ArgumentException("Provided start value cannot be less than 0.", "start");
    if (length < 0)
        throw ArgumentException("Provided length value cannot be less than 0.", "length");
}

std::int64_t StreamSendWrapper::ForEachPiece(std::size_t pieceSize, const std::function<void(ByteView)>& take) const
{
    // The buffer is never larger than the slice: 20000 bytes in pieces of 8000 arrive as 8000,
    // 8000 and 4000. An empty slice never calls `take`. The buffer is reused, so `take` must not
    // keep the view it is given.
    Bytes scratch(std::min<std::uint64_t>(pieceSize, length));
    std::int64_t completed = 0;
    while (completed < length) {
        const std::size_t wanted = std::min<std::uint64_t>(scratch.size(), length - completed);
        const ByteView piece = stream->Read(start + completed, std::span(scratch).first(wanted));
        // An empty read means that the stream ended before the slice did; without this exit the
        // loop would never finish.
        if (piece.empty())
            break;
        take(piece);
        completed += std::ssize(piece);
    }
    return completed;
}

Bytes StreamSendWrapper::ToArray() const
{
    if (length > largestInt32)
        throw std::overflow_error(
            "Unable to return array whose size is larger than int.MaxValue. Consider requesting multiple smaller arrays.");
    Base::ByteWriter all;
    // The count falls below `length` only when the stream ended early, and a partial array is
    // never returned.
    if (ForEachPiece(internalPieceSize, [&](ByteView piece) { all.append(piece); }) < length)
        throw std::out_of_range("Provided start and length parameters reference past the end of the available stream.");
    return all.release();
}

std::string StreamSendWrapper::MD5CheckSum() const
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_md5(), nullptr) != 1)
        throw NotSupportedException("MD5 is not available.");
    ForEachPiece(internalPieceSize, [&](ByteView piece) { EVP_DigestUpdate(hash.get(), piece.data(), piece.size()); });
    std::array<unsigned char, 16> digest;
    EVP_DigestFinal_ex(hash.get(), digest.data(), nullptr);
    // Two digits for each byte keep the leading zeros, so the byte 10 appears as "0a" and the text
    // is always 32 long.
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string MD5(ByteView bytes)
{
    return StreamSendWrapper(ThreadSafeStream::Borrowing(bytes)).MD5CheckSum();
}

Milliseconds WriteAllowance::WriteWaitTime() const
{
    // A buffer of 8192 bytes at 2 ms per KB earns 16 ms, which `minTimeoutMS` may then raise. The
    // clamp comes before the cast because converting a double that does not fit in the integer is
    // undefined.
    const double earned = std::clamp<double>(writeBufferSize / 1024.0 * timeoutMSPerKBWrite, 0, largestInt32);
    return std::max(minTimeoutMS, Milliseconds(static_cast<std::int32_t>(earned)));
}

Copied Write(const StreamSendWrapper& source, const TimedDestination& destination, const WriteAllowance& allowance)
{
    const Milliseconds wait = allowance.WriteWaitTime();
    const Stopwatch stopwatch;
    // Each piece gets the full wait, even a shorter last one. Pieces taken before a timeout stay
    // with the destination.
    const std::int64_t bytes = source.ForEachPiece(allowance.writeBufferSize, [&](ByteView piece) {
        if (!destination(piece, wait))
            throw TimeoutException(fmt::format("Write timed out after {}ms", wait.count()));
    });
    // The rate is spread over the slice's length: 2048 bytes in 10 ms give 5 ms per KB. An empty
    // slice would divide by zero, so its rate is 0.
    return {bytes, source.Length() > 0 ? stopwatch.ElapsedMilliseconds() * 1024 / double(source.Length()) : 0};
}

} // namespace PcLink::StreamTools

namespace PcLink::Adler32Checksum {

std::int64_t GenerateCheckSum(ByteView buffer)
{
    return GenerateCheckSumSplitBuffer({&buffer, 1});
}

std::int64_t GenerateCheckSumSplitBuffer(std::span<const ByteView> splitBuffer)
{
    constexpr std::int64_t modulus = 65521;
    std::int64_t a = 1;
    std::int64_t b = 0;
    // Both sums carry on from one buffer to the next, so the result does not depend on where the
    // data is split. The bytes 1 and 2 take `a` from 1 to 2 to 4 and `b` from 0 to 2 to 6, giving
    // 6 * 65536 + 4 = 393220. No data gives 1.
    for (const ByteView buffer : splitBuffer) {
        for (const std::byte byte : buffer) {
            a = (a + std::to_integer<int>(byte)) % modulus;
            b = (b + a) % modulus;
        }
    }
    // Both sums stay below 65521 and so fit in 16 bits, which keeps the halves from overlapping.
    return b << 16 | a;
}

} // namespace PcLink::Adler32Checksum
