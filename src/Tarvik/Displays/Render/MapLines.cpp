/*
 * Works out the values of a map line by line from a ring of scans. `scansOf` gives the section of
 * scans behind a line, and `read` either blends two neighbours or folds a longer section with
 * `stronger`. The constructor readies the shared blocks for the folding case, and `read` goes
 * through them as long as they still serve the ring, otherwise straight to the samples.
 */
#include "Tarvik/Displays/Render/MapLines.h"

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

MapLines::MapLines(const RingView<float>& scans, int lines, MapBlocks* blocks)
    : scans(scans), lines(lines), blocks(blocks)
{
    if (blocks && scans.length > lines)
        blocks->follow(scans, scans.length / lines, scans.width);
}

Base::Section MapLines::scansOf(int line) const
{
    if (scans.length <= lines) {
        const int first = std::min(static_cast<int>(positionOf(line)), scans.length - 2);
        return {first, first + 2};
    }
    const double stride = static_cast<double>(scans.length) / lines;
    // The end is rounded just as the next line's begin, so lines neither overlap nor leave scans
    // out: 10 scans on 4 lines split at 0, 3, 5, 8 and 10.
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
    // Zero is the weakest value, so the first fold into it takes over any sample that is not zero.
    std::ranges::fill(values, 0);
    if (!blocks || !blocks->serve(scans))
        return reduceScans(scans, covered, values);
    blocks->visit(
        scans, covered,
        [&](Base::Section some, std::span<float> block) {
            if (block.empty())
                return reduceScans(scans, some, values);
            // A block that is redone still holds its former reduction, which would otherwise
            // outlive the samples it came from.
            std::ranges::fill(block, 0);
            reduceScans(scans, some, block);
        },
        [&](std::span<const float> block) {
            const float* __restrict const from = block.data();
            float* __restrict const to = values.data();
            for (int coil = 0; coil < coils(); ++coil)
                to[coil] = stronger(to[coil], from[coil]);
        });
}
