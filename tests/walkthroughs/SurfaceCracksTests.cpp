/*
 * Takes one crack technique from setting up the signal to depths and an exported table. Rotation
 * and scale are set live, then a full pass is recorded under an alarm, saved, and opened again
 * from its file. The depth curve is fitted to that recording and then used to measure the same
 * notches. Steps have to run in this order, since each works on the signal, file or curve that the
 * one before has left.
 */
#include "Walkthrough.h"

namespace {

/// One pass takes 2.5 s, and meets the three notches at even intervals. Their depths are in mils.
constexpr auto onePass = 2500ms;
// Each pair is a place along the strip, as a fraction of the pass, and the depth there. The same
// pairs teach the curve and check it.
constexpr std::array<std::pair<double, double>, 3> notches{{{0.25, 7.87}, {0.5, 19.69}, {0.75, 39.37}}};

struct SurfaceCracks : Walkthrough {
    void calibrateLive(const QString& function, const QString& automatic)
    {
        hold(Select, 600ms);
        press(function);
        press(automatic);
        // The automatic function takes time; it is over when the last soft key reads Done.
        ASSERT_TRUE(runUntil([] { return softKeyTexts().back() == "Done"; }, 3s));
        press("Done");
        look("calibrated");
        hold(Select, 600ms);
    }

    void rotateLiftoffToTheHorizontal()
    {
        // With the probe at rest no notch passes, so the height seen below comes from liftoff
        // alone.
        unit.settings().set("instrument/scan_speed", "0");
        startAndNull();
        hold(Select, 600ms);
        press("Adjust Rotation");
        // Turns the signal away on purpose, to give the automatic rotation something to correct.
        press(Up, 30);
        press("Done");
        hold(Select, 600ms);
        // Drops what was recorded before the turn, which would otherwise count in the tallest
        // signal.
        press("Clear");
        wait(2s);
        const float tilted = tallestSignal(0);

        calibrateLive("Adjust Rotation", "Auto Rotate");
        EXPECT_LT(tallestSignal(0), tilted / 2);
        unit.settings().set("instrument/scan_speed", "");
    }

    void scaleOnTheDeepestNotch()
    {
        press("Instrument Null");
        calibrateLive("Adjust Scale", "Auto Scale Defect");
        stop();
        EXPECT_NEAR(tallestSignal(0), technique().CalScaleHt(), 0.4);
    }

    void scanWithAnAlarm()
    {
        openPanel(PanelFunction::Alarms);
        press("Off");
        EXPECT_EQ(softKeyTexts().back(), "On-Inside");

        startAndNull();
        // In a pass of 2500 ms the first notch is met at 625 ms and the second at 1250 ms, so only
        // the shallow one has gone by.
        wait(900ms);
        EXPECT_EQ(verdict(), Verdict::Passing) << "the shallow notch stays below the box";
        EXPECT_EQ(output("tone"), "");
        ASSERT_TRUE(runUntil([&] { return verdict() == Verdict::Alarming; }, 1s));
        look("alarm");
        EXPECT_NE(output("tone"), "");
        EXPECT_EQ(output("alarm"), "true");

        press("Instrument Null");
        // Records one whole pass, so that the three notches lie at their fractions of the strip in
        // the later steps.
        wait(onePass);
        stop();
        EXPECT_EQ(output("tone"), "");
        EXPECT_EQ(output("alarm"), "false");
    }

    void saveAndReview()
    {
        // Kept for the comparison after the file is opened, and for the row count of the export.
        slices = data().NumSlices();
        openPanel(PanelFunction::Tools);
        press("Save File");
        enter("a");
        EXPECT_TRUE(takeMessage().endsWith("a.tvk"));
        // A new, very short recording takes the place of the saved one, so the slice count below
        // can only match if the file was really read.
        start();
        stop();

        openToolsList();
        chooseRow("File Management");
        chooseRow("Data Files");
        look("files");
        pressUntil(Select, [] { return state().ReviewMode(); });
        look("review");
        EXPECT_EQ(data().NumSlices(), slices);
    }

    void fitADepthCurve()
    {
        openPanel(PanelFunction::Calibration);
        press("Manage Calibration");
        chooseRow("Depth Curves");
        press(Select);
        chooseRow("Volts (Best Fit)");
        press("Calibrate Curve");
        press("Adjust Cursor");
        // Shortens the cursor to 550 slices or fewer. The cap of 40 holds ends the loop if it does
        // not shrink.
        for (int holds = 0; holds < 40 && data().cursor().LissSlices() > 550; ++holds)
            hold(Down, 550ms);
        press("Adjust Cursor");
        for (const auto& [along, mils] : notches) {
            touch(View::Strip1, along);
            press("Set");
            press(Select);
            press(Right);
        }
        look("curve");
        press("Done");
        press("Done");
    }

    void measureEachNotch()
    {
        openPanel(PanelFunction::Tools);
        press("Measurements");
        for (const auto& [along, mils] : notches) {
            touch(View::Strip1, along);
            // Within a tenth of the depth: 7.87 mils may read about 7.1 to 8.7.
            EXPECT_NEAR(data().measurer().measurement()->DepthMils.value(), mils, mils / 10);
        }
        look("measured");
        press("Done");
    }

    void exportToADrive()
    {
        const std::filesystem::path drive = plugDrive();
        openPanel(PanelFunction::Technique);
        press("Exit Review");
        openToolsList();
        chooseRow("File Management");
        chooseRow("Export Data as CSV to USB");
        // The export reports its end as a message among the faults, so this test does not finish
        // by expecting none.
        pressUntil(Select, [&] { return !faults().isEmpty(); });
        look("exported");

        std::vector<std::filesystem::path> tables;
        // The table's name and folder are left to the unit, so the whole drive is searched.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drive)) {
            if (entry.path().extension() == ".csv")
                tables.push_back(entry.path());
        }
        ASSERT_EQ(tables.size(), 1u) << takeMessage().toStdString();
        EXPECT_NEAR(contentOf(tables.front()).count('\n'), slices, 40) << "a row for each slice, and a heading";
    }

    int slices = 0;
};

} // namespace

TEST_F(SurfaceCracks, FromTheChoiceOfATechniqueToNotchDepthsAndATableOnADrive)
{
    chooseTechnique("Surface Cracks", "Aluminum 200 kHz");
    rotateLiftoffToTheHorizontal();
    scaleOnTheDeepestNotch();
    scanWithAnAlarm();
    saveAndReview();
    fitADepthCurve();
    measureEachNotch();
    exportToADrive();
}
