#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Base {

static_assert(std::endian::native == std::endian::little, "Files and packets are read and written in memory order");

using Bytes = std::vector<std::byte>;
using ByteView = std::span<const std::byte>;

/// A number, or a packed record of numbers, that is stored as it lies in memory.
template <class T>
concept Storable = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::is_same_v<T, bool>;

/// The bytes of any contiguous container or string view.
[[nodiscard]] ByteView bytesOf(const auto& container)
{
    return std::as_bytes(std::span(container.data(), static_cast<std::size_t>(container.size())));
}

[[nodiscard]] inline std::string_view textOf(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// A file or a peer sent something that cannot be what it claims to be.
class CorruptData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads little-endian values from bytes that nobody vouches for. A read past the end, or a negative count, throws
/// `CorruptData` before anything is allocated.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : rest(bytes) {}

    [[nodiscard]] std::size_t remaining() const { return rest.size(); }
    [[nodiscard]] bool atEnd() const { return rest.empty(); }

    /// The next `count` items of `itemSize` bytes each, without copying them.
    ByteView take(std::int64_t count, std::size_t itemSize = 1);

    template <Storable T>
    T read()
    {
        T value;
        std::memcpy(&value, take(sizeof value).data(), sizeof value);
        return value;
    }

    template <Storable T>
    std::vector<T> readArray(std::int64_t count)
    {
        const ByteView source = take(count, sizeof(T));
        std::vector<T> values(static_cast<std::size_t>(count));
        if (!values.empty())
            std::memcpy(values.data(), source.data(), source.size());
        return values;
    }

    /// One byte; anything but zero is true.
    bool readBool() { return read<std::uint8_t>() != 0; }
    /// The bytes that follow an int32 byte count.
    ByteView readBlock() { return take(read<std::int32_t>()); }
    std::string readText() { return std::string(textOf(readBlock())); }

private:
    ByteView rest;
};

/// Builds what `ByteReader` reads.
class ByteWriter {
public:
    template <Storable T>
    void write(const T& value)
    {
        append(std::as_bytes(std::span(&value, 1)));
    }

    void append(ByteView more);
    void writeBool(bool value) { write<std::uint8_t>(value); }
    /// An int32 byte count, then the bytes.
    void writeBlock(ByteView block);
    void writeText(std::string_view text) { writeBlock(bytesOf(text)); }

    [[nodiscard]] ByteView view() const { return bytes; }
    [[nodiscard]] Bytes release() { return std::move(bytes); }

private:
    Bytes bytes;
};

} // namespace Base
