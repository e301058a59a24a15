/*
 * Maps a signed value to a colour. The sign selects one of two ramps, the magnitude selects one of
 * three sections of that ramp, and a linear function places it among the section's three shades.
 * The create methods set both ramps and the sections together, from a preset or a custom palette,
 * and `GetColor` works from what they left.
 */
#include "CoreTarvik/Model/Display/CscanPalette.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Utilities/Text/EnumNames.h"

namespace {

using Ramp = CscanPalette::Ramp;
using Shades = Ramp::value_type;
using Preset = CscanPalette::Preset;

constexpr Shades shades(Rgb inside, Rgb middle, Rgb outside)
{
    return {inside, middle, outside};
}

constexpr Shades greys(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    return shades({a, a, a}, {b, b, b}, {c, c, c});
}

// Ramps run from the shades for small magnitudes to those for large ones, three sections of three.
constexpr Ramp greenToRed = {shades({0, 255, 0}, {145, 245, 0}, {225, 245, 20}),
                             shades({255, 255, 0}, {255, 165, 0}, {240, 65, 5}),
                             shades({255, 0, 0}, {185, 8, 38}, {138, 12, 56})};
constexpr Ramp greenToBlue = {shades({0, 255, 0}, {0, 255, 165}, {20, 245, 225}),
                              shades({0, 255, 255}, {0, 165, 255}, {0, 45, 255}),
                              shades({0, 0, 255}, {38, 8, 185}, {56, 12, 138})};
constexpr Ramp greyToWhite = {greys(120, 140, 160), greys(165, 184, 202), greys(210, 232, 255)};
constexpr Ramp greyToBlack = {greys(120, 106, 93), greys(90, 77, 65), greys(60, 40, 20)};
constexpr Ramp blackToWhite = {greys(40, 71, 101), greys(106, 142, 177), greys(184, 222, 255)};
constexpr Ramp whiteToBlack = {greys(250, 200, 150), greys(145, 113, 82), greys(77, 49, 20)};
constexpr Shades starkRed = shades({255, 0, 0}, {191, 38, 38}, {128, 0, 26});
constexpr Shades starkBlue = shades({0, 0, 255}, {38, 38, 191}, {26, 0, 128});

// Swaps just the outermost section, so the stark colours appear only at the largest magnitudes.
constexpr Ramp endingIn(const Ramp& ramp, const Shades& outer)
{
    return {ramp[0], ramp[1], outer};
}

/// The positive and the negative side.
constexpr std::pair<Ramp, Ramp> rampsOf(Preset preset)
{
    switch (preset) {
    case Preset::GrayScale: return {greyToWhite, greyToBlack};
    case Preset::GrayInverse: return {greyToBlack, greyToWhite};
    case Preset::StarkRed: return {endingIn(greyToBlack, starkRed), endingIn(greyToWhite, starkBlue)};
    // From here to the last absolute preset both sides are the same ramp, so the sign of a value
    // makes no difference.
    case Preset::AbsoluteNormal: return {greenToRed, greenToRed};
    case Preset::AbsoluteGrayScale: return {blackToWhite, blackToWhite};
    case Preset::AbsoluteGrayInverse: return {whiteToBlack, whiteToBlack};
    case Preset::AbsoluteStarkRed: return {endingIn(whiteToBlack, starkRed), endingIn(whiteToBlack, starkRed)};
    default: return {greenToRed, greenToBlue};
    }
}

/// The side of a custom palette that lies in that direction, +1 or -1, from its middle zone.
Ramp sideOf(const CustomPalette& palette, int direction)
{
    // Takes two neighbouring zones as the ends of a section and their even blend as its middle
    // shade. The calls below use steps 0 to 5, so the palette needs five consecutive zones on
    // either side of the middle one.
    const auto section = [&](int firstStep) {
        const auto at = [&](int step) {
            return palette[CustomPalette::Zone(static_cast<int>(CustomPalette::Zone::Mid) + direction * step)].Color();
        };
        const Rgb begin = at(firstStep), end = at(firstStep + 1);
        return shades(begin, PaletteColor::MergeTo(end, begin, 0.5), end);
    };
    return {section(0), section(2), section(4)};
}

/// `mix` gives one channel of the result, from a pointer to that channel.
Rgb byChannel(const auto& mix)
{
    // Adding a half before truncating rounds to the nearest step, as the blends of colour channels
    // are never negative.
    const auto rounded = [&](auto channel) { return Base::truncateTo<std::uint8_t>(mix(channel) + 0.5f); };
    return {rounded(&Rgb::r), rounded(&Rgb::g), rounded(&Rgb::b)};
}

} // namespace

void CscanPalette::CreatePreset(Preset preset, bool minimal, float first, float second)
{
    std::tie(Positives, Negatives) = rampsOf(preset);
    setSections(minimal, first, second);
    Name = Utilities::enumName(preset);
}

void CscanPalette::CreateCustom(const CustomPalette& palette, bool absolute, bool minimal, float first, float second)
{
    Positives = sideOf(palette, +1);
    Negatives = absolute ? Positives : sideOf(palette, -1);
    setSections(minimal, first, second);
    Name = CustomPalette::Name();
}

void CscanPalette::CreateFor(const TarvoTechnique& technique)
{
    const bool absolute = technique.CscanColorMode() != ColorMode::Normal;
    const bool minimal = technique.CscanSmoothMode() == SmoothMode::Minimal;
    // The arguments go from the inner bound to the outer one, which puts F2 before F1.
    const float first = technique.CscanShadeF2() / 10, second = technique.CscanShadeF1() / 10;
    if (technique.CscanGrayScale() == GrayMode::Custom)
        CreateCustom(technique.CscanCustomPalette(), absolute, minimal, first, second);
    else
        CreatePreset(DeterminePreset(absolute, technique.CscanGrayScale()), minimal, first, second);
}

Preset CscanPalette::DeterminePreset(bool absolute, GrayMode grayMode)
{
    switch (grayMode) {
    case GrayMode::GrayScale: return absolute ? Preset::AbsoluteGrayScale : Preset::GrayScale;
    case GrayMode::GrayInverse: return absolute ? Preset::AbsoluteGrayInverse : Preset::GrayInverse;
    case GrayMode::StarkRed: return absolute ? Preset::AbsoluteStarkRed : Preset::StarkRed;
    default: return absolute ? Preset::AbsoluteNormal : Preset::Normal;
    }
}

Rgb CscanPalette::GetColor(float value, bool interpolate) const
{
    // NaN gets the innermost positive shade, since it also fails the test for a negative value.
    // Infinities are held at full scale.
    const float magnitude = std::isnan(value) ? 0 : std::min(fullScale, std::abs(value));
    // A magnitude equal to a bound belongs to the section beyond it.
    const std::size_t section = magnitude < SectionCoefs[0].upper ? 0 : magnitude < SectionCoefs[1].upper ? 1 : 2;
    const Shades& colors = (value < 0 ? Negatives : Positives)[section];

    // Rounding can put a value on a section's bound just outside that section.
    const float position = SectionCoefs[section].slope * magnitude + SectionCoefs[section].offset;
    // Positions run from 3 * section to 3 * section + 2. The limits 0 and 2 also keep the lookups
    // below within the three shades.
    const float x = std::fmin(std::fmax(position - 3 * static_cast<float>(section), 0.0f), 2.0f);
    const auto at = [&colors](float place) { return colors[static_cast<std::size_t>(place)]; };

    const Rgb c0 = at(x);
    if (interpolate) {
        // At x = 2 the ceiling is 2 as well, so the last shade blends with itself.
        const Rgb c1 = at(std::ceil(x));
        return byChannel([&](auto channel) { return c0.*channel + (c1.*channel - c0.*channel) * (x - std::floor(x)); });
    }
    // Averaging three lookups a third apart gives steps instead of a smooth run. At x = 0.5 they
    // hit shades 0, 0 and 1, so (0, 255, 0) and (145, 245, 0) give (48, 252, 0). The furthest
    // lookup is at 2 2/3, which still truncates to shade 2.
    const Rgb c1 = at(x + 1.0f / 3), c2 = at(x + 2.0f / 3);
    return byChannel([&](auto channel) { return (c0.*channel + c1.*channel + c2.*channel) / 3.0f; });
}

void CscanPalette::setSections(bool minimal, float first, float second)
{
    const float bounds[] = {0, first, second, fullScale};
    for (std::size_t i = 0; i < SectionCoefs.size(); ++i) {
        const float low = bounds[i], high = bounds[i + 1], firstColor = 3 * static_cast<float>(i);
        // An empty or reversed section would divide by zero or slope backwards, so it is flat like
        // those of a minimal palette: slope 0 keeps to its first shade.
        const bool flat = minimal || high <= low;
        // With bounds 2 and 4 the middle section gets slope 1 and offset 1, which takes magnitude
        // 2 to position 3 and 4 to position 5.
        SectionCoefs[i] =
            flat ? Section{high, 0, firstColor} : Section{high, 2 / (high - low), firstColor - 2 * low / (high - low)};
    }
}
