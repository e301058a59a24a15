#pragma once

#include "CoreTarvik/Data/RingStorage.h"

#include <algorithm>
#include <cstdint>
#include <span>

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

/// A run of slices and the ring that holds them. False when there is no ring.
template <class Value>
struct RingView : RingLayout {
    std::span<const Value> values;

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

    [[nodiscard]] PlanePoint entry(int index) const { return {horz[index], vert[index]}; }
    [[nodiscard]] PlanePoint at(int slice, int coil = 0) const { return entry(index(slice, coil)); }
    [[nodiscard]] RingView<float> Horz() const { return {*this, horz}; }
    [[nodiscard]] RingView<float> Vert() const { return {*this, vert}; }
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
    [[nodiscard]] PreparedWindow window(const RingLayout& layout) const { return {layout, horz, vert}; }
};
