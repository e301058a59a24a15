#pragma once

#include "Base/ParallelFor.h"
#include "CoreTarvik/Data/RingWindow.h"

#include <bit>
#include <cmath>

/// A view's reductions of fixed blocks of a ring's scans, kept from frame to frame, so that a line or a column that
/// covers many scans reads a few blocks and only its ragged ends from the samples. A block is redone once the ring
/// tells that any of its entries has been written since. Readers that run at once must not share a whole block.
template <class Value>
class ScanBlocks {
public:
    /// Readies the blocks, of `values` values each, for readers of `scansPerReader` scans of `scans`. Forgets them all
    /// when the ring, the layout of its scans, `what` they reduce or the best size of a block has changed.
    void follow(const RingView<float>& scans, int scansPerReader, int values, int what = 0)
    {
        // A reader takes about scansPerReader / size blocks and up to two blocks' worth of ragged ends, so the best
        // size lies near the root of its scans. Looking a block up costs about as much as reading 32 values, so blocks
        // of fewer values are made longer.
        const double lookUp = std::max(1.0, 32.0 / std::max(1, values));
        const int size =
            scansPerReader < 16
                ? 0
                : static_cast<int>(std::bit_floor(static_cast<unsigned>(std::sqrt(scansPerReader * lookUp))));
        const bool usable = size > 0 && scans.changes && scans.width > 0 && scans.array_size % scans.width == 0;
        const Key wanted = usable ? keyOf(scans, what) : Key{};
        if (wanted == key && size == scansPerBlock && values == valuesPerBlock)
            return;
        key = wanted;
        scansPerBlock = usable ? size : 0;
        valuesPerBlock = values;
        if (!usable)
            return;
        const int blocks = (scans.capacity() + size - 1) / size;
        reductions.assign(static_cast<std::size_t>(blocks) * values, Value{});
        reducedAt.assign(blocks, RingChanges::never);
    }

    /// Whether the blocks serve `scans`.
    [[nodiscard]] bool serve(const RingView<float>& scans, int what = 0) const
    {
        return scansPerBlock > 0 && key == keyOf(scans, what);
    }

    /// Has `reduce(scans, fresh)` fold straight from the samples, into `fresh` when it is given and else into the
    /// reader's result, and `fold(block)` take a whole block, so that between them they cover `covered`.
    void visit(const RingView<float>& scans, Base::Section covered, const auto& reduce, const auto& fold)
    {
        const int ringSlots = scans.capacity();
        int scan = covered.begin;
        int slot = (scans.index(scan) - key.phase) / scans.width;
        while (scan < covered.end) {
            const int index = slot / scansPerBlock;
            const int blockEnd = std::min(ringSlots, (index + 1) * scansPerBlock);
            const int count = std::min(blockEnd - slot, covered.end - scan);
            if (slot == index * scansPerBlock && count == blockEnd - slot) {
                const std::span<Value> reduced =
                    std::span(reductions).subspan(static_cast<std::size_t>(index) * valuesPerBlock, valuesPerBlock);
                std::uint64_t& at = reducedAt[index];
                if (scans.changes->writtenAfter(at, scans.index(scan), count * scans.width)) {
                    at = RingChanges::now();
                    reduce(Base::Section{scan, scan + count}, reduced);
                }
                fold(std::span<const Value>(reduced));
            } else {
                reduce(Base::Section{scan, scan + count}, std::span<Value>{});
            }
            scan += count;
            slot = blockEnd == ringSlots ? 0 : blockEnd;
        }
    }

private:
    struct Key {
        const float* ring = nullptr;
        const RingChanges* changes = nullptr;
        int array_size = 0, width = 0, phase = 0, what = 0;

        bool operator==(const Key&) const = default;
    };
    [[nodiscard]] static Key keyOf(const RingView<float>& scans, int what)
    {
        return {scans.values.data(), scans.changes, scans.array_size, scans.width, scans.start_loc % scans.width, what};
    }

    Key key;
    int scansPerBlock = 0;
    int valuesPerBlock = 0;
    std::vector<Value> reductions;
    std::vector<std::uint64_t> reducedAt; ///< as `RingChanges::now` gave it
};
