/*
 * Checks the texts given for filters, top speed, display mode and materials, and the lookup of a
 * material by its resistivity. The filter test takes one technique through several changes, so its
 * steps build on each other. The material tests compare conductivities that follow from stored
 * resistivities, and a lookup yields either the exact entry or its nearest neighbours.
 */
#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "Techniques.h"
#include "support/Unit/TestUnit.h"

using testing::ElementsAre;
using testing::Field;

TEST(SettingTexts, DescribeAChannelsFiltersAsItsOwnTechniqueUsesThem)
{
    Technique technique({ProbeType::SurfaceArray});
    TarvoTechChannel& channel = *technique.GetChan(0);
    EXPECT_EQ(MedianString(channel, LengthUnit::MM), "Off");

    FilterSettings filters;
    filters.median_active = filters.spike_active = filters.lp_active = filters.hp_active = filters.cc_active = true;
    filters.high_cut = FilterParams::Auto;
    channel.assignFilterParams(filters);
    EXPECT_EQ(MedianString(channel, LengthUnit::MM), "5 Hz");
    EXPECT_EQ(SpikeString(channel, MeasurementMode::ScaledVolts), "9 dp, No Limit");
    EXPECT_EQ(Highpass1String(channel, ""), "10 Hz");
    EXPECT_EQ(Highpass2String(channel), "11 dp");
    EXPECT_EQ(LowpassString(channel, " (90 Hz)"), "-1 Hz");

    // Encoder sampling turns the median's unit from frequency into length without the filters
    // being assigned again; 50 mm / 25.4 is 1.97 in.
    technique.setEncoderSampling(true);
    EXPECT_EQ(MedianString(channel, LengthUnit::MM), "50 mm");
    EXPECT_EQ(MedianString(channel, LengthUnit::INCH), "1.97 in");

    filters.greenzone_cutoff = 0.25f;
    channel.assignFilterParams(filters);
    EXPECT_EQ(SpikeString(channel, MeasurementMode::RawVolts, Utilities::Culture::fromTag("de-DE")),
              "9 dp, 0,25 divisions");

    // The text depends on the probe: the surface array gave -1 Hz, the rotating scanner gives Auto
    // and the suffix passed in. The channel is fetched again after the change.
    technique.setProbe(ProbeType::RotatingScanner);
    EXPECT_EQ(LowpassString(*technique.GetChan(0), " (90 Hz)"), "Auto (90 Hz)");
}

TEST(SettingTexts, GiveTheTopSpeedAndThePictureFolder)
{
    using namespace CoreStringers;
    EXPECT_EQ(MaxSpdString(200, 8, true, LengthUnit::MM), "250 mm/sec");
    // The same speed as above in inches, 250 / 25.4 = 9.84. A zero second argument, as in the next
    // call, gives an empty text.
    EXPECT_EQ(MaxSpdString(200, 8, false, LengthUnit::INCH), "(max speed: 9.84 inch/sec)");
    EXPECT_EQ(MaxSpdString(200, 0, true, LengthUnit::CM), "");

    const auto merged = [](const Recipe& recipe) {
        Technique technique(recipe);
        // Merging is switched on for each recipe, yet the rotating scanner's text carries no
        // +Merge.
        technique.setMergeActive(true);
        return DispModeDirString(technique);
    };
    EXPECT_EQ(merged({ProbeType::SurfaceArray, DriveMode::Reflection, 2}), "SurfaceArrayReflectionMultiFreq+Merge");
    EXPECT_EQ(merged(weld), "SurfaceArrayWeld+Merge");
    EXPECT_EQ(merged(multiDrive), "RotatingScannerMultiFreq");
}

TEST(Materials, AreDescribedInTheOperatorsUnitAndLanguage)
{
    const TestUnit unit;
    // The name is cut to 10 characters, counting the blank after Admiralty, before the dots are
    // added.
    EXPECT_EQ(Material().description(10, ConductivityUnit::IACS), "24.00 %IACS Admiralty ...");
    EXPECT_EQ(Material("", 7.184).description(10, ConductivityUnit::IACS), "24.00 %IACS material");
    Aapp::SetLanguage(Aapp::Language::GERMAN);
    // Conductivity is the reciprocal of resistivity: 100 / 1.724 = 58.00, with the decimal comma
    // of the chosen language.
    EXPECT_EQ(Material("Copper", 1.724).display_string(ConductivityUnit::SIEMENS_PER_METER), "58,00 MS/m");
}

TEST(Materials, AValueFindsItsMaterialsOrItsNeighbours)
{
    const MaterialsList list;
    ASSERT_EQ(list.materials.size(), 306u);
    EXPECT_NEAR(list.MaxConductivity(ConductivityUnit::IACS), 108.37, 0.005);
    EXPECT_NEAR(list.MinConductivity(ConductivityUnit::SIEMENS_PER_METER), 0.13, 0.005);

    const auto of = [](double resistivity) { return Field(&Material::resistivity, resistivity); };
    EXPECT_TRUE(list.MatchMaterial(1.724).exact);
    EXPECT_THAT(list.MatchMaterial(1.724).materials, ElementsAre(list.materials[172]));
    // 1.65 lies between two entries, so both are returned, the lower one first.
    EXPECT_FALSE(list.MatchMaterial(1.65).exact);
    EXPECT_THAT(list.MatchMaterial(1.65).materials, ElementsAre(of(1.642), of(1.664)));
    // Below the smallest or above the greatest resistivity there is a neighbour on one side only.
    EXPECT_THAT(list.MatchMaterial(1).materials, ElementsAre(of(1.591)));
    EXPECT_THAT(list.MatchMaterial(1000).materials, ElementsAre(of(783.7)));
}
