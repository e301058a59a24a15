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
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        if (steps < 2 || !isNew(from, to))
            return;
        const QPointF step = QPointF(to - from) / steps;
        QPointF point = from + QPointF(0.5, 0.5);
        for (int left = steps - 1; left > 0; --left) {
            point += step;
            plot(static_cast<int>(point.x()), static_cast<int>(point.y()));
        }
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
            const QPointF point = plane.pixel(samples.at(scan, coil));
            if (liesIn(point, box)) {
                pen.lineTo({static_cast<int>(point.x() + 0.5), static_cast<int>(point.y() + 0.5)});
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
