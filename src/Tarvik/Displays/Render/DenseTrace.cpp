/*
 * Lights the pixels of a dense trace in two ways that must agree pixel for pixel. `drawDenseTrace`
 * draws one coil straight into a picture, shared among workers. `DenseTrace` keeps a code for each
 * sample and a cover count for each pixel: `follow` updates both, by `catchUp` where little has
 * changed and by `rebuild` otherwise, and `paint` then turns the counts into colours. What is
 * subtracted must be exactly what was added, so old codes have to stay in place until their points
 * and steps have been taken away.
 */
#include "Tarvik/Displays/Render/DenseTrace.h"

#include "Base/ParallelFor.h"

#include <atomic>

namespace {

/// One worker's pen. The workers' stretches cross, but all of them write the same colour.
class SolidPen {
public:
    // Pixels are reached from the first row as y * width + x, so the rows must follow each other
    // without padding.
    SolidPen(PixelBuffer& picture, Pixel color) : pixels(picture.row(0)), width(picture.width()), color(color) {}

    // At the start and after `lift` there is no point to come from, so just the point itself is
    // plotted.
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
        // Relaxed order is enough, since the workers store the same colour and nothing else
        // depends on who was first.
        if (pixel.load(std::memory_order_relaxed) != color)
            pixel.store(color, std::memory_order_relaxed);
    }

    /// Noise takes the same few steps over and over.
    bool isNew(QPoint from, QPoint to)
    {
        // A point's number is its place in the picture: at a width of 1000, (3, 2) is 2003. Two
        // numbers of 32 bits make one key for the step.
        const auto number = [&](QPoint point) { return static_cast<std::uint64_t>(point.y() * width + point.x()); };
        const std::uint64_t step = number(from) << 32 | number(to);
        // The top 12 bits of the product choose one of 4096 entries. Two steps that share an entry
        // push each other out, which costs a second drawing but never loses a step. The initial
        // zeros cannot hide a real step, since zero would be a step from pixel 0 to itself, too
        // short to be asked about.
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
        // A picture 100 pixels wide has a box of 99, so rounding a point inside it never gives
        // column 100.
        const QSizeF box = picture.size() - QSize(1, 1);
        const PlaneMapping plane = mapping;
        const PreparedWindow samples = window;
        SolidPen pen(picture, color);
        bool inside = true;
        // Starting one scan early draws the step from the previous worker's last point into this
        // share. Without it the trace would have a gap at each border between shares.
        for (int scan = std::max(0, own.begin - 1); scan < own.end; ++scan) {
            if (const std::optional<QPoint> pixel = solidPixel(plane.pixel(samples.at(scan, coil)), box)) {
                pen.lineTo(*pixel);
            } else {
                // Lifting leaves out both the step to this point and the step away from it.
                pen.lift();
                inside = false;
            }
        }
        // Workers write nothing but false, so the order in which they finish does not matter.
        if (!inside)
            whole = false;
    });
    return whole;
}

/// The code of a sample: the same sums as `PlaneMapping::pixel` and `solidPixel`, so that a kept trace lights just the
/// pixels that one drawn afresh lights.
struct DenseTrace::Placing {
    Placing(const PlaneMapping& mapping, QSize size)
        : left(mapping.origin.x()), top(mapping.origin.y()), scale(mapping.scale), right(size.width() - 1),
          bottom(size.height() - 1)
    {
    }

    Code operator()(float h, float v) const
    {
        // A positive vertical value goes up, towards smaller y.
        const double x = left + static_cast<double>(h) * scale, y = top + static_cast<double>(-v) * scale;
        // The comparisons are joined without short-circuiting, so there is no branch for each one.
        // A NaN fails them and counts as outside.
        const bool inside = (x >= 0) & (x <= right) & (y >= 0) & (y <= bottom);
        // Brought onto the plane first, since a point far off it has no whole number of pixels.
        const auto onPlane = [](double value, double last) {
            const double above = value > 0 ? value : 0;
            // Adding a half rounds to the nearest pixel. A point at x 40 and y 3 is packed as 3 *
            // 65536 + 40 = 196648, so x must stay below 65536 and y below 32768.
            return static_cast<int>((above < last ? above : last) + 0.5);
        };
        // All bits set, which is `away`, off the plane.
        return onPlane(y, bottom) << 16 | onPlane(x, right) | -static_cast<Code>(!inside);
    }

    double left, top, scale, right, bottom;
};

bool DenseTrace::follow(const SearchArea& area, const PlaneMapping& mapping, QSize size)
{
    const PreparedWindow& window = area.window;
    // The ring must record its writes, hold a whole number of scans and need no more than 4194304
    // codes. A ring of 100000 scans fits with 41 coils but not with 42.
    const bool recorded =
        window.changes && window.width > 0 && window.array_size % window.width == 0 &&
        std::size_t(window.array_size / window.width) * (area.lastCoil - area.firstCoil + 1) <= mostCodes;
    // The empty key differs from that of a usable window, so the next one starts from nothing.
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
    // The codes hold for one ring, coil range, mapping and picture size. A change in one of these,
    // such as a zoom, makes them useless.
    if (wanted != key)
        forget(wanted);
    // The end may run past the ring: with 1000 slots, a start at 900 and 300 scans the span is 900
    // to 1200.
    const std::int64_t first = window.start_loc / window.width;
    const Span now{first, first + window.length};
    // `catchUp` gives up before it touches codes or counts, so `rebuild` can take over from there.
    if (shown && catchUp(window, now)) {
        ++followed.caughtUp;
    } else {
        rebuild(window, now);
        ++followed.afresh;
    }
    shown = now;
    // The next frame asks which entries were written after this moment.
    countedAt = RingChanges::now();
    return true;
}

void DenseTrace::forget(const Key& wanted)
{
    // The key comes first because `capacity` and `coils` are worked out from it. An empty one
    // returns before `capacity` would divide by its zero width.
    key = wanted;
    shown.reset();
    if (wanted.size.isEmpty())
        return;
    const std::size_t pixels = static_cast<std::size_t>(wanted.size.width()) * wanted.size.height();
    codes.assign(static_cast<std::size_t>(capacity()) * coils(), away);
    counts.assign(pixels, 0);
    // Rounded up, so that a last block that is not full has a count too: 2500 slots take 3 blocks.
    outsideIn.assign((capacity() + slotsPerBlock - 1) / slotsPerBlock, 0);
    outside = 0;
    for (std::vector<std::uint32_t>& share : shares)
        share.assign(pixels + 1, 0); // and one for the points outside
}

void DenseTrace::forEachRun(Span stretch, const auto& visit) const
{
    // In a ring of 1000, the stretch from 900 to 1200 is visited as 100 slots from slot 900 and
    // then 200 from slot 0, with `at` going on from 1000.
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
    for (int coil = 0; coil < coils(); ++coil)
        placeColumn(window, first, stretch, coil);
}

void DenseTrace::count(const Tally& tally, Span points, Span steps)
{
    // The tally's delta is unsigned, and turned back into a signed number it lowers the counts of
    // points outside when taking away.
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
            // A step belongs to the point it starts from. Its end may lie in the ring's first
            // slot, and that code must be in place as well.
            const int next = slot + 1 == capacity() ? 0 : slot + 1;
            for (int coil = 0; coil < width; ++coil)
                tally.step(codes[slot * width + coil], codes[next * width + coil]);
        }
    });
}

void DenseTrace::rebuild(const PreparedWindow& window, Span now)
{
    // These are added to by the workers and so must start at zero. The pixel counts need no
    // clearing, because the sums below overwrite them.
    std::ranges::fill(outsideIn, 0);
    outside = 0;
    const int scans = static_cast<int>(now.size());
    // Each worker writes the codes of its own scans and counts into its own share, so pixels
    // crossed by several workers need no locking.
    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        const Base::Section own = Base::nthThreadSplit(scans, share);
        countAfresh(window, now.first, {now.first + own.begin, now.first + own.end}, tally(shares[share], 1));
    });
    const int pixels = static_cast<int>(counts.size());
    // The work is now split by pixels instead of scans. Exchanging with zero sums the shares and
    // empties them for the next rebuild in one pass.
    Base::parallelFor(Base::WorkerPool::workers, [&](int share) {
        const Base::Section own = Base::nthThreadSplit(pixels, share);
        for (int pixel = own.begin; pixel < own.end; ++pixel) {
            std::uint32_t sum = 0;
            for (std::vector<std::uint32_t>& counted : shares)
                sum += std::exchange(counted[pixel], 0);
            counts[pixel] = sum;
        }
    });
    // The extra entry for points outside lies past the last pixel, so the pass above does not
    // reach it.
    for (std::vector<std::uint32_t>& counted : shares)
        counted.back() = 0;
}

void DenseTrace::countAfresh(const PreparedWindow& window, std::int64_t first, Span own, const Tally& add)
{
    const int width = coils(), spare = key.size.width() * key.size.height();
    std::uint32_t* const counted = add.counts;
    int outsideOwn = 0;
    for (int coil = 0; coil < width; ++coil) {
        const Code* const column = codes.data() + coil;
        // Each worker counts the steps into its points.
        Code before = away;
        // The point before this stretch belongs to another worker, who may not have written its
        // code yet, so it is worked out from the window. The window's oldest point has no step
        // into it.
        if (own.first > first) {
            const PlanePoint point = window.at(static_cast<int>(own.first - 1 - first), key.firstCoil + coil);
            before = Placing(key.mapping, key.size)(point.h, point.v);
        }
        placeColumn(window, first, own, coil);
        forEachRun(own, [&](int slot, int length, std::int64_t) {
            // Without a branch that noise could not foretell: a point outside adds to a count that no pixel has.
            for (const int end = slot + length; slot < end;) {
                // Stops at the next block border, so that one sum belongs to one block: from slot
                // 1500 it goes no further than 2048.
                const int blockEnd = std::min(end, (slot / slotsPerBlock + 1) * slotsPerBlock);
                int outsideHere = 0;
                for (; slot < blockEnd; ++slot) {
                    const Code code = column[slot * width];
                    const bool inside = code != away;
                    counted[inside ? add.indexOf(code) : spare] += 1;
                    outsideHere += !inside;
                    // `isLong` tests only its first point for `away`, so the second is tested
                    // here.
                    if (inside && isLong(before, code))
                        add.step(before, code);
                    before = code;
                }
                if (outsideHere > 0) {
                    // Two workers can meet within one block, hence the atomic addition. `blockEnd`
                    // may already be the next block's first slot, so the slot before it names the
                    // block.
                    std::atomic_ref(outsideIn[(blockEnd - 1) / slotsPerBlock])
                        .fetch_add(outsideHere, std::memory_order_relaxed);
                    outsideOwn += outsideHere;
                }
            }
        });
    }
    std::atomic_ref(outside).fetch_add(outsideOwn, std::memory_order_relaxed);
}

void DenseTrace::placeColumn(const PreparedWindow& window, std::int64_t first, Span stretch, int coil)
{
    const Placing placing(key.mapping, key.size);
    const float* const horz = window.horz.data();
    const float* const vert = window.vert.data();
    const int width = coils(), stride = key.width, size = key.array_size;
    Code* const column = codes.data() + coil;
    forEachRun(stretch, [&](int slot, int length, std::int64_t at) {
        int entry = window.index(static_cast<int>(at - first), key.firstCoil + coil);
        // The entries must also not wrap within the run, which can happen before the slots do when
        // the window starts partway through a scan's entries.
        if (stride == 1 && width == 1 && entry + length <= size) {
            // One value to a scan, as most probes have: read straight along the ring.
            const float* const h = horz + entry;
            const float* const v = vert + entry;
            Code* const into = column + slot;
            for (int scan = 0; scan < length; ++scan)
                into[scan] = placing(h[scan], v[scan]);
            return;
        }
        for (const int end = slot + length; slot < end; ++slot) {
            column[slot * width] = placing(horz[entry], vert[entry]);
            entry += stride;
            // One subtraction is enough, since a stride is never longer than the ring: with 12
            // entries and a stride of 4, entry 10 is followed by 14 - 12 = 2.
            entry -= entry >= size ? size : 0;
        }
    });
}

bool DenseTrace::catchUp(const PreparedWindow& window, Span now)
{
    Span before = *shown;
    // The window may have moved either way round the ring: take the way on which more of it stays.
    const std::int64_t ahead = slotOf(now.first - before.first), behind = slotOf(before.first - now.first);
    const auto kept = [&](std::int64_t first) {
        return Span{std::max(before.first, first), std::min(before.end, first + now.size())};
    };
    // With 1000 slots, a window that went from 900..1200 to 50..350 keeps nothing by the way back,
    // but keeps 1050..1200 by the way ahead.
    const std::int64_t first = kept(before.first + ahead).size() >= kept(before.first - behind).size()
                                   ? before.first + ahead
                                   : before.first - behind;
    // The new window is renumbered to the old one's count, here 1050..1350, so that the two spans
    // can be compared directly.
    now = {first, first + now.size()};
    const Span common = kept(first);
    if (common.size() == 0)
        return false;
    const std::vector<Span> changed = rewritten(common);
    // Scans that left or entered cost one pass, rewritten ones two. A window of 12000 that moved
    // by 500 and had 400 rewritten costs 1000 + 800 = 1800, below the limit of 3000.
    std::int64_t work = before.size() + now.size() - 2 * common.size();
    for (const Span& stretch : changed)
        work += 2 * stretch.size();
    if (work > now.size() / 4)
        return false;

    // What has left is taken away as it was counted, before any code is replaced.
    const Tally less = tally(counts, -1), more = tally(counts, 1);
    // The steps from these points include the one into the first scan that stays.
    count(less, {before.first, common.first}, {before.first, common.first});
    // Here the steps begin one scan earlier, with the one out of the last scan that stays. The
    // newest point has no step after it.
    count(less, {common.end, before.end}, {common.end - 1, before.end - 1});
    for (const Span& stretch : changed) {
        // A rewritten point changes the step into it as well as the one out of it: for 950..1000
        // the steps start at 949. Steps across the ends of `common` are left out, as they are
        // handled with the scans that leave or enter.
        const Span points = stretch,
                   steps{std::max(stretch.first - 1, common.first), std::min(stretch.end, common.end - 1)};
        count(less, points, steps);
        // The new codes go in between the two counts, the first of which needs the old ones.
        place(window, now.first, stretch);
        count(more, points, steps);
    }
    // Entering scans can reuse the slots of those that left, so they are placed only now. Both
    // ends are placed before either is counted, since a step reads the codes of two slots.
    place(window, now.first, {now.first, common.first});
    place(window, now.first, {common.end, now.end});
    count(more, {now.first, common.first}, {now.first, common.first});
    count(more, {common.end, now.end}, {common.end - 1, now.end - 1});
    return true;
}

std::vector<DenseTrace::Span> DenseTrace::rewritten(Span common) const
{
    std::vector<Span> changed;
    // With more coils to a scan than entries to a stamp, this still moves on by one slot.
    const int slotsPerStamp = std::max(1, RingChanges::entriesPerStamp / key.width);
    for (std::int64_t at = common.first; at < common.end;) {
        const std::int64_t slot = slotOf(at);
        const std::int64_t stretch = std::min(common.end - at, (slot / slotsPerStamp + 1) * slotsPerStamp - slot);
        const int length = static_cast<int>(std::min<std::int64_t>(stretch, capacity() - slot));
        const int entry = (static_cast<int>(slot) * key.width + key.phase + key.firstCoil) % key.array_size;
        // The range runs from the first shown coil of the first slot to the last shown coil of the
        // last: 8 slots of 4 entries with 2 coils shown make 7 * 4 + 2 = 30. A run counts as
        // rewritten as a whole; a scan in it that kept its value is taken away and added back
        // unchanged.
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

// Needs a `follow` that returned true, and two pictures of the size given to it with rows that
// follow each other directly. Each pixel is written, so what the picture held before does not
// matter.
void DenseTrace::paint(PixelBuffer& picture, const PixelBuffer& backdrop, Pixel color) const
{
    const std::size_t pixels = counts.size();
    Pixel* const into = picture.row(0);
    const Pixel* const behind = backdrop.row(0);
    for (std::size_t pixel = 0; pixel < pixels; ++pixel)
        into[pixel] = counts[pixel] != 0 ? color : behind[pixel];
}
