/*
 * Rasterises triangles and lines into a band of picture rows, with a depth buffer that decides
 * which surface stays visible. A caller clears the band, then fills triangles, which write colour
 * and depth, and then draws lines, which compare against those depths without changing them. Lines
 * drawn before the surface would find nothing to hide them and would be painted over. Both buffers
 * are indexed by rows of the whole picture, so `rows` limits what is touched but shifts no
 * coordinates.
 */
#pragma once

#include "Base/ParallelFor.h"
#include "Tarvik/Displays/Render/PixelBuffer.h"

#include <cmath>
#include <span>

/// A point of a surface as it appears in the picture.
struct Vertex {
    float x = 0, y = 0;
    float depth = 0; ///< Smaller is nearer.
    float value = 0;
    float light = 1;

    [[nodiscard]] Vertex operator+(const Vertex& by) const
    {
        return {x + by.x, y + by.y, depth + by.depth, value + by.value, light + by.light};
    }
    [[nodiscard]] Vertex operator-(const Vertex& by) const { return *this + by * -1; }
    [[nodiscard]] Vertex operator*(float by) const { return {x * by, y * by, depth * by, value * by, light * by}; }
};

/// Some rows of a picture and their depths. Each worker has its own, and draws only what falls into them.
class DepthCanvas {
public:
    DepthCanvas(PixelBuffer& picture, std::span<float> depths, Base::Section rows)
        : picture(picture), depths(depths), rows(rows)
    {
    }

    void clear(Pixel background)
    {
        const std::ptrdiff_t pixels = std::ptrdiff_t{rows.size()} * picture.width();
        std::fill_n(picture.row(rows.begin), pixels, background);
        std::fill_n(depthRow(rows.begin), pixels, std::numeric_limits<float>::max());
    }

    // A cautious test: false does not promise a hit. The spare row above is needed because
    // `drawLine` rounds to the nearest pixel, so a line at half a row above `rows.begin` still
    // reaches the first row.
    [[nodiscard]] bool misses(float top, float bottom) const
    {
        return bottom < rows.begin - 1.0f || top > static_cast<float>(rows.end);
    }

    /// `colorOf(value, light)` gives each pixel that is nearer than what was there.
    void fillTriangle(Vertex a, Vertex b, Vertex c, const auto& colorOf)
    {
        if (a.y > b.y)
            std::swap(a, b);
        if (b.y > c.y)
            std::swap(b, c);
        if (a.y > b.y)
            std::swap(a, b);
        // The end is exclusive, so triangles that meet at an edge do not both draw its pixels.
        // From 2.3 to 5 these are rows 3 and 4.
        const int firstRow = firstPixel(a.y, rows), endRow = firstPixel(c.y, rows);
        const Vertex ab = b - a, ac = c - a;
        const float area = ab.x * ac.y - ac.x * ab.y;
        if (firstRow >= endRow || area == 0)
            return;

        // How much every field changes per pixel to the right and downwards. For corners (0, 0),
        // (4, 0) and (0, 4) the area is 16 and `perX` is `ab` / 4. A triangle without area has no
        // such slopes and has returned above.
        const Vertex perX = (ab * ac.y - ac * ab.y) * (1 / area), perY = (ac * ab.x - ab * ac.x) * (1 / area);
        // Cannot divide by zero: a row lies at or below the upper end of the edge chosen for it
        // and strictly above the lower end.
        const auto edgeAt = [](const Vertex& from, const Vertex& to, float y) {
            return from.x + (to.x - from.x) * (y - from.y) / (to.y - from.y);
        };
        const Base::Section columns{0, picture.width()};
        for (int row = firstRow; row < endRow; ++row) {
            const auto y = static_cast<float>(row);
            const float longEdge = edgeAt(a, c, y), shortEdge = y < b.y ? edgeAt(a, b, y) : edgeAt(b, c, y);
            const int first = firstPixel(std::min(longEdge, shortEdge), columns),
                      end = firstPixel(std::max(longEdge, shortEdge), columns);
            Vertex at = a + perX * (static_cast<float>(first) - a.x) + perY * (y - a.y);
            Pixel* const pixels = picture.row(row);
            float* const nearest = depthRow(row);
            for (int column = first; column < end; ++column, at = at + perX) {
                if (at.depth < nearest[column]) {
                    nearest[column] = at.depth;
                    pixels[column] = colorOf(at.value, at.light);
                }
            }
        }
    }

    /// `stroke(pixel, value, hidden)` changes each pixel of a line that lies on the surface, to within `slack`.
    void drawLine(const Vertex& from, const Vertex& to, float slack, const auto& stroke)
    {
        constexpr float longest = 4096; // pixels
        if (misses(std::min(from.y, to.y), std::max(from.y, to.y)))
            return;
        const float steps =
            std::ceil(std::clamp(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)), 1.0f, longest));
        const Vertex step = (to - from) * (1 / steps);
        Vertex at = from;
        // Stops one step short of `to`, so that joined segments do not stroke their common pixel
        // twice, which would show where `stroke` blends.
        for (int left = static_cast<int>(steps); left > 0; --left, at = at + step) {
            const float x = at.x + 0.5f, y = at.y + 0.5f;
            if (x >= 0 && x < static_cast<float>(picture.width()) && y >= static_cast<float>(rows.begin) &&
                y < static_cast<float>(rows.end)) {
                const int column = static_cast<int>(x), row = static_cast<int>(y);
                stroke(picture.row(row)[column], at.value, at.depth - slack > depthRow(row)[column]);
            }
        }
    }

private:
    /// The first pixel of `within` at or after a position.
    static int firstPixel(float position, Base::Section within)
    {
        // The order of the arguments matters: a position that is not a number fails both
        // comparisons and becomes `within.begin`, so the conversion to int stays in range.
        const float limited =
            std::min(static_cast<float>(within.end), std::max(static_cast<float>(within.begin), position));
        const int whole = static_cast<int>(limited);
        return whole + (static_cast<float>(whole) < limited);
    }
    [[nodiscard]] float* depthRow(int row) { return depths.data() + std::ptrdiff_t{row} * picture.width(); }

    PixelBuffer& picture;
    std::span<float> depths;
    Base::Section rows;
};
