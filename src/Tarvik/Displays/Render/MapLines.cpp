#include "Tarvik/Displays/Render/MapLines.h"

#include <bit>
#include <cmath>

void reduceScans(const RingView<float>& scans, Base::Section covered, std::span<float> values)
{
    for (int scan = covered.begin; scan < covered.end; ++scan) {
        scans.part(scan, 1).forEachStretch([&](int first, int entries, int firstCoil) {
            const float* __restrict const from = scans.values.data() + first;
            float* __restrict const to = values.data() + firstCoil;
            for (int entry = 0; entry < entries; ++entry)
                to[entry] = stronger(to[entry], from[entry]);
        });
    }
}

void MapBlocks::follow(const RingView<float>& scans, int scansPerLine)
{
    // A line reads about scansPerLine / size blocks and up to two blocks' worth of ragged ends, so the best size lies
    // near the root of its scans.
    const int size =
        scansPerLine < 16 ? 0 : static_cast<int>(std::bit_floor(static_cast<unsigned>(std::sqrt(scansPerLine))));
    const bool usable = size > 0 && scans.changes && scans.width > 0 && scans.array_size % scans.width == 0;
    const Key wanted = usable ? keyOf(scans) : Key{};
    if (wanted == key && size == scansPerBlock)
        return;
    key = wanted;
    scansPerBlock = usable ? size : 0;
    if (!usable)
        return;
    const int blocks = (scans.capacity() + size - 1) / size;
    reductions.assign(static_cast<std::size_t>(blocks) * scans.width, 0);
    reducedAt.assign(blocks, RingChanges::never);
}

void MapBlocks::reduce(const RingView<float>& scans, Base::Section covered, std::span<float> values)
{
    const int slots = scans.capacity();
    int scan = covered.begin;
    int slot = (scans.index(scan) - key.phase) / scans.width;
    while (scan < covered.end) {
        const int index = slot / scansPerBlock;
        const int blockEnd = std::min(slots, (index + 1) * scansPerBlock);
        const int count = std::min(blockEnd - slot, covered.end - scan);
        if (slot == index * scansPerBlock && count == blockEnd - slot) {
            const float* __restrict const reduced = block(scans, index, scan, count);
            float* __restrict const to = values.data();
            for (int coil = 0; coil < scans.width; ++coil)
                to[coil] = stronger(to[coil], reduced[coil]);
        } else {
            reduceScans(scans, {scan, scan + count}, values);
        }
        scan += count;
        slot = blockEnd == slots ? 0 : blockEnd;
    }
}

const float* MapBlocks::block(const RingView<float>& scans, int index, int firstScan, int count)
{
    const std::span<float> reduced =
        std::span(reductions).subspan(static_cast<std::size_t>(index) * scans.width, scans.width);
    std::uint64_t& at = reducedAt[index];
    if (scans.changes->writtenAfter(at, scans.index(firstScan), count * scans.width)) {
        at = RingChanges::now();
        std::ranges::fill(reduced, 0);
        reduceScans(scans, {firstScan, firstScan + count}, reduced);
    }
    return reduced.data();
}

MapLines::MapLines(const RingView<float>& scans, int lines, MapBlocks* blocks)
    : scans(scans), lines(lines), blocks(blocks)
{
    if (blocks && scans.length > lines)
        blocks->follow(scans, scans.length / lines);
}

Base::Section MapLines::scansOf(int line) const
{
    if (scans.length <= lines) {
        const int first = std::min(static_cast<int>(positionOf(line)), scans.length - 2);
        return {first, first + 2};
    }
    const double stride = static_cast<double>(scans.length) / lines;
    return {static_cast<int>(line * stride + 0.5), std::min(scans.length, static_cast<int>((line + 1) * stride + 0.5))};
}

void MapLines::read(int line, std::span<float> values) const
{
    const Base::Section covered = scansOf(line);
    if (scans.length <= lines) {
        const auto share = static_cast<float>(positionOf(line) - covered.begin);
        for (int coil = 0; coil < coils(); ++coil) {
            const float first = scans.at(covered.begin, coil);
            values[coil] = first + (scans.at(covered.begin + 1, coil) - first) * share;
        }
        return;
    }
    std::ranges::fill(values, 0);
    if (blocks && blocks->serve(scans))
        blocks->reduce(scans, covered, values);
    else
        reduceScans(scans, covered, values);
}
