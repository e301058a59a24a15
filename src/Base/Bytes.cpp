/*
 * Checks lengths on both ways through a byte stream: the reader before handing out a view, the
 * writer before narrowing a size to 32 bits.
 */
#include "Base/Bytes.h"

#include <utility>

namespace Base {

ByteView ByteReader::take(std::int64_t count, std::size_t itemSize)
{
    if (count < 0)
        throw CorruptData("negative length");
    // Dividing avoids the overflow that `count * itemSize` could cause. With 10 bytes left and
    // items of 4, 10 / 4 = 2, so a count of 3 throws.
    if (itemSize != 0 && std::cmp_greater(count, rest.size() / itemSize))
        throw CorruptData("unexpected end of data");
    const ByteView taken = rest.first(static_cast<std::size_t>(count) * itemSize);
    rest = rest.subspan(taken.size());
    return taken;
}

void ByteWriter::append(ByteView more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

void ByteWriter::writeBlock(ByteView block)
{
    if (!std::in_range<std::int32_t>(block.size()))
        throw std::length_error("block too long for its length field");
    write(static_cast<std::int32_t>(block.size()));
    append(block);
}

} // namespace Base
