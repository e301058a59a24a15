/*
 * Checks how slices are cut into revolutions at the triggers and laid out as rows of a
 * two-dimensional picture, for plain, merged and layer channels. The fixture's signal is the slice
 * number, so a value in a row names the slice it was taken from. In the standard scan a revolution
 * is 100 slices long and the rows start at 110, 210 and so on. Several tests ask for prepared2d()
 * between blocks, so that the rows grow step by step as they would during a scan.
 */
#include "SignalBench.h"

namespace {

using testing::ElementsAre;

class ScannerData : public testing::Test, protected SignalBench {
protected:
    ScannerData()
    {
        useScanner();
        signal = [](int slice, int chan, int) { return counts(slice, chan); };
    }

    /// Each row's horizontal value at a column, oldest first.
    std::vector<float> column(int chan, int index, float PlanePoint::*axis = &PlanePoint::h)
    {
        const PreparedWindow rows = data.prepared2d(chan);
        std::vector<float> values;
        for (int row = 0; row < rows.length; ++row)
            values.push_back(rows.at(row, index).*axis);
        return values;
    }

    /// Eight complete revolutions that step from one layer to the next after the fourth, with a crack in the second.
    void scanLayers(LayerMode mode)
    {
        technique.setLayerChannelSource(0);
        technique.setLayerChannelMode(mode);
        // The revolution from 210 to 309 has its crack in the middle, at slice 260, which is
        // column 50. The level changes from 4 to 5 at 510, exactly where the fifth revolution
        // begins.
        signal = [](int slice, int, int) { return counts(0, slice == 260 ? 50 : slice < 510 ? 4 : 5); };
        start();
        // Blocks of 19 never line up with a revolution. The rows are requested after each block
        // and thrown away, to make the layer channel build them piece by piece.
        while (fed < 950)
            feed(19), std::ignore = data.prepared2d(1);
    }

    // Can be bound here because data belongs to the base class, which is constructed first.
    const InfoChannel& marks = data.InfoChan();
};

TEST_F(ScannerData, FindsRevolutionsBetweenOffsetTriggers)
{
    start();
    feed(111);
    EXPECT_EQ(marks.NumTrigs(), 1);
    EXPECT_EQ(marks.numTrailingUnTriggeredSlices(), 1);
    feed(239);
    EXPECT_EQ(marks.LastPacketNumNewTrigs(), 2);
    EXPECT_EQ(data.AvailableScans(), 2);
    // The newest complete revolution, slices 210 to 309; the one begun at 310 is unfinished and
    // does not count.
    EXPECT_EQ(marks.getEnclosedTrigSlices(0), RingLayout(210, 1, 100, 1000));
    EXPECT_EQ(marks.getEnclosedTrigSlices(2), std::nullopt);
    // With 350 slices, 39 back is 310, in the unfinished turn, and 40 back is 309, the end of the
    // newest complete one. Further on, 239 back is 110, the first slice of the older one, and 240
    // back lies before it.
    for (const auto& [end_offset, number, valid] :
         {std::tuple{39, 0, false}, {40, 1, true}, {239, 2, true}, {240, 3, false}}) {
        EXPECT_EQ(marks.trigsFromEnd(end_offset).number, number);
        EXPECT_EQ(marks.trigsFromEnd(end_offset).valid, valid);
    }
    EXPECT_EQ(data.cursor().helicalEndOffset(0, 1), 40);
    EXPECT_EQ(data.cursor().helicalEndOffset(0, 0), 139);
    // The position wraps, so 1.25 means a quarter turn: 25 slices into the revolution that starts
    // at 110 is slice 135, which is 214 back from 349.
    data.cursor().set2dCursor(1, 1.25);
    EXPECT_EQ(data.cursor().GetAxialCursorEndOffset(), 140 + 74);
    EXPECT_EQ(data.cursor().AxialCursorEndScanOffset(), 1);

    // The offset wraps within 100, so -75 becomes 25, and the revolution starts that much earlier,
    // at 185 instead of 210.
    data.cursor().incTrigOffset(-75);
    EXPECT_EQ(marks.TrigOffsetPct(), 25);
    EXPECT_EQ(marks.getEnclosedTrigSlices(0), RingLayout(185, 1, 100, 1000));
}

TEST_F(ScannerData, RowsFollowTheRevolutionsThroughManyTurnsOfTheRings)
{
    start();
    data.cursor().incTrigOffset(30);
    context.acquiring = true;
    while (fed < 4000)
        feed(std::min(4000 - fed, 60 + noiseAt(fed, 0, 59)));
    // An offset of 30 moves the starts from 3110 to 3080, so column 5 holds 3085. The oldest row
    // is accepted with any value.
    EXPECT_THAT(column(0, 5), ElementsAre(testing::_, 3085, 3185, 3285, 3385, 3485, 3585, 3685));

    context.acquiring = false;
    data.cursor().incTrigOffset(-30);
    EXPECT_THAT(column(0, 99), ElementsAre(0, 3209, 3309, 3409, 3509, 3609, 3709, 3809, 3909));
    data.cursor().setTransCursorPctOffset(0.25);
    ASSERT_FALSE(column(0, 50).empty());
    // The newest row starts at 3810, and column 50 would be 3860 without the cursor offset. A
    // quarter turn moves it to 3835.
    EXPECT_EQ(column(0, 50).back(), 3835);
}

TEST_F(ScannerData, RowsStretchEachRevolutionToTheSameWidthHoweverFastItTurns)
{
    info = [](int slice) { return InfoChannel::Slice{.trigger = slice % 20 == 0}; };
    start();
    feed(1001);
    EXPECT_EQ(data.prepared2d(0).length, 15);
    ASSERT_FALSE(column(0, 50).empty());
    // A turn of only 20 slices is stretched, so column 50 lies 10 slices in: 700 + 10 here, and
    // 980 + 10 in the newest row.
    EXPECT_EQ(column(0, 50).front(), 710);
    EXPECT_EQ(column(0, 50).back(), 990);
}

TEST_F(ScannerData, AMultiDriveMergeAddsItsSourcesButKeepsItsAlarmOnTheReflection)
{
    useScanner(DriveMode::ReflectionPlusAbsolute);
    technique.setMergeActive(true);
    start();
    while (fed < 350)
        feed(35), std::ignore = data.prepared2d(2);
    // Both sources hold the slice number, so the sum is double: the rows start at 110 and 210 and
    // give 220 and 420.
    EXPECT_THAT(column(2, 0), ElementsAre(0, 220, 420));
    EXPECT_EQ(newest(2), PlanePoint(698, 1));
    // Comparing the addresses shows that the alarm view is channel 0's own data and not a copy or
    // the merged sum.
    EXPECT_EQ(data.prepared(2, true).horz.data(), data.prepared(0).horz.data());
    EXPECT_THAT(data.alarms().setAlarmStuff(2, {}), ElementsAre(0));
    EXPECT_FALSE(data.FiltersAllowed(2));
}

TEST_F(ScannerData, CentringFromASweepTakesTheQuietestPointOfTheRevolution)
{
    signal = [](int slice, int, int) {
        // Slice 150 is the quieter of the two but belongs to the older revolution. The cursor is
        // in the newest one, so slice 250 wins, and its 2 at 0.1 per division gives the offset of
        // -20.
        return slice == 150 ? counts(1, 0) : slice == 250 ? counts(0, 2) : counts(9, 9);
    };
    start();
    feed(350);
    data.cursor().set2dCursor(0, 0.9);
    data.geometry().centerData(0, true);
    EXPECT_EQ(data.geometry().getOriginOffsetX(0), 0);
    EXPECT_EQ(data.geometry().getOriginOffsetY(0), -20);
}

TEST_F(ScannerData, TheLayerChannelShowsTheStepBetweenLayersAndNotTheCrack)
{
    const auto heights = [&](LayerMode mode) {
        scanLayers(mode);
        return column(1, 50, &PlanePoint::v);
    };
    const auto near = [](std::vector<float> values) { return testing::Pointwise(testing::FloatNear(1e-3f), values); };

    EXPECT_THAT(heights(LayerMode::TransitionsOnly), near({0, 0, 0, -1, -2, 2, 1, 0}));
    // Half the new level of 5, raised by the transitions of 2 and 1 in the same rows: 2.5 × √(1 +
    // 2/5) and 2.5 × √(1 + 1/5).
    const float rise = std::sqrt(35.0f) / 2;
    const float settle = std::sqrt(30.0f) / 2;
    EXPECT_THAT(heights(LayerMode::RetainShape), near({0, 2, 2, 1.5, 1, rise, settle, 2.5}));
    // These are the RetainShape heights plus the source itself, so the crack's row reads 2 + 50 =
    // 52.
    EXPECT_THAT(heights(LayerMode::Accentuate), near({0, 6, 52, 5.5, 5, 5 + rise, 5 + settle, 7.5}));
    EXPECT_THAT(heights(LayerMode::StraightenOut), near({0, 4, 4, 1.5, 0, 0, 2.5, 5}));

    EXPECT_EQ(data.ChanType(1), ChanType::Layers);
    EXPECT_EQ(data.NumChans(), 2);
    context.acquiring = true;
    // The layer channel is counted only while no acquisition is running.
    EXPECT_EQ(data.NumChans(), 1);
}

TEST(LayerShaper, AttenuatesBeyondTheTargetAndAcrossZero)
{
    for (const float sign : {1.0f, -1.0f}) {
        EXPECT_FLOAT_EQ(LayerShaper::calcAttenuatedTarget(sign, sign * 0.5f), sign * 0.5f * std::sqrt(1.5f));
        // The result mirrors with the sign of the target, and a target of 0 gives 0.
        EXPECT_FLOAT_EQ(LayerShaper::calcAttenuatedTarget(sign, sign * -2), sign * 0.5f * (1 - std::sqrt(2.0f)));
    }
    EXPECT_EQ(LayerShaper::calcAttenuatedTarget(0, 3), 0);
}

TEST_F(ScannerData, TheLayerChannelIsCalibratedUprightAndTwoDivisionsHigh)
{
    technique.setLayerChannelSource(0);
    signal = [](int, int, int) { return counts(300, 300); };
    start();
    feed(500);
    const auto everything = [](const RingLayout& prepared) { return prepared; };
    data.layerChannel()->calibrateRotation(everything);
    data.layerChannel()->calibrateScale(everything);
    // (300, 300) is turned until it points straight up and then scaled to 0.2, two divisions of
    // 0.1. The source channel keeps its own view.
    EXPECT_TRUE(endsAlike({newest(1)}, {{0, 0.2f}}, 1e-5f));
    EXPECT_EQ(newest(0), PlanePoint(300, 300));

    data.balanceData();
    // After balancing the signal is zero and gives no height to scale by, so the scale falls back
    // to 1.
    data.layerChannel()->calibrateScale(everything);
    EXPECT_EQ(data.layerChannel()->coils().getScaleY(), 1);
}

TEST_F(ScannerData, ALayerSourceThatIsNotAcquiredYetFallsBackToTheLastChannel)
{
    start();
    feed(300);
    technique.setNumFreqs(2);
    technique.setLayerChannelSource(1);
    data.updateLiveTechParams(technique);
    EXPECT_EQ(data.basechan(1), 0);

    data.layerChannel()->coils().setScale(1, 1);
    feed(2500);
    // Of 2800 slices the newest 1000 are held here, from 1800 on, so index 500 is slice 2300.
    EXPECT_EQ(data.prepared(1).at(500).h, 2300);
}

TEST_F(ScannerData, SimulatesRevolutionsUnlessLiftedAndCopesWithAnySpeed)
{
    technique.setLayerChannelSource(0);
    start();
    data.simulator().simulateData(600);
    EXPECT_NEAR(marks.getEnclosedTrigSlices(0).value().length, 100, 5);
    data.simulator().liftoff_level = 1;
    data.simulator().simulateData(300);
    EXPECT_EQ(marks.LastPacketNumNewTrigs(), 0);

    data.simulator().liftoff_level = 0;
    context.acquiring = true;
    // 30,000 rpm is 500 turns a second, which leaves two slices for each. From 60,000 rpm on there
    // is one slice or less, and a standstill has no length at all; the width must still be at
    // least 1.
    for (const auto& [rpm, width] : {std::pair{0, 1}, {60'000, 1}, {200'000, 1}, {30'000, 2}}) {
        technique.setRpm(rpm);
        start();
        data.simulator().simulateData(2500);
        feed(500);
        EXPECT_EQ(data.prepared2d(1).width, width) << rpm;
        EXPECT_LE(data.cursor().LissScans(), data.AvailableScans());
    }
}

} // namespace
