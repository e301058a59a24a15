#include "Tarvik/Displays/Render/DenseTrace.h"

#include "Base/ParallelFor.h"

#include <atomic>

namespace {

/// One worker's pen. The workers' stretches cross, but all of them write the same colour.
class SolidPen {
public:
    SolidPen(PixelBuffer& picture, Pixel color) : pixels(picture.row(0)), width(picture.width()), color(color) {}

    void lineTo(QPoint to)
    {
        // A dense trace stays on one pixel for many samples.
        if (down && to == at)
            return;
        const QPoint from = down ? at : to;
        at = to;
        down = true;
        plot(to.x(), to.y());
        const QPoint step = to - from;
        if (std::max(std::abs(step.x()), std::abs(step.y())) >= 2 && isNew(from, to))
            forEachPixelBetween(from, to, [&](int x, int y) { plot(x, y); });
    }

    void lift() { down = false; }

private:
    void plot(int x, int y)
    {
        // Reading first keeps the workers from taking a pixel's cache line from each other.
        const std::atomic_ref pixel(pixels[y * width + x]);
        if (pixel.load(std::memory_order_relaxed) != color)
            pixel.store(color, std::memory_order_relaxed);
    }

    /// Noise takes the same few steps over and over.
    bool isNew(QPoint from, QPoint to)
    {
        const auto number = [&](QPoint point) { return static_cast<std::uint64_t>(point.y() * width + point.x()); };
        const std::uint64_t step = number(from) << 32 | number(to);
        return std::exchange(recent[step * 0x9E3779B97F4A7C15 >> (64 - recentBits)], step) != step;
    }

    static constexpr int recentBits = 12;

    Pixel* pixels;
    int width;
    Pixel color;
    QPoint at;
    bool down = false;
    std::array<std::uint64_t, 1 << recentBits> recent{};
};

} // namespace

bool drawDenseTrace(PixelBuffer& picture, const PreparedWindow& window, int coil, const PlaneMapping& mapping,
                    Pixel color)
{
    std::atomic<bool> whole = true;
    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        const Base::Section own = Base::nthThreadSplit(window.length, share);
        const QSizeF box = picture.size() - QSize(1, 1);
        const PlaneMapping plane = mapping;
        const PreparedWindow samples = window;
        SolidPen pen(picture, color);
        bool inside = true;
        for (int scan = std::max(0, own.begin - 1); scan < own.end; ++scan) {
            if (const std::optional<QPoint> pixel = solidPixel(plane.pixel(samples.at(scan, coil)), box)) {
                pen.lineTo(*pixel);
            } else {
                pen.lift();
                inside = false;
            }
        }
        if (!inside)
            whole = false;
    });
    return whole;
}

bool DenseTrace::follow(const SearchArea& area, const PlaneMapping& mapping, QSize size)
{
    const PreparedWindow& window = area.window;
    const bool recorded =
        window.changes && window.width > 0 && window.array_size % window.width == 0 &&
        std::size_t(window.array_size / window.width) * (area.lastCoil - area.firstCoil + 1) <= mostCodes;
    if (!recorded || size.isEmpty()) {
        forget({});
        return false;
    }
    const Key wanted{window.horz.data(),
                     window.vert.data(),
                     window.changes,
                     window.array_size,
                     window.width,
                     window.start_loc % window.width,
                     area.firstCoil,
                     area.lastCoil,
                     mapping,
                     size};
    if (wanted != key)
        forget(wanted);
    const std::int64_t first = window.start_loc / window.width;
    const Span now{first, first + window.length};
    if (!shown || !catchUp(window, now))
        rebuild(window, now);
    shown = now;
    countedAt = RingChanges::now();
    return true;
}

void DenseTrace::forget(const Key& wanted)
{
    key = wanted;
    shown.reset();
    if (wanted.size.isEmpty())
        return;
    const std::size_t pixels = static_cast<std::size_t>(wanted.size.width()) * wanted.size.height();
    codes.assign(static_cast<std::size_t>(capacity()) * coils(), away);
    counts.assign(pixels, 0);
    outsideIn.assign((capacity() + slotsPerBlock - 1) / slotsPerBlock, 0);
    outside = 0;
    for (std::vector<std::uint32_t>& share : shares)
        share.assign(pixels, 0);
}

void DenseTrace::forEachRun(Span stretch, const auto& visit) const
{
    std::int64_t at = stretch.first;
    while (at < stretch.end) {
        const int slot = static_cast<int>(slotOf(at));
        const int length = static_cast<int>(std::min<std::int64_t>(stretch.end - at, capacity() - slot));
        visit(slot, length, at);
        at += length;
    }
}

void DenseTrace::place(const PreparedWindow& window, std::int64_t first, Span stretch)
{
    const QSizeF box = key.size - QSize(1, 1);
    forEachRun(stretch, [&](int slot, int length, std::int64_t at) {
        for (int scan = static_cast<int>(at - first), end = scan + length; scan < end; ++scan, ++slot) {
            for (int coil = 0; coil < coils(); ++coil)
                codes[slot * coils() + coil] = codeOf(key.mapping.pixel(window.at(scan, key.firstCoil + coil)), box);
        }
    });
}

void DenseTrace::count(const Tally& tally, Span points, Span steps)
{
    const int delta = static_cast<int>(tally.delta), width = coils();
    forEachRun(points, [&](int slot, int length, std::int64_t) {
        for (int end = slot + length; slot < end; ++slot) {
            for (int coil = 0; coil < width; ++coil) {
                const Code code = codes[slot * width + coil];
                if (code != away) {
                    tally.point(code, 1);
                } else {
                    outsideIn[slot / slotsPerBlock] += delta;
                    outside += delta;
                }
            }
        }
    });
    forEachRun(steps, [&](int slot, int length, std::int64_t) {
        for (int end = slot + length; slot < end; ++slot) {
            const int next = slot + 1 == capacity() ? 0 : slot + 1;
            for (int coil = 0; coil < width; ++coil)
                tally.step(codes[slot * width + coil], codes[next * width + coil]);
        }
    });
}

void DenseTrace::rebuild(const PreparedWindow& window, Span now)
{
    std::ranges::fill(outsideIn, 0);
    outside = 0;
    const int scans = static_cast<int>(now.size());
    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        const Base::Section own = Base::nthThreadSplit(scans, share);
        countAfresh(window, now.first, {now.first + own.begin, now.first + own.end}, tally(shares[share], 1));
    });
    const int pixels = static_cast<int>(counts.size());
    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        const Base::Section own = Base::nthThreadSplit(pixels, share);
        for (int pixel = own.begin; pixel < own.end; ++pixel) {
            std::uint32_t sum = 0;
            for (std::vector<std::uint32_t>& counted : shares)
                sum += std::exchange(counted[pixel], 0);
            counts[pixel] = sum;
        }
    });
}

void DenseTrace::countAfresh(const PreparedWindow& window, std::int64_t first, Span own, const Tally& add)
{
    // Copies, so that the stores below cannot be taken to change them.
    const PreparedWindow samples = window;
    const PlaneMapping mapping = key.mapping;
    const QSizeF box = key.size - QSize(1, 1);
    const int width = coils(), firstCoil = key.firstCoil;
    Code* const kept = codes.data();
    int outsideOwn = 0;
    for (int coil = 0; coil < width; ++coil) {
        const auto codeAt = [&](std::int64_t at) {
            return codeOf(mapping.pixel(samples.at(static_cast<int>(at - first), firstCoil + coil)), box);
        };
        // Each worker counts the steps into its points. A run of points on one pixel is counted at once, since
        // adding to one count over and over waits on each addition.
        Code before = own.first > first ? codeAt(own.first - 1) : away;
        std::uint32_t run = 0;
        forEachRun(own, [&](int slot, int length, std::int64_t at) {
            for (const int end = slot + length; slot < end; ++slot, ++at) {
                const Code code = codeAt(at);
                kept[slot * width + coil] = code;
                if (code == before && code != away) {
                    ++run;
                    continue;
                }
                if (before != away)
                    add.point(before, run);
                if (code != away) {
                    add.step(before, code);
                    run = 1;
                } else {
                    std::atomic_ref(outsideIn[slot / slotsPerBlock]).fetch_add(1, std::memory_order_relaxed);
                    ++outsideOwn;
                }
                before = code;
            }
        });
        if (before != away)
            add.point(before, run);
    }
    std::atomic_ref(outside).fetch_add(outsideOwn, std::memory_order_relaxed);
}

bool DenseTrace::catchUp(const PreparedWindow& window, Span now)
{
    Span before = *shown;
    // The window may have moved either way round the ring: take the way on which more of it stays.
    const std::int64_t ahead = slotOf(now.first - before.first), behind = slotOf(before.first - now.first);
    const auto kept = [&](std::int64_t first) {
        return Span{std::max(before.first, first), std::min(before.end, first + now.size())};
    };
    const std::int64_t first = kept(before.first + ahead).size() >= kept(before.first - behind).size()
                                   ? before.first + ahead
                                   : before.first - behind;
    now = {first, first + now.size()};
    const Span common = kept(first);
    if (common.size() == 0)
        return false;
    const std::vector<Span> changed = rewritten(common);
    std::int64_t work = before.size() + now.size() - 2 * common.size();
    for (const Span& stretch : changed)
        work += 2 * stretch.size();
    if (work > now.size() / 2)
        return false;

    // What has left is taken away as it was counted, before any code is replaced.
    const Tally less = tally(counts, -1), more = tally(counts, 1);
    count(less, {before.first, common.first}, {before.first, common.first});
    count(less, {common.end, before.end}, {common.end - 1, before.end - 1});
    for (const Span& stretch : changed) {
        const Span points = stretch,
                   steps{std::max(stretch.first - 1, common.first), std::min(stretch.end, common.end - 1)};
        count(less, points, steps);
        place(window, now.first, stretch);
        count(more, points, steps);
    }
    place(window, now.first, {now.first, common.first});
    place(window, now.first, {common.end, now.end});
    count(more, {now.first, common.first}, {now.first, common.first});
    count(more, {common.end, now.end}, {common.end - 1, now.end - 1});
    return true;
}

std::vector<DenseTrace::Span> DenseTrace::rewritten(Span common) const
{
    std::vector<Span> changed;
    const int slotsPerStamp = std::max(1, RingChanges::entriesPerStamp / key.width);
    for (std::int64_t at = common.first; at < common.end;) {
        const std::int64_t slot = slotOf(at);
        const std::int64_t stretch = std::min(common.end - at, (slot / slotsPerStamp + 1) * slotsPerStamp - slot);
        const int length = static_cast<int>(std::min<std::int64_t>(stretch, capacity() - slot));
        const int entry = (static_cast<int>(slot) * key.width + key.phase + key.firstCoil) % key.array_size;
        if (key.changes->writtenAfter(countedAt, entry, (length - 1) * key.width + coils())) {
            if (!changed.empty() && changed.back().end == at)
                changed.back().end += length;
            else
                changed.push_back({at, at + length});
        }
        at += length;
    }
    return changed;
}

void DenseTrace::paint(PixelBuffer& picture, const PixelBuffer& backdrop, Pixel color) const
{
    const std::size_t pixels = counts.size();
    Pixel* const shown = picture.row(0);
    const Pixel* const behind = backdrop.row(0);
    for (std::size_t pixel = 0; pixel < pixels; ++pixel)
        shown[pixel] = counts[pixel] != 0 ? color : behind[pixel];
}

void DenseTrace::forEachExcursion(const std::function<void(Base::Section)>& visit) const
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
