#pragma once

#include "Base/Bytes.h"
#include "PcLink/Messaging/Tools/Time.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace PcLink {

using Base::Bytes;
using Base::ByteView;

namespace StreamTools {

/// Bytes that any number of threads can read at once, since every read names its own position.
class ThreadSafeStream {
public:
    virtual ~ThreadSafeStream() = default;

    [[nodiscard]] virtual std::int64_t Length() const = 0;
    /// Up to `scratch.size()` bytes, none at the end. The result lies in `scratch` or in the stream's own memory.
    [[nodiscard]] virtual ByteView Read(std::int64_t position, std::span<std::byte> scratch) const = 0;

    [[nodiscard]] static std::shared_ptr<const ThreadSafeStream> Owning(Bytes bytes);
    /// Reads the caller's memory in place, which must outlive the stream.
    [[nodiscard]] static std::shared_ptr<const ThreadSafeStream> Borrowing(ByteView bytes);
    /// A regular file, read-only and open for as long as the stream lives. Throws `std::system_error`.
    [[nodiscard]] static std::shared_ptr<const ThreadSafeStream> OpenFile(const std::filesystem::path& file);
};

/// A slice of a stream, sent as a payload without being copied into memory first.
class StreamSendWrapper {
public:
    explicit StreamSendWrapper(Bytes bytes = {});
    explicit StreamSendWrapper(const std::shared_ptr<const ThreadSafeStream>& stream);
    StreamSendWrapper(std::shared_ptr<const ThreadSafeStream> stream, std::int64_t start, std::int64_t length);

    [[nodiscard]] std::int64_t Start() const { return start; }
    [[nodiscard]] std::int64_t Length() const { return length; }

    /// Hands the slice over piece by piece, and gives the number of bytes there were: fewer when the stream ends early.
    std::int64_t ForEachPiece(std::size_t pieceSize, const std::function<void(ByteView)>& take) const;
    [[nodiscard]] Bytes ToArray() const;
    [[nodiscard]] std::string MD5CheckSum() const;

private:
    std::shared_ptr<const ThreadSafeStream> stream;
    std::int64_t start;
    std::int64_t length;
};

/// How long a destination may take over each buffer.
struct WriteAllowance {
    int writeBufferSize;
    double timeoutMSPerKBWrite;
    Milliseconds minTimeoutMS;

    [[nodiscard]] Milliseconds WriteWaitTime() const;
};

struct Copied {
    std::int64_t bytes;
    double msPerKB;
};

/// Takes the bytes within the time, or gives false.
using TimedDestination = std::function<bool(ByteView, Milliseconds)>;

/// The timed copy. Throws `TimeoutException` when the destination stops taking data.
Copied Write(const StreamSendWrapper& source, const TimedDestination& destination, const WriteAllowance& allowance);

/// 32 lowercase hexadecimal digits.
[[nodiscard]] std::string MD5(ByteView bytes);

} // namespace StreamTools

using StreamTools::StreamSendWrapper;

namespace Adler32Checksum {
[[nodiscard]] std::int64_t GenerateCheckSum(ByteView buffer);
[[nodiscard]] std::int64_t GenerateCheckSumSplitBuffer(std::span<const ByteView> splitBuffer);
} // namespace Adler32Checksum

} // namespace PcLink
