/*
 * Checks the texts that rows and summaries show for stored values. Both tests compare complete
 * strings, so units, rounding and punctuation are part of what is fixed here.
 */
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "support/Support.h"

TEST(Converters, WriteStoredValuesInTheOperatorsUnits)
{
    // Stored lengths of 4 and 5 mils become 4 x 25.4 = 101.6 μm and 5 x 0.0254 = 0.127 mm, 20
    // samples per cm become 20 x 2.54 = 50.8 per inch, and 50 % IACS becomes 50 x 0.58 = 29 MS/m.
    // The frequency unit is chosen before rounding, so 999'999 Hz reads 1000 kHz and not 1 MHz. On
    // the clock -90 degrees is three hours back from 12, while 45 falls on no full hour and stays
    // a number.
    const std::pair<QString, const char*> cases[] = {
        {FreqString(999), "999 Hz"},
        {FreqString(1500), "1.5 kHz"},
        {FreqString(999'999), "1000 kHz"},
        {FreqString(1'000'000), "1 MHz"},
        {ThicknessUnit(LiftoffUnit::UM).SystemValToDisplayString(4), "101.6 μm"},
        {ThicknessUnit(DepthUnit::PCT).SystemValToDisplayString(39.6), "40 %"},
        {ThicknessUnit(DepthUnit::MM).SystemValToDisplayString(-1), "--- mm"},
        {LiftoffRefsString({2, 4, 10}, LiftoffUnit::MILS), "2.00 to 10.00 mils (3)"},
        {LiftoffAlarmString({5, 80}, LiftoffUnit::MM), "if less than 0.127 mm"},
        {ConductivityAlarmString({0, 110}, ConductivityUnit::IACS), "Off"},
        {ConductivityAlarmString({0, 50}, ConductivityUnit::SIEMENS_PER_METER), "if greater than 29.00 MS/m"},
        {SamplesPerCmString(20, LengthUnit::INCH), "50.8 per inch"},
        {BufferSecondsString(0), "Never"},
        {DisplayDimString(900), "15 Minutes"},
        {ClockString(CscanClockDisplayType::Clock, 0), "12"},
        {ClockString(CscanClockDisplayType::Clock, -90), "9"},
        {ClockString(CscanClockDisplayType::Clock, -180), "6"},
        {ClockString(CscanClockDisplayType::Clock, 45), "45"},
        {AlarmString(2, 2), "Polar-Outside"},
        {NumFreqsString(3), "3"},
        {NumFreqsString(-3), "Two  (2 Reflection, 1 Absolute)"},
        {LayerModeString(LayerMode::Accentuate, 5), "Sourcing Channel 6 (Accentuate)"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(Converters, AFilterSummaryDropsTheParametersOfMoreThanTwoFilters)
{
    TarvoTechnique technique;
    TarvoTechChannel& channel = *technique.GetChan(0);
    const auto summary = [&](const FilterSettings& filters) {
        channel.assignFilterParams(filters);
        return FilterString(
            channel, DisplayOptions(), [](bool) { return QString(); }, [](bool) { return std::nullopt; });
    };

    FilterSettings filters;
    EXPECT_EQ(summary(filters), "Off");
    filters.spike_active = filters.lp_active = true;
    EXPECT_EQ(summary(filters), "SNR (9 dp, No Limit), Lowpass (100 Hz)");
    // Median was switched on last but is named first, so the order is that of the summary and not
    // of activation.
    filters.median_active = true;
    EXPECT_EQ(summary(filters), "Median, SNR, Lowpass");
}
