#pragma once

#include "CoreTarvik/Data/RingStorage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

/// Where a run of slices lies in a ring. A slice is one instant, and has one entry for each coil; slice 0 is the
/// oldest.
struct RingLayout {
    int start_loc = 0;  ///< entry of slice 0, coil 0
    int width = 0;      ///< entries in a slice
    int length = 0;     ///< slices in the run
    int array_size = 0; ///< entries in the ring

    /// Brings an entry that is less than one turn outside the ring back into it.
    [[nodiscard]] constexpr int wrapped(int entry) const
    {
        return entry < 0 ? entry + array_size : entry >= array_size ? entry - array_size : entry;
    }

    [[nodiscard]] constexpr int index(int slice, int coil = 0) const
    {
        return wrapped(start_loc + slice * width + coil);
    }

    /// Slices that the ring has room for.
    [[nodiscard]] constexpr int capacity() const { return width > 0 ? array_size / width : 0; }

    [[nodiscard]] constexpr RingLayout part(int firstSlice, int slices) const
    {
        return {index(firstSlice), width, slices, array_size};
    }

    /// The newest `slices` slices, or as many as there are.
    [[nodiscard]] constexpr RingLayout newest(int slices) const
    {
        const int count = std::clamp(slices, 0, length);
        return part(length - count, count);
    }

    /// Lengthens the run at its newest end. A full ring loses its oldest slices.
    constexpr void advance(int slices)
    {
        const std::int64_t lost = std::max<std::int64_t>(0, std::int64_t{length} + slices - capacity());
        if (lost > 0 && array_size > 0)
            start_loc = static_cast<int>((start_loc + lost * width) % array_size);
        length = static_cast<int>(std::int64_t{length} + slices - lost);
    }

    /// Calls `visit(firstEntry, entries, entriesBefore)` for the run up to the ring's end, then for any rest.
    constexpr void forEachStretch(const auto& visit) const
    {
        const int entries = length * width;
        const int unbroken = std::min(entries, array_size - start_loc);
        if (unbroken > 0)
            visit(start_loc, unbroken, 0);
        if (entries > unbroken)
            visit(0, entries - unbroken, unbroken);
    }

    bool operator==(const RingLayout&) const = default;
};

/// When each stretch of a ring's entries was last written, for readers that keep reductions of it from one frame to
/// the next. The moments count the writes to every ring, so a ring that takes the place of another, even at the same
/// address, is never taken for it.
class RingChanges {
public:
    static constexpr int entriesPerStamp = 1024;
    static constexpr std::uint64_t never = UINT64_MAX;

    /// The ring has been made anew with `entries` entries.
    void resize(int entries)
    {
        size = entries;
        stamps.assign((entries + entriesPerStamp - 1) / entriesPerStamp, tick());
    }

    /// `entries` entries from `first` on have been written, running on at the ring's start past its end.
    void wrote(int first, int entries)
    {
        const std::uint64_t moment = tick();
        forEachStampOf(stamps, size, first, entries, [&](std::uint64_t& stamp) { stamp = moment; });
    }
    void wrote(const RingLayout& slices) { wrote(slices.start_loc, slices.length * slices.width); }

    /// Whether any of the entries has been written after `moment`, which `now` gave.
    [[nodiscard]] bool writtenAfter(std::uint64_t moment, int first, int entries) const
    {
        bool written = moment == never;
        forEachStampOf(stamps, size, first, entries, [&](std::uint64_t stamp) { written = written || stamp > moment; });
        return written;
    }

    [[nodiscard]] static std::uint64_t now() { return clock.load(std::memory_order_relaxed); }

private:
    static std::uint64_t tick() { return clock.fetch_add(1, std::memory_order_relaxed) + 1; }

    /// Visits the stamps of the entries from `first` on, which lie in one stretch or in two where they run on.
    template <class Stamps>
    static void forEachStampOf(Stamps& stamps, int size, int first, int entries, const auto& visit)
    {
        const auto visitStretch = [&](int begin, int end) {
            for (int stamp = begin / entriesPerStamp; stamp <= (end - 1) / entriesPerStamp; ++stamp)
                visit(stamps[stamp]);
        };
        if (entries >= size) {
            std::ranges::for_each(stamps, visit);
            return;
        }
        if (entries <= 0)
            return;
        visitStretch(first, std::min(size, first + entries));
        if (first + entries > size)
            visitStretch(0, first + entries - size);
    }

    int size = 0;
    std::vector<std::uint64_t> stamps;
    static inline constinit std::atomic<std::uint64_t> clock = 0;
};

/// A run of slices and the ring that holds them. False when there is no ring.
template <class Value>
struct RingView : RingLayout {
    std::span<const Value> values;
    const RingChanges* changes = nullptr; ///< none when the ring does not tell

    [[nodiscard]] Value at(int slice, int coil = 0) const { return values[index(slice, coil)]; }
    explicit operator bool() const { return !values.empty(); }
};

/// A point of the impedance plane.
struct PlanePoint {
    float h = 0;
    float v = 0;

    [[nodiscard]] float squaredMagnitude() const { return h * h + v * v; }

    PlanePoint operator+(PlanePoint other) const { return {h + other.h, v + other.v}; }
    PlanePoint operator-(PlanePoint other) const { return {h - other.h, v - other.v}; }
    PlanePoint operator*(float factor) const { return {h * factor, v * factor}; }
    bool operator==(const PlanePoint&) const = default;
};

/// A channel's signal as it is shown, in display units: 1.0 spans the screen's ten divisions. It looks into the
/// channel's own rings, and holds until the data set next changes. False when there is no such data.
struct PreparedWindow : RingLayout {
    std::span<const float> horz;
    std::span<const float> vert;
    const RingChanges* changes = nullptr; ///< none when the rings do not tell

    [[nodiscard]] PlanePoint entry(int index) const { return {horz[index], vert[index]}; }
    [[nodiscard]] PlanePoint at(int slice, int coil = 0) const { return entry(index(slice, coil)); }
    [[nodiscard]] RingView<float> Horz() const { return {*this, horz, changes}; }
    [[nodiscard]] RingView<float> Vert() const { return {*this, vert, changes}; }
    explicit operator bool() const { return !horz.empty(); }
};

/// The two rings behind a `PreparedWindow`.
struct PlaneRings {
    RingStorage<float> horz;
    RingStorage<float> vert;

    /// Rings of another size are replaced by zeros.
    void resize(int entries)
    {
        if (entries != size())
            *this = {RingStorage<float>(entries), RingStorage<float>(entries)};
    }

    void set(int entry, PlanePoint point)
    {
        horz[entry] = point.h;
        vert[entry] = point.v;
    }

    [[nodiscard]] int size() const { return static_cast<int>(horz.size()); }
    [[nodiscard]] PreparedWindow window(const RingLayout& layout, const RingChanges* changes = nullptr) const
    {
        return {layout, horz, vert, changes};
    }
};
