/*
 * Reduces the scans behind one pixel of a strip chart to their least and greatest value, and
 * paints such a run as a line of pixels. The ranges come from the samples or, for a section of
 * scans, from blocks kept between frames. `StripColumn` fixes the colours once, and its `draw`
 * lays down background, run, soft ends and saturation marks in that order, each over the one
 * before.
 */
#include "Tarvik/Displays/Render/StripColumn.h"

#include "Base/Rounding.h"

namespace {

constexpr int saturationPixels = 3;

std::array<Pixel, 2> shadesOf(Rgb color)
{
    // Mixing black into black would change nothing, so a black trace gets fixed greys.
    if (color == Rgb::hex(0x000000))
        return {0xFF505050, 0xFFA0A0A0};
    if (color == Rgb::hex(0xFFFFFF))
        return {0xFFDCDCDC, 0xFFB9B9B9};
    // Opacity 230 keeps about 90 % of each channel and 204 about 80 %: a channel of 200 becomes
    // 180 on the inner pixel and 160 on the outer.
    return {blend(0, color.argb(), 230), blend(0, color.argb(), 204)};
}

} // namespace

ValueRange rangeOf(const RingView<float>& scans, int coil)
{
    ValueRange range{scans.at(0, coil), scans.at(0, coil)};
    scans.forEachStretch([&](int first, int entries, int) {
        // The coils of a scan lie side by side, so a step of one width stays on the same coil.
        // This relies on a stretch beginning at coil 0.
        for (int entry = first + coil; entry < first + entries; entry += scans.width) {
            range.least = std::min(range.least, scans.values[entry]);
            range.greatest = std::max(range.greatest, scans.values[entry]);
        }
    });
    return range;
}

ValueRange rangeOf(const RingView<float>& scans, Base::Section covered, int coil, ScanBlocks<ValueRange>& blocks)
{
    const auto straight = [&](Base::Section some) {
        return rangeOf({scans.part(some.begin, some.size()), scans.values}, coil);
    };
    // The coil is part of the blocks' key, so blocks that follow another coil are passed over.
    if (!blocks.serve(scans, coil))
        return straight(covered);
    // Seeded with a real sample, since a zero could widen the range. `covered` must therefore not
    // be empty.
    ValueRange range{scans.at(covered.begin, coil), scans.at(covered.begin, coil)};
    const auto take = [&](ValueRange part) {
        range.least = std::min(range.least, part.least);
        range.greatest = std::max(range.greatest, part.greatest);
    };
    blocks.visit(
        scans, covered,
        [&](Base::Section some, std::span<ValueRange> block) {
            if (block.empty())
                take(straight(some));
            else
                block[0] = straight(some);
        },
        [&](std::span<const ValueRange> block) { take(block[0]); });
    return range;
}

StripColumn::StripColumn(int pixels, Rgb background, Rgb color, Rgb saturation)
    : pixels(pixels), background(background.argb()), color(color.argb()), saturation(saturation.argb()),
      shades(shadesOf(color))
{
}

void StripColumn::draw(Pixel* first, std::ptrdiff_t step, double top, double bottom) const
{
    const auto fill = [&](int from, int to, Pixel with) {
        for (int pixel = std::max(0, from); pixel < std::min(to, pixels); ++pixel)
            first[pixel * step] = with;
    };
    // The limits lie one pixel outside on purpose: a `begin` of -1 or an `end` of `pixels` + 1
    // tells the marks below that the run went beyond that end.
    const int begin = std::clamp(Base::roundTo(top), -1, pixels);
    const int end = std::clamp(Base::roundTo(bottom), -1, pixels) + 1;
    fill(0, begin, background);
    fill(begin, end, color);
    fill(end, pixels, background);

    // A run of up to 3 pixels stays hard, one of 4 to 6 gets one soft pixel at each end, and a
    // longer one gets two. A run over pixels 10 to 19 has the inner shade on 11 and 18 and the
    // outer on 10 and 19.
    const int softPixels = std::min(2, (end - 1 - begin) / 3);
    for (int shade = 0; shade < softPixels; ++shade) {
        fill(begin + softPixels - 1 - shade, begin + softPixels - shade, shades[shade]);
        fill(end - softPixels + shade, end - softPixels + shade + 1, shades[shade]);
    }
    if (begin < 0)
        fill(0, saturationPixels, saturation);
    if (end > pixels)
        fill(pixels - saturationPixels, pixels, saturation);
}
