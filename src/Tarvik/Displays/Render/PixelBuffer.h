#pragma once

#include "CoreTarvik/Model/Display/Rgb.h"

#include <QImage>

/// 0xFFRRGGBB, as `Rgb::argb` gives it.
using Pixel = std::uint32_t;

/// `over` laid on `under`, with an opacity from 0 to 255.
[[nodiscard]] constexpr Pixel blend(Pixel under, Pixel over, unsigned opacity)
{
    const unsigned weight = opacity + (opacity >> 7);
    const Pixel redBlue = ((over & 0xFF00FF) * weight + (under & 0xFF00FF) * (256 - weight)) >> 8;
    const Pixel green = ((over & 0xFF00) * weight + (under & 0xFF00) * (256 - weight)) >> 8;
    return 0xFF000000 | (redBlue & 0xFF00FF) | (green & 0xFF00);
}

/// An opaque picture that is kept from frame to frame. Its rows follow each other without a gap, and workers may write
/// different pixels at the same time.
class PixelBuffer {
public:
    PixelBuffer() = default;
    Q_DISABLE_COPY_MOVE(PixelBuffer)

    /// True when the size is new, which leaves the pixels undefined.
    bool resize(QSize size)
    {
        if (size == picture.size())
            return false;
        picture = QImage(size, QImage::Format_RGB32);
        first = reinterpret_cast<Pixel*>(picture.bits());
        extent = picture.size();
        return true;
    }

    [[nodiscard]] QSize size() const { return extent; }
    [[nodiscard]] int width() const { return extent.width(); }
    [[nodiscard]] int height() const { return extent.height(); }

    [[nodiscard]] Pixel* row(int y) { return first + std::ptrdiff_t{y} * width(); }
    [[nodiscard]] const Pixel* row(int y) const { return first + std::ptrdiff_t{y} * width(); }
    void fill(Pixel color) { picture.fill(color); }

    /// To paint on, or from. It must not be copied: a copy would take the pixels with it.
    [[nodiscard]] QImage& image() { return picture; }
    [[nodiscard]] const QImage& image() const { return picture; }

private:
    QImage picture;
    Pixel* first = nullptr;
    QSize extent{0, 0};
};
