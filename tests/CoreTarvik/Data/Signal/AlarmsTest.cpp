/*
 * Checks at which tick alarms, saturation and excess speed are reported. The tests feed a
 * synthetic signal in blocks, check the alarms after each block, and compare the number of slices
 * fed by then with the place of the event, later by what filters and slew hold back.
 */
#include "SignalBench.h"

namespace {

using testing::ElementsAre;

class Alarms : public testing::Test, protected SignalBench {
protected:
    /// A band from 1 to 2 counts up, which `spike` lies in.
    static constexpr AlarmSetting band{{.y1 = 10, .y2 = 20}, ChannelSettings::AlarmInside, ChannelSettings::AlarmBand};
    static constexpr EcDataPoint spike{-500, 1};

    // checkAlarms gives no status when there is nothing to report, which counts here as an empty
    // one.
    AlarmStatus tick(int slices) { return data.alarms().checkAlarms(feed(slices).slices).value_or(AlarmStatus()); }

    /// The slice counts at the ticks that raised an alarm.
    std::vector<int> alarmingTicks(int blockSlices, int untilSlice)
    {
        std::vector<int> ticks;
        while (fed < untilSlice) {
            if (!tick(blockSlices).alarms.empty())
                ticks.push_back(fed);
        }
        return ticks;
    }
};

TEST_F(Alarms, ASpikeOfOneSliceAlarmsWhereverItFallsInABlock)
{
    technique.setBufferSeconds(1);
    for (const int at : {0, 6, 7, 195, 196, 199, 200, 202, 203}) {
        signal = [&](int slice, int, int) { return slice == at ? spike : EcDataPoint(); };
        start();
        data.alarms().setAlarmStuff(0, band);
        // The end of the block that holds the spike: 6 gives 7, 7 gives 14. One entry means that
        // it alarms once.
        EXPECT_THAT(alarmingTicks(7, 250), ElementsAre(at / 7 * 7 + 7)) << at;
    }
}

TEST_F(Alarms, BehindTheMedianASpikeAlarmsOnceItIsHalfAWindowOld)
{
    setFilters(0, {.median_active = true, .median_hz = 5});
    for (const int block : {1, 7}) {
        for (int at = 100; at < 107; ++at) {
            signal = [&](int slice, int, int) { return counts(0, slice == at ? 301 : 300); };
            start();
            data.alarms().setAlarmStuff(0, band);
            // The steady 300 is taken away, and the 1 left over alarms 20 slices late. With blocks
            // of 7, a spike at 100 shows at 126.
            EXPECT_THAT(alarmingTicks(block, 200), ElementsAre((at + 20) / block * block + block)) << at;
        }
    }
}

TEST_F(Alarms, AnArrayAlarmsOnItsVisibleCoilsOnlyAndFromItsFirstFrames)
{
    useArray(DriveMode::Absolute);
    signal = [](int, int, int coil) { return coil == 3 ? spike : EcDataPoint(); };
    start();
    data.alarms().setAlarmStuff(0, band);
    ASSERT_EQ(data.slew_cant_process(), 10);
    // 10 slices are held back, so 8 is too few and 12 is the first tick.
    EXPECT_THAT(alarmingTicks(4, 16), ElementsAre(12, 16));

    // Hides the coils below 0.2 of the way across, coil 3 among them.
    data.cursor().setPreTransArrayHideyPct(0.2);
    EXPECT_THAT(alarmingTicks(4, 40), ElementsAre());
}

TEST_F(Alarms, WhileAcquiringTheLastFrameDecidesWhetherAChannelAlarms)
{
    technique.setNumFreqs(2);
    signal = [](int, int chan, int) { return chan == 1 ? spike : EcDataPoint(); };
    start();
    data.alarms().setAlarmStuff(0, band);
    data.alarms().setAlarmStuff(1, band);
    EXPECT_THAT(tick(5).alarms, ElementsAre(1));
    EXPECT_TRUE(data.alarms().isAlarming(0, 0, 1.5f));
    context.acquiring = true;
    // 1.5 lies in the band, but channel 0's last frame does not.
    EXPECT_FALSE(data.alarms().isAlarming(0, 0, 1.5f));
    EXPECT_TRUE(data.alarms().isAlarming(1, 0, 0));
}

TEST_F(Alarms, SaturationIsReportedForTheChannelThatOwnsTheBit)
{
    technique.setNumFreqs(2);
    info = [](int slice) {
        return InfoChannel::Slice{.saturation = {0, 0, 0, 0, 0, std::int16_t(slice % 20 == 3 ? -32768 : 0)}};
    };
    start();
    // Six masks to a channel: the top bit of the sixth word belongs to channel 1.
    data.alarms().setSatMasks({0, 0, 0, 0, 0, 0x7FFF, 0, 0, 0, 0, 0, -32768});
    EXPECT_THAT(tick(10).saturation, ElementsAre(1));
    EXPECT_EQ(data.alarms().checkAlarms(feed(10).slices), std::nullopt);
    // Masks for one channel of two report nothing, though slice 23 is saturated.
    data.alarms().setSatMasks({-1, -1, -1, -1, -1, -1});
    EXPECT_THAT(tick(10).saturation, ElementsAre());
}

TEST_F(Alarms, TwoLongStepsInARowAreTooFastButOneIsNot)
{
    useArray(DriveMode::Absolute);
    int count = 5000;
    info = [&](int slice) {
        return InfoChannel::Slice{.axial = count += slice == 5 || slice == 19 || slice == 20 ? 28 : 27};
    };
    start();
    // Slices 5 and 19 are long but apart; 20 follows 19 across the ticks.
    EXPECT_FALSE(tick(20).too_fast);
    EXPECT_TRUE(tick(1).too_fast);
    EXPECT_FALSE(tick(20).too_fast);
}

} // namespace
