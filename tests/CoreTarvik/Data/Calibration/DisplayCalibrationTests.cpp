/*
 * Calibrates recorded signals and checks where their points then lie on the display. Technique
 * settings go in before start(), a known trace is recorded, and a channel is calibrated, rotation
 * before scale where both are used. The footprint test calibrates nothing and asks only which
 * slices a calibration would use.
 */
#include "../Recorder.h"
#include "CoreTarvik/Data/Measure/SignalSearch.h"

namespace {

struct DisplayCalibrating : testing::Test, Recorder {
    PlanePoint shown(int slice, int chan = 0, int coil = 0) { return data.prepared(chan).at(slice, coil); }

    /// A flaw that every coil crosses for slices 40 to 79: larger and further clockwise on the higher coils.
    void recordArrayFlaw()
    {
        start();
        // Coil 0 gets (-100, 100), at 135 degrees, and coil 29 gets (-100, 390), at about 104, so
        // no single rotation or gain suits both.
        record(120, [](int slice, int, int coil) {
            const auto height = static_cast<std::int16_t>(100 + 10 * coil);
            return slice / 40 == 1 ? EcDataPoint{-100, height} : EcDataPoint{};
        });
    }
};

TEST_F(DisplayCalibrating, TheFootprintLiesAroundTheCursorOrOnAllSettledData)
{
    start();
    record(500, pattern);
    const auto footprint = [&] {
        const RingLayout slices = data.DetermineCalibrationFootprint(data.prepared(0));
        return std::pair(slices.start_loc, slices.length);
    };
    // Of 500 slices the newest 121 start at 379. An end offset of 200 puts the cursor on slice 299
    // and the start 60 before it, at 239; at offset 499 the start is held at 0.
    EXPECT_EQ(footprint(), std::pair(379, 121));
    data.cursor().SetAxialCursorEndOffset(200);
    EXPECT_EQ(footprint(), std::pair(239, 121));
    data.cursor().SetAxialCursorEndOffset(499);
    EXPECT_EQ(footprint(), std::pair(0, 121));
    context.acquiring = true;
    EXPECT_EQ(footprint(), std::pair(0, 500));

    context = {.reviewDisplay2d = true};
    useScanner(DriveMode::Reflection);
    start();
    record(500, pattern);
    data.cursor().SetAxialCursorEndOffset(120);
    EXPECT_EQ(footprint(), std::pair(357, 50));
}

TEST_F(DisplayCalibrating, APencilIsTurnedByTheStraightPartOfItsLiftoffTrace)
{
    technique.setLockAspectRatio(false);
    start();
    data.channel(0).coils().scaleXBy(3);
    record({{0, 0}, {100, 100}, {200, 200}, {300, 300}, {250, 550}});
    data.calibrateRotation(0);
    // The last point leaves the line and would tilt a fit through all five. The whole length 0.3 *
    // sqrt(2) is tripled, so the turn comes before the horizontal scale.
    EXPECT_NEAR(shown(3).v, 0, 1e-5);
    EXPECT_NEAR(shown(3).h, -3 * 0.3 * std::sqrt(2), 1e-4);
}

TEST_F(DisplayCalibrating, ScalesFillTheCalibrationHeightAndUnlessLockedItsWidth)
{
    for (const bool locked : {true, false}) {
        technique.setLockAspectRatio(locked);
        start();
        record({{0, -50}, {-100, 150}});
        data.calibrateScale(0);
        // The trace is 200 counts high and 100 wide. Filling 0.8 takes 0.004 per count, which
        // under the lock also sets the width, to 0.4.
        EXPECT_NEAR(shown(1).v - shown(0).v, 0.8, 1e-5);
        EXPECT_NEAR(shown(1).h, locked ? -0.4 : -0.6, 1e-5);
    }
}

TEST_F(DisplayCalibrating, TheArrayModeSaysWhatTheCoilsShare)
{
    useArray(DriveMode::Reflection);
    technique.setCalAngle(90);
    technique.setMergeActive(true);
    const int merge = 2;

    recordArrayFlaw();
    data.calibrateRotation(merge);
    data.calibrateScale(merge);
    for (const auto& [chan, coil] : {std::pair{0, 0}, {0, 29}, {1, 13}}) {
        EXPECT_NEAR(phaseOf(shown(50, chan, coil)), 90, 0.51);
        EXPECT_NEAR(shown(50, chan, coil).v, 0.8, 1e-4);
    }

    technique.setArrayCalMode(ArrayAutocalMode::SingleGainPhase);
    recordArrayFlaw();
    data.channel(0).coils().setRotation(0);
    // Puts the cursor at the far end, so that coil 29 sets the gain and phase that coil 0 must
    // share.
    data.cursor().setTransCursorPctOffset(1);
    data.calibrateRotation(0);
    data.calibrateScale(0);
    EXPECT_NEAR(phaseOf(shown(50, 0, 29)), 90, 0.51);
    EXPECT_NEAR(shown(50, 0, 29).v, 0.8, 1e-4);
    EXPECT_EQ(data.channel(0).coils()[0].rotation, data.channel(0).coils()[29].rotation);
    EXPECT_EQ(data.channel(0).coils()[0].scale_y, data.channel(0).coils()[29].scale_y);
}

TEST_F(DisplayCalibrating, ACrossCoilTakesItsSistersCalibration)
{
    useArray(DriveMode::ReflectionPlus, ArrayAssembly::OrvilWeld);
    recordArrayFlaw();
    data.calibrateRotation(3);
    data.calibrateScale(3);
    // Rules out that the rotations below agree only because neither was touched.
    EXPECT_NE(data.channel(3).coils()[1].rotation, 0);
    EXPECT_EQ(data.channel(2).coils()[1].rotation, data.channel(3).coils()[1].rotation);
    EXPECT_EQ(data.channel(2).coils()[1].scale_y, data.channel(3).coils()[1].scale_y);
}

} // namespace
