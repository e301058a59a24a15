/*
 * Tests how display options are stored and announced, and how they pick the display mode and the
 * channels to show. The storage tests start from one complete text and alter single attributes of
 * it. The mode and channel tests describe a technique and a data set, then step or force the
 * options and follow the state that carries over from call to call. Since each test gets a fresh
 * fixture, this state starts anew every time.
 */
#include "CoreTarvik/Model/DisplayOptions.h"
#include "Techniques.h"
#include "support/Unit/TestUnit.h"

using testing::ElementsAre;
using testing::HasSubstr;
using Acq = AcqDisplayMode;
using Review = ReviewDisplayMode;

namespace {

/// Every value differs from its default.
const QByteArray stored =
    R"(<DisplayOptions version="2.3" language="GERMAN" length_unit="CM" liftoff_unit="UM" depth_unit="PCT" )"
    R"(conductivity_unit="SIEMENS_PER_METER" scale_unit="VOLTS" grid_type="Coarse" underlay_type="Image" )"
    R"(color_palette="Mixed" minutes_to_shutoff="30" plot_left_to_right="True" plot_coils_reversed="True" )"
    R"(touch_disabled="True" meas_type="VertMax" meas_mode="RawVolts" calmeas_display_mode="Always" )"
    R"(acq_liss_persistence="False" acq_liss_erase_sec="3.25" liss_sec_1d="2.50" liss_sec_2d="4.00" liss_cm_2d="12.70" )"
    R"(dynamic_sampling="True" liss_pct="10" continuous_mode="False" clock_position="Clock" )"
    R"(review_setup_mode="FromDataFile" lastcustomrncoderresolution="39.370" angle_mode="EDF_Fine"/>)";

QByteArray storedWith(const char* old, const char* replacement)
{
    // Replaces every occurrence, so the old text must be specific enough to hit one attribute
    // alone.
    return QByteArray(stored).replace(old, replacement);
}

// The unit is declared first, so it exists before the options are built and outlives them.
struct Options : testing::Test {
    TestUnit unit;
    DisplayOptions options;

    // The mode goes through the technique's default, so the options have to accept it for this
    // technique. A failed assertion leaves this helper but not the calling test.
    void show(Technique& technique, Acq mode)
    {
        technique.setDefaultAcqDisplayMode(mode);
        ASSERT_TRUE(options.applyDefaultAcqDisplayMode(technique));
    }

    // Each step starts from the channel the last one reached, and a second call carries on from
    // there.
    std::vector<int> steps(const DataSetFacts& data, int step, int count)
    {
        std::vector<int> heads;
        while (std::ssize(heads) < count)
            heads.push_back(options.incDecHeadChan(data, step));
        return heads;
    }
};

} // namespace

TEST_F(Options, AreWrittenBackAsTheyWereRead)
{
    ASSERT_TRUE(options.loadOptions(stored));
    // A substring match allows for text around the element, but fixes the order of the attributes
    // and the number of decimals.
    EXPECT_THAT(options.saveOptions().toStdString(), HasSubstr(stored.toStdString()));
    EXPECT_EQ(Aapp::CurrentLanguage(), Aapp::Language::GERMAN);
    EXPECT_EQ(options.AcqLissActiveSec(), 3.25f);
    EXPECT_EQ(options.DataPalette.BackgroundColor.argb(), 0xFFFFFFFF);
    // EDF counts 180 minus the software angle: 180 - 270.26 is -90.26, shown to a tenth and with
    // the German decimal comma.
    EXPECT_EQ(options.SoftwareAngleToDisplayAngle(270.26f, true), "-90,3°");
    EXPECT_EQ(options.SoftwareAngleToDisplayAngle(0, false, true), "180.0");

    options.init();
    EXPECT_EQ(options.LengthUnit(), LengthUnit::INCH);
    EXPECT_EQ(options.DataPalette.BackgroundColor.argb(), 0xFF000000);
    // The angle mode survives init(), unlike the units and the palette.
    EXPECT_EQ(options.AngleMode(), AngleModes::EDF_Fine);
}

TEST_F(Options, AnAttributeCountsFromItsVersionOn)
{
    // Each row holds the last version in which the attribute is ignored, the first in which it is
    // read, the stored text, and what is saved when it was ignored.
    const std::array<const char*, 4> gates[] = {
        {"1.0", "1.1", R"(touch_disabled="True")", R"(touch_disabled="False")"},
        {"1.1", "1.2", "VertMax", "VPP"},
        {"1.3", "1.4", "Image", "CalPoints"},
        {"1.4", "1.5", "VOLTS", "DB"},
        {"1.4", "1.5", "Always", "WhileAdjusting"},
        {"1.5", "1.6", R"(dynamic_sampling="True")", R"(dynamic_sampling="False")"},
        {"1.6", "1.7", R"("2.50" liss_sec_2d="4.00" liss_cm_2d="12.70")",
         R"("1.00" liss_sec_2d="1.00" liss_cm_2d="25.40")"},
        {"1.7", "1.8", "RawVolts", "ScaledVolts"},
        {"1.8", "1.9", R"(continuous_mode="False")", R"(continuous_mode="True")"},
        {"1.9", "2.0", "Clock", "Degrees"},
        {"2.0", "2.1", "FromDataFile", "FromReviewSetup"},
        {"2.1", "2.2", R"("False" acq_liss_erase_sec="3.25")", R"("True" acq_liss_erase_sec="2.50")"},
        {"2.2", "2.3", R"(depth_unit="PCT")", R"(depth_unit="UM")"},
    };
    const auto asVersion = [](const char* version) {
        DisplayOptions loaded;
        EXPECT_TRUE(loaded.loadOptions(storedWith("2.3", version)));
        return loaded.saveOptions().toStdString();
    };
    for (const auto& [before, since, read, otherwise] : gates) {
        EXPECT_THAT(asVersion(since), HasSubstr(read));
        // An attribute too new for its version is passed over without an error: the load still
        // succeeds.
        EXPECT_THAT(asVersion(before), HasSubstr(otherwise));
    }

    // Before 2.2 the persistence and its erase time are derived from liss_sec_1d. A value of 2.50
    // gave "True" and 2.50 in the table above; 0.05 gives "False" and 0.00, and liss_sec_1d itself
    // falls back to 1.00.
    ASSERT_TRUE(options.loadOptions(storedWith("2.3", "2.1").replace("2.50", "0.05")));
    EXPECT_TRUE(options.saveOptions().contains(R"("False" acq_liss_erase_sec="0.00" liss_sec_1d="1.00")"));
}

TEST_F(Options, ABadFileKeepsWhatWasReadBeforeItsFault)
{
    const LogCapture log;
    // Enum names are matched with their case, so "vpp" is not VPP. The length unit stands before
    // the fault and is kept; the angle mode stands after it and stays at its default.
    EXPECT_FALSE(options.loadOptions(storedWith("VertMax", "vpp")));
    EXPECT_TRUE(log.contains("Failed to parse options"));
    EXPECT_EQ(options.LengthUnit(), LengthUnit::CM);
    EXPECT_EQ(options.AngleMode(), AngleModes::ASME);
}

TEST_F(Options, EachKindOfChangeHasItsSignal)
{
    std::string heard;
    QObject::connect(&options, &DisplayOptions::unitsChanged, [&] { heard += 'u'; });
    QObject::connect(&options, &DisplayOptions::dataViewChanged, [&] { heard += 'v'; });
    QObject::connect(&options, &DisplayOptions::paletteChanged, [&] { heard += 'p'; });
    QObject::connect(&options, &DisplayOptions::languageChanged, [&] { heard += 'l'; });
    // The second round sets the same values again, and the language alone is announced once more.
    // The minutes to shutoff raise none of the four signals.
    for (int twice = 0; twice < 2; ++twice) {
        options.setAngleMode(AngleModes::EDF);
        options.setAcqLissActiveSec(2);
        options.setColorPalette(ColorPalette::HighContrast);
        options.setMinutesToShutoff(5);
        options.setLanguage(Aapp::Language::ENGLISH);
    }
    EXPECT_EQ(heard, "uvpll");
}

TEST_F(Options, TheCscanViewWrapsAndIsLimited)
{
    // The angles wrap into half a turn either side of zero, while the zoom is held at its limit of
    // 100.
    options.rotateCscan(250, -160);
    options.zoomCscan(1000);
    EXPECT_EQ(options.cscan_x_rot, -152);
    EXPECT_EQ(options.cscan_y_rot, 174);
    EXPECT_EQ(options.cscan_zoom, 100);
}

TEST(DisplayModes, SuitTheTechnique)
{
    using enum AcqDisplayMode;
    // The order is part of the result, because stepping through the modes follows it.
    const auto modesOf = [](const Recipe& recipe) { return DisplayOptions::GetValidAcqDispModes(Technique(recipe)); };
    EXPECT_THAT(modesOf({.freqs = 2}), ElementsAre(LISS_STRIP, LISS_ONLY, DUAL_LISS_DUAL_STRIP_DIFF_FREQ));
    EXPECT_THAT(modesOf({ProbeType::Bobbin, DriveMode::Differential, 2}),
                ElementsAre(LISS_STRIP, LISS_ONLY, DUAL_LISS_DUAL_STRIP_SAME_FREQ, HORZ_STRIP_THREE_LISS));
    EXPECT_THAT(modesOf({ProbeType::SurfaceArray}), ElementsAre(HORZ_WATERFALL_CSCAN, VERT_WATERFALL));
    EXPECT_THAT(modesOf(weld), ElementsAre(HORZ_WATERFALL_CSCAN, BUTT_LISS_STRIP, DUAL_HORZ_WATERFALL_CSCAN,
                                           DUAL_VERT_WATERFALL_DUAL_CSCAN_SAME_FREQ, DUAL_WATERFALL_SAME_FREQ));
    EXPECT_THAT(modesOf({ProbeType::RotatingScanner}),
                ElementsAre(HORZ_WATERFALL_CSCAN, HORZ_WATERFALL_LISS, SWEEP, SWEEP_NO_WATERFALL, LISS_STRIP,
                            SWEEP_LISS_ONLY, SWEEP_STRIP_ONLY));
}

TEST_F(Options, SteppingSkipsDisabledModesButNotTheRequiredOne)
{
    Technique pencil({.freqs = 2});
    pencil.AddDisabledDispMode(Acq::LISS_ONLY);
    pencil.AddDisabledDispMode(Acq::LISS_STRIP);
    options.incrementAcquireDisplayMode(pencil);
    // From LISS_STRIP the step passes over the disabled LISS_ONLY.
    EXPECT_EQ(options.validateAcquireDisplayMode(pencil), Acq::DUAL_LISS_DUAL_STRIP_DIFF_FREQ);
    options.decrementAcquireDisplayMode(pencil);
    // Stepping back passes over LISS_ONLY again but stops at LISS_STRIP, which stays available
    // although it is disabled.
    EXPECT_EQ(options.validateAcquireDisplayMode(pencil), Acq::LISS_STRIP);

    Technique conductivity;
    conductivity.setApplication("Conductivity");
    conductivity.AddDisabledReviewDispMode(Review::LISS_STRIP);
    conductivity.AddDisabledReviewDispMode(Review::BARCHART_LISS_STRIP);
    // With both modes disabled LISS_STRIP is still the answer, so a valid mode is always found
    // here.
    EXPECT_EQ(options.validateReviewDisplayMode(conductivity), Review::LISS_STRIP);
}

TEST_F(Options, OneUndoEndsAForceThatWentThroughBothCurveViews)
{
    const Technique scanner({ProbeType::RotatingScanner});
    // Moves off the default first, so that the undo below has a distinct mode to return to.
    options.decrementReviewDisplayMode(scanner);
    options.forceCurveLissDispMode(scanner);
    EXPECT_EQ(options.validateReviewDisplayMode(scanner), Review::HORZ_WATERFALL_CURVE_LISS);
    // The second force must not take the first forced mode for the one to restore; otherwise the
    // undo would end in the curve and liss view.
    options.forceCurveOnlyDispMode(scanner);
    EXPECT_EQ(options.validateReviewDisplayMode(scanner), Review::CURVE_ONLY);
    options.unforceReviewDispMode(scanner);
    EXPECT_EQ(options.validateReviewDisplayMode(scanner), Review::SWEEP_NO_LISS_NO_WATERFALL);

    options.forceLissAcquireDispMode(scanner);
    // The default acquire mode shows no liss, so the force moves to SWEEP, and the undo brings the
    // default back.
    EXPECT_EQ(options.validateAcquireDisplayMode(scanner), Acq::SWEEP);
    EXPECT_TRUE(options.isContinuousLissAcqDispMode(scanner, true));
    options.unforceAcquireDispMode(scanner);
    EXPECT_EQ(options.validateAcquireDisplayMode(scanner), Acq::HORZ_WATERFALL_CSCAN);
}

TEST_F(Options, TheLayerChannelIsReachedOnlyInReviewAndIsNotMeasured)
{
    const Technique scanner({ProbeType::RotatingScanner, DriveMode::Reflection, 2});
    DataSetFacts data{.technique = scanner, .rawAndMixChans = 2, .hasLayerChan = true};
    // Two raw channels put the layer channel at index 2, so a step back from 0 wraps round to it.
    EXPECT_THAT(steps(data, -1, 4), ElementsAre(2, 1, 0, 2));
    data.measuring = true;
    // The head is still on the layer channel here; measuring answers with channel 0 instead.
    EXPECT_EQ(options.HeadChan(data), 0);
    data.acquiring = true;
    // While acquiring, the layer channel drops out of the cycle, which leaves 0 and 1.
    EXPECT_THAT(steps(data, +1, 2), ElementsAre(1, 0));
}

TEST_F(Options, AnArraysDisplaysShowPairsAndMerges)
{
    Technique array({ProbeType::SurfaceArray, DriveMode::Reflection, 2});
    array.setEncoderSampling(true);
    array.setMergeActive(true);
    // Channels 0 to 3 form two pairs, and the merges follow them as 4 and 5.
    const DataSetFacts data{.technique = array, .rawAndMixChans = 4, .mergeChans = 2, .acquiring = true};

    show(array, Acq::DUAL_WATERFALL_SAME_FREQ);
    // Steps go from pair to pair by their first channel, then to the first merge; the second
    // channel of the pair appears as the companion.
    EXPECT_THAT(steps(data, +1, 4), ElementsAre(2, 4, 0, 2));
    EXPECT_EQ(options.SecondaryChan(data).chan, 3);

    show(array, Acq::ARRAY_MERGE_DISPLAY);
    // The head was on channel 2, the second pair, so its merge is 4 + 1 = 5, with the pair 2 and 3
    // as companions.
    EXPECT_EQ(options.HeadChan(data), 5);
    EXPECT_EQ(options.SecondaryChan(data), (ShownChannels::Companion{2, true}));
    EXPECT_EQ(options.TertiaryChan(data), (ShownChannels::Companion{3, true}));
    EXPECT_THAT(steps(data, +1, 2), ElementsAre(4, 5));
}

TEST_F(Options, AWeldArrayStepsWithinItsArrayOrItsCrossCoils)
{
    Technique array(weld);
    array.setEncoderSampling(true);
    array.setMergeActive(true);
    const DataSetFacts data{.technique = array, .rawAndMixChans = 4, .mergeChans = 2, .acquiring = true};
    // The array owns channels 0 and 1 and merge 4; the cross coils own 2 and 3 and merge 5.
    // Stepping stays in the group of the head.
    EXPECT_THAT(steps(data, +1, 3), ElementsAre(1, 4, 0));
    EXPECT_THAT(steps(data, -1, 3), ElementsAre(4, 1, 0));

    show(array, Acq::BUTT_LISS_STRIP);
    // Showing the butt view has moved the head to channel 2, the first of the cross coils, so the
    // first step gives 3.
    EXPECT_THAT(steps(data, +1, 3), ElementsAre(3, 5, 2));
    EXPECT_EQ(options.validateReviewDisplayMode(array), Review::BUTT_LISS_STRIP);
    // Takes the review back from the cross coils to a view of the array.
    options.forceArrayChanIfButtWeld(array);
    EXPECT_EQ(options.validateReviewDisplayMode(array), Review::HORZ_WATERFALL_CSCAN);
}

TEST_F(Options, ThreePlanesShowAMultiDriveTechniqueKindByKind)
{
    Technique scanner(multiDrive);
    scanner.setMixActive(true);
    show(scanner, Acq::HORZ_STRIP_CSCAN_THREE_LISS);
    const DataSetFacts data{.technique = scanner, .rawAndMixChans = 6, .acquiring = true};
    // The three planes lie two channels apart: 0, 2 and 4, then 1, 3 and 5.
    EXPECT_EQ(options.SecondaryChan(data).chan, 2);
    EXPECT_EQ(options.TertiaryChan(data).chan, 4);
    // Steps visit all planes of one group before the next, and stepping back reverses that same
    // cycle.
    EXPECT_THAT(steps(data, +1, 6), ElementsAre(2, 4, 1, 3, 5, 0));
    EXPECT_THAT(steps(data, -1, 4), ElementsAre(5, 3, 1, 4));
}
