#include "Tarvik/Displays/Render/MapLines.h"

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
    for (int scan = covered.begin; scan < covered.end; ++scan) {
        scans.part(scan, 1).forEachStretch([&](int first, int entries, int firstCoil) {
            const float* __restrict const from = scans.values.data() + first;
            float* __restrict const to = values.data() + firstCoil;
            for (int entry = 0; entry < entries; ++entry)
                to[entry] = stronger(to[entry], from[entry]);
        });
    }
}
