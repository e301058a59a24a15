/*
 * Follows a rotating probe through a hole in layered plates, using two frequencies, their mix and
 * a layer channel. One recording is made and then stopped; the mix and layer steps work on it by
 * touching places along its C-scan. Each step therefore needs the recording of the one before, and
 * the fractions above the fixture hold only for its timing.
 */
#include "Walkthrough.h"

namespace {

constexpr int mixChannel = 2, layerChannel = 3;

// Where the hole's parts lie along the C-scan of one pass in and a little way back.
constexpr double atCrack = 0.4, inLowerPlate = 0.5, inAir = 0.78;

struct BoltHole : Walkthrough {
    void setUpTwoFrequencies()
    {
        chooseTechnique("Bolt Holes", "Layered Stack 200 kHz");
        press("Edit");
        change("Drive Mode", "Reflection");
        change("Number of Frequencies", "Two");
        change("Mix Active", "On");
    }

    void watchSweepAndCscan()
    {
        startAndNull();
        EXPECT_EQ(inFront<AlarmInfoDisplay>(page()).Badges().size(), 3u);
        pressUntil(Right, [&] { return state().isSweepDisplay(); });
        press("Instrument Null");
        wait(1500ms);
        look("sweep");
        pressUntil(Left, [&] { return state().isCscanAcqDisplay(); });
        wait(2400ms);
        look("c-scan");
        stop();

        // Four seconds at 1000 rpm.
        EXPECT_NEAR(data().AvailableScans(), 67, 3);
        EXPECT_GT(tallestSignal(0), 1);
        EXPECT_GT(tallestSignal(1), 1);
    }

    void suppressTheCrackInTheMix()
    {
        openPanel(PanelFunction::Filters);
        press("Adjust Mix");
        ASSERT_EQ(state().HeadChan(), mixChannel);
        // The cursor has to be on the crack before the suppression is asked for, as that is the
        // signal to be removed.
        touch(View::Waterfall1, atCrack, 0.3);
        const float mixed = tallestSignal(mixChannel), raw = tallestSignal(0);
        press("Suppress Signal");
        look("suppressed");
        EXPECT_LT(tallestSignal(mixChannel), mixed / 4);
        // Exactly equal, because suppression may change the mix but not the channel it is made
        // from.
        EXPECT_EQ(tallestSignal(0), raw);
        press("Clear Mix");
        EXPECT_NEAR(tallestSignal(mixChannel), mixed, 0.01);
        press("Done");
    }

    /// In divisions, over the revolution that the cursor is put on: the probe does not run quite true.
    float layerHeightAt(double along)
    {
        touch(View::Waterfall1, along);
        const PreparedWindow signal = data().prepared(layerChannel);
        const int cursor = signal.length - 1 - data().cursor().GetAxialCursorEndOffset();
        // Slices in one turn: 6700 slices over 67 scans would give 100.
        const int revolution = data().NumSlices() / data().AvailableScans();
        float sum = 0;
        // Averaging one whole turn back from the cursor cancels what repeats once per turn.
        for (int back = 0; back < revolution; ++back)
            sum += signal.at(cursor - back).v;
        // The window's values are tenths of this scale, so a mean of 0.2 is 2 divisions.
        return 10 * sum / float(revolution);
    }

    void tellMetalFromAir()
    {
        openPanel(PanelFunction::Calibration);
        pressUntil(Up, [&] { return state().HeadChan() == layerChannel; });
        // Air is made the zero first; rotation and scale are then set with the cursor on the lower
        // plate. The checks below expect these two levels, 0 and about 2 divisions.
        touch(View::Waterfall1, inAir);
        press("Set Air Null");
        touch(View::Waterfall1, inLowerPlate);
        for (const auto& [function, automatic] :
             {std::pair{"Adjust Rotation", "Auto Rotate Layer"}, std::pair{"Adjust Scale", "Auto Scale Layer"}}) {
            press(function);
            press(automatic);
            press("Done");
        }
        look("layers");
        EXPECT_NEAR(layerHeightAt(inLowerPlate), 2, 0.7);
        EXPECT_NEAR(layerHeightAt(inAir), 0, 0.4);
    }
};

} // namespace

TEST_F(BoltHole, TwoFrequenciesShowTheCrackAMixSuppressesItAndTheLayerChannelShowsThePlates)
{
    setUpTwoFrequencies();
    watchSweepAndCscan();
    suppressTheCrackInTheMix();
    tellMetalFromAir();
    EXPECT_EQ(faults(), QStringList());
}
