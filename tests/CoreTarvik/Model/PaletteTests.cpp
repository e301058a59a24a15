/*
 * Tests how colours are named, lightened, labelled and finally looked up for a signal value.
 * Descriptors such as "Red-9" make single colours, eleven of them make a custom palette held by a
 * technique, and the C-scan palette turns a preset or a technique into a map from value to colour.
 */
#include "CoreTarvik/Model/Display/CscanPalette.h"
#include "Techniques.h"

using Zone = PaletteColor::PaletteZone;

void PrintTo(Rgb color, std::ostream* out)
{
    *out << std::hex << color.argb();
}

TEST(PaletteColor, LightnessMovesTheBaseColourTowardsWhiteOrBlack)
{
    // Level 5 is the base colour, and each level away from it mixes in a tenth of white or black:
    // Red-9 has 0.4 * 255 = 102 in green and blue, Orange-1 has 0.6 * 165 = 99 in green. Levels
    // far past the scale end in white. A missing or unreadable level, or a name in the wrong case,
    // gives the default colour.
    const std::pair<const char*, Rgb> cases[] = {
        {"Cadet Blue-5", {13, 170, 255}},
        {"Gray-10", {230, 230, 230}},
        {"Gray-0", {51, 51, 51}},
        {"Red-9", {255, 102, 102}},
        {"Orange-1", {153, 99, 0}},
        {"Green-99", {255, 255, 255}},
        {"Cadet Blue", {}},
        {"Red-x", {}},
        {"red-5", {}},
    };
    for (const auto& [descriptor, expected] : cases)
        EXPECT_EQ(PaletteColor(descriptor).Color(), expected) << descriptor;
    // 102 - 10.2 = 91.8 becomes 92, and 170 + 8.5 = 178.5 becomes 178.
    EXPECT_EQ(PaletteColor::MergeTo({102, 205, 170}, {0, 255, 255}, 0.1), (Rgb{92, 210, 178}));
}

TEST(CustomPalette, TakesOnlyATextOfElevenZonesAndSkipsBadOnes)
{
    CustomPalette palette;
    palette.ParseDescriptor("Tan-1,Tan-2");
    // Two zones are too few, so the text is dropped as a whole.
    EXPECT_EQ(palette, CustomPalette());
    // Ten commas make eleven zones. The unknown Mauve and the blank entries leave the colours of
    // their zones as they were.
    palette.ParseDescriptor("Tan-1,Mauve-2,,,,,,,,,Cyan-3");
    EXPECT_EQ(palette.CreateDescriptor(),
              "Tan-1,Blue-6,Gray-10,Gray-8,Gray-8,Gray-6,Gray-4,Gray-4,Gray-0,Red-6,Cyan-3");
    palette.ParseDescriptor("");
    EXPECT_EQ(palette, CustomPalette());
}

TEST(CustomPalette, ZonesAreLabelledWithTheTechniquesBounds)
{
    Technique technique;
    technique.setCscanShadeF1(2.25f);
    const auto labels = [&](Zone zone) {
        // The palette is fetched from the technique at each call, so the labels follow the colour
        // mode set later.
        const PaletteColor& color = technique.CscanCustomPalette()[zone];
        return color.ZoneName(true, technique) + '|' + color.ZoneName(false, technique);
    };
    EXPECT_EQ(labels(Zone::NegOuterEnd), "Outer End ( -5.0 )|-5.0 and below: ");
    EXPECT_EQ(labels(Zone::NegInnerEnd), "Inner End ( -2.25 )|-1.0 to -2.25 End: ");
    EXPECT_EQ(labels(Zone::Mid), "Null Mid ( 0.0 )|0.0 to ±1.0 Start: ");
    EXPECT_EQ(labels(Zone::PosOuterBeg), "Outer Begin ( +2.25 )|2.25 to 5.0 Start: ");

    technique.setCscanColorMode(ColorMode::Absolute);
    // In absolute mode the negative zones have no bounds to show, and the middle zone loses its ±
    // sign.
    EXPECT_EQ(labels(Zone::NegMidEnd), "Null End ( n/a )|( n/a )");
    EXPECT_EQ(labels(Zone::Mid), "Null Mid ( 0.0 )|0.0 to 1.0 Start: ");
}

TEST(CscanPalette, AValueTakesTheColourOfItsPlaceInItsSection)
{
    CscanPalette map;
    EXPECT_EQ(map.GetColor(0, true), (Rgb{0, 255, 0}));
    // NaN takes the colour of zero instead of falling into some section.
    EXPECT_EQ(map.GetColor(std::nanf(""), false), (Rgb{0, 255, 0}));
    // With true the colour glides along the section: green is 210 at 0.15 and 165 at 0.2. With
    // false, 0.15 gives 225 instead.
    EXPECT_EQ(map.GetColor(0.2f, true), (Rgb{255, 165, 0}));
    EXPECT_EQ(map.GetColor(0.15f, true), (Rgb{255, 210, 0}));
    EXPECT_EQ(map.GetColor(0.15f, false), (Rgb{255, 225, 0}));
    EXPECT_EQ(map.GetColor(-0.7f, true), (Rgb{56, 12, 138}));

    map.CreatePreset(CscanPalette::Preset::StarkRed, true, 0.1f, 0.3f);
    EXPECT_EQ(map.GetColor(0.29f, true), (Rgb{90, 90, 90}));
    EXPECT_EQ(map.GetColor(-0.45f, false), (Rgb{0, 0, 255}));
}

TEST(CscanPalette, ABoundAlwaysTakesTheFirstColourOfTheSectionAboveIt)
{
    CscanPalette map;
    // Tries all 1176 pairs of bounds in hundredths below 0.5. Few of these are exact as floats, so
    // a rounding slip in the lookup would put a bound into the section below.
    for (int first = 1; first < 49; ++first) {
        for (int second = first + 1; second < 50; ++second) {
            map.CreatePreset(CscanPalette::Preset::Normal, false, first / 100.0f, second / 100.0f);
            ASSERT_EQ(map.GetColor(first / 100.0f, true), (Rgb{255, 255, 0}));
            ASSERT_EQ(map.GetColor(second / 100.0f, true), (Rgb{255, 0, 0}));
            ASSERT_EQ(map.GetColor(0.5f, true), (Rgb{138, 12, 56}));
        }
    }
}

TEST(CscanPalette, FollowsATechniquesOwnColours)
{
    Technique technique;
    technique.setCscanGrayScale(GrayMode::Custom);
    technique.setCscanZoneColor(Zone::PosOuterBeg, PaletteColor("Yellow-5"));
    technique.setCscanZoneColor(Zone::NegOuterBeg, PaletteColor("Cyan-5"));
    CscanPalette map;
    // The map is built from the technique at this moment; later changes need another CreateFor().
    map.CreateFor(technique);
    EXPECT_EQ(map.GetColor(-0.3f, true), (Rgb{0, 255, 255}));

    technique.setCscanColorMode(ColorMode::Absolute);
    map.CreateFor(technique);
    // In absolute mode -0.3 is looked up as 0.3 and takes the colour of the positive zone.
    EXPECT_EQ(map.GetColor(-0.3f, true), (Rgb{255, 255, 0}));
}
