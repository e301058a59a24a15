#pragma once

#include "Base/ParallelFor.h"
#include "Tarvik/Displays/Render/DirectLissajous.h"

#include <array>
#include <optional>

/// A trace of this many samples goes over itself so often that smoothing its edges no longer shows.
inline constexpr int denseTraceSamples = 12'000;

/// Draws one coil's trace in solid pixels, shared among the workers. It leaves out every step that begins or ends
/// outside the picture, and is true when there was none.
[[nodiscard]] bool drawDenseTrace(PixelBuffer& picture, const PreparedWindow& window, int coil,
                                  const PlaneMapping& mapping, Pixel color);

/// `box` reaches from the first pixel to the last.
[[nodiscard]] inline bool liesIn(QPointF point, QSizeF box)
{
    return point.x() >= 0 && point.x() <= box.width() && point.y() >= 0 && point.y() <= box.height();
}

/// The pixel on which a solid trace puts a point, none outside the picture.
[[nodiscard]] inline std::optional<QPoint> solidPixel(QPointF point, QSizeF box)
{
    if (!liesIn(point, box))
        return std::nullopt;
    return QPoint(static_cast<int>(point.x() + 0.5), static_cast<int>(point.y() + 0.5));
}

/// Calls `visit(x, y)` for the pixels that a solid trace lights between two of its points, leaving out both ends.
/// The pixels depend on the two points alone, so that a step can be taken away just as it was added.
inline void forEachPixelBetween(QPoint from, QPoint to, const auto& visit)
{
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    if (steps < 2)
        return;
    const QPointF step = QPointF(to - from) / steps;
    QPointF point = from + QPointF(0.5, 0.5);
    for (int left = steps - 1; left > 0; --left) {
        point += step;
        visit(static_cast<int>(point.x()), static_cast<int>(point.y()));
    }
}

/// The solid pixels of a dense trace, kept from frame to frame as a count, for each pixel, of the trace's points and
/// steps that cover it. A frame takes away and adds only the samples that have left, entered or been rewritten since
/// the last, as the rings' record of their writes tells, so its cost follows what has changed and not the length of
/// the window. A pixel is lit while its count is above zero: just the pixels that `drawDenseTrace` lights.
class DenseTrace {
public:
    /// Brings the counts to the window, as `mapping` places it on a picture of `size`. False when the rings do not
    /// record their writes, and the trace has to be drawn afresh.
    [[nodiscard]] bool follow(const SearchArea& area, const PlaneMapping& mapping, QSize size);
    /// The backdrop, with the pixels that the trace covers in `color`.
    void paint(PixelBuffer& picture, const PixelBuffer& backdrop, Pixel color) const;
    /// Whether a step of the trace begins or ends outside the picture.
    [[nodiscard]] bool leavesThePicture() const { return outside > 0; }
    /// Calls `visit(scans)` for the runs of the window's scans, oldest first, that hold every step which begins or
    /// ends outside the picture. Between two runs the trace stays inside for a step at least.
    void forEachExcursion(const auto& visit) const;

    /// The frames so far that counted the window afresh, and those that took away and added only what had changed.
    struct Frames {
        int afresh = 0;
        int caughtUp = 0;
    };
    [[nodiscard]] const Frames& frames() const { return followed; }

private:
    /// A point's pixel, as x in the low and y in the high half; `away` outside the picture.
    using Code = std::int32_t;
    static constexpr Code away = -1;
    static constexpr int slotsPerBlock = 1024;
    /// The most codes that a trace keeps, for a window over many coils of a long ring.
    static constexpr std::size_t mostCodes = 1 << 22;

    struct Key {
        const float* horz = nullptr;
        const float* vert = nullptr;
        const RingChanges* changes = nullptr;
        int array_size = 0, width = 0, phase = 0, firstCoil = 0, lastCoil = 0;
        PlaneMapping mapping;
        QSize size;

        bool operator==(const Key&) const = default;
    };
    /// Scans as slots of the ring, counted on past its end: `first` holds the oldest.
    struct Span {
        std::int64_t first = 0;
        std::int64_t end = 0;

        [[nodiscard]] std::int64_t size() const { return std::max<std::int64_t>(0, end - first); }
    };
    /// Adds to the counts of one set of pixels.
    struct Tally {
        std::uint32_t* counts;
        int width;
        std::uint32_t delta; ///< 1 or, wrapping round, -1

        void point(Code code, std::uint32_t times) const { counts[indexOf(code)] += times * delta; }
        void step(Code from, Code to) const
        {
            if (from != away && to != away && from != to)
                forEachPixelBetween(pixelOf(from), pixelOf(to), [&](int x, int y) { counts[y * width + x] += delta; });
        }
        [[nodiscard]] int indexOf(Code code) const { return (code >> 16) * width + (code & 0xFFFF); }
    };

    [[nodiscard]] static QPoint pixelOf(Code code) { return {code & 0xFFFF, code >> 16}; }
    /// Whether a step from one point to the next lights pixels between them.
    [[nodiscard]] static bool isLong(Code from, Code to)
    {
        return from != away &&
               (std::abs((from & 0xFFFF) - (to & 0xFFFF)) >= 2 || std::abs((from >> 16) - (to >> 16)) >= 2);
    }
    /// Turns samples into codes.
    struct Placing;
    void forget(const Key& wanted);
    /// Counts the window afresh, shared among the workers.
    void rebuild(const PreparedWindow& window, Span now);
    /// Takes away and adds what has changed since the last frame. False when counting afresh costs less.
    [[nodiscard]] bool catchUp(const PreparedWindow& window, Span now);
    /// The stretches of `common` that have been written since the last frame, joined where they touch.
    [[nodiscard]] std::vector<Span> rewritten(Span common) const;
    /// Calls `visit(slot, length, at)` for the runs of slots of `stretch` that do not pass the ring's end.
    void forEachRun(Span stretch, const auto& visit) const;
    /// Takes the codes of the slots of `stretch` from the window, whose oldest scan lies in slot `first`.
    void place(const PreparedWindow& window, std::int64_t first, Span stretch);
    /// One worker's share of `rebuild`: it places and adds the points of `own` and the steps into them.
    void countAfresh(const PreparedWindow& window, std::int64_t first, Span own, const Tally& add);
    /// Takes the codes of one coil, as `place` does.
    void placeColumn(const PreparedWindow& window, std::int64_t first, Span stretch, int coil);
    /// Adds `tally` for the points of `points` and the steps from the points of `steps`.
    void count(const Tally& tally, Span points, Span steps);

    [[nodiscard]] int coils() const { return key.lastCoil - key.firstCoil + 1; }
    [[nodiscard]] int capacity() const { return key.array_size / key.width; }
    [[nodiscard]] std::int64_t slotOf(std::int64_t at) const { return (at % capacity() + capacity()) % capacity(); }
    [[nodiscard]] Tally tally(std::vector<std::uint32_t>& into, int delta) const
    {
        return {into.data(), key.size.width(), static_cast<std::uint32_t>(delta)};
    }

    Key key;
    std::optional<Span> shown;
    std::uint64_t countedAt = RingChanges::never; ///< as `RingChanges::now` gave it
    std::vector<Code> codes;                      ///< for each slot of the ring and coil shown
    std::vector<std::uint32_t> counts;            ///< for each pixel
    /// Points outside the picture, in all and in each block of slots.
    int outside = 0;
    std::vector<int> outsideIn;
    /// The workers' own counts while the trace is counted afresh; all zero between.
    std::array<std::vector<std::uint32_t>, Base::WorkerPool::workers> shares;
    Frames followed;
};

void DenseTrace::forEachExcursion(const auto& visit) const
{
    if (!shown || outside == 0)
        return;
    const std::int64_t scans = shown->size();
    std::optional<Base::Section> run;
    for (std::int64_t at = shown->first; at < shown->end;) {
        const std::int64_t slot = slotOf(at);
        const std::int64_t block = slot / slotsPerBlock;
        const std::int64_t length = std::min({shown->end - at, (block + 1) * slotsPerBlock - slot, capacity() - slot});
        if (outsideIn[block] > 0) {
            // With the steps into and out of the block.
            const int begin = static_cast<int>(std::max<std::int64_t>(0, at - shown->first - 1));
            const int end = static_cast<int>(std::min(scans, at - shown->first + length + 1));
            if (run && begin <= run->end) {
                run->end = end;
            } else {
                if (run)
                    visit(*run);
                run = Base::Section{begin, end};
            }
        }
        at += length;
    }
    if (run)
        visit(*run);
}
