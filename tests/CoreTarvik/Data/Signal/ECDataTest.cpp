/*
 * Drives a whole data set with made-up signals and checks what it stores, filters, mixes, scales
 * and simulates. A test first sets up the technique and a signal function of slice and channel,
 * then calls start(), and then feed() appends numbered slices whose results are read back through
 * prepared() or newest(). Because the signals are simple formulas of the slice number, an expected
 * value also tells which slice it came from. Settings made on the technique before start() shape
 * the channels, while later edits go through init() or updateLiveTechParams(). The closing tests
 * check gain conversion and segment clipping without any data set.
 */
#include "CoreTarvik/Data/Channel/GainUnits.h"
#include "CoreTarvik/Data/HelperFuncs.h"
#include "SignalBench.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DataSet : public testing::Test, protected SignalBench {
protected:
    /// Two frequencies and their mix, channel 2. The first is twice the second, 100 counts to the right.
    void useMix()
    {
        technique.setNumFreqs(2);
        technique.setMixActive(true);
        // Channel 0 gets 2n + 100 and channel 1 gets n, so a noise value of 30 gives 160 and 30.
        // An offset of -100 and a coefficient of -2 therefore cancel them: 160 - 100 - 60 = 0. The
        // vertical part stays 0 throughout, which leaves nothing to fit on that axis.
        signal = [](int slice, int chan, int) {
            return counts(noiseAt(slice, 0, 500) * (2 - chan) + 100 * (1 - chan), 0);
        };
    }
};

TEST_F(DataSet, KeepsTheNewestSlicesOfEachChannelsOwnWords)
{
    technique.setNumFreqs(2);
    signal = [](int slice, int chan, int) { return counts(slice, chan); };
    start();
    // The two channels swap their words. Since the signal's vertical value is the channel it was
    // made for, channel 0 must later show 1 and channel 1 must show 0.
    data.updateCoilMapping(0, std::array{1});
    data.updateCoilMapping(1, std::array{0});
    const LogCapture log;
    // A rejected mapping has to leave the earlier one in force, which the 0 read from channel 1 at
    // the end confirms. The log capture must exist before this call to see the message.
    data.updateCoilMapping(1, std::array{1, 1});
    EXPECT_TRUE(log.contains("Received bad coil mapping!"));

    EXPECT_EQ(data.ShortsPerSlice(), 12);
    EXPECT_EQ(feed(1950).slices, 1950);
    feed(100);
    EXPECT_EQ(data.NumSlices(), 2000);
    // 2050 slices went in and 2000 are kept, so the oldest one left is number 50.
    EXPECT_EQ(data.prepared(0).at(0), PlanePoint(50, 1));
    EXPECT_EQ(newest(1), PlanePoint(2049, 0));
}

TEST_F(DataSet, KeepsItsDataAndCountsUntilTheChannelsChange)
{
    useArray(DriveMode::Absolute);
    // Counts start above 65535, so a value cut to 16 bits would not come back intact.
    info = [](int slice) { return InfoChannel::Slice{.axial = 70'000 + slice}; };
    start();
    feed(50);
    data.init(technique, probe);
    EXPECT_EQ(data.NumSlices(), 50);
    // Index 0 is the newest slice here, number 49, unlike prepared().at(0), which is the oldest.
    EXPECT_EQ(data.InfoChan().encoderCountValue(0), 70'049);

    technique.GetChan(0)->setFreq(123'000);
    data.init(technique, probe, 2500);
    EXPECT_EQ(data.NumSlices(), 0);
    EXPECT_EQ(data.encoder().MaxSpeed_CmPerSec, 125);
}

TEST_F(DataSet, AnIndexOutsideTheSetReadsEmptyAndChangesNothing)
{
    start();
    feed(10);
    // With a single channel, 1 is the first index past the end. The setters are called as well as
    // the getters, so an index clamped to channel 0 would show up in the two checks after the
    // loop.
    for (const int chan : {-1, 1, 99}) {
        data.geometry().rotateBy(chan, 30);
        data.geometry().setOriginOffsetX(chan, 3);
        data.geometry().centerData(chan, false);
        data.balanceData(chan);
        EXPECT_FALSE(data.prepared(chan) || data.prepared2d(chan));
        EXPECT_EQ(data.texts().Frequency(chan), "");
        EXPECT_THAT(data.alarms().setAlarmStuff(chan, {.state = 1}), IsEmpty());
        EXPECT_THAT(data.filters().setFilterStuff(chan, {}), IsEmpty());
        EXPECT_EQ(data.geometry().ConvertScaledVertToVolts(chan, 1), std::nullopt);
    }
    EXPECT_EQ(data.geometry().RotationSetting(0), 0);
    EXPECT_EQ(data.geometry().getOriginOffsetX(0), 0);
}

TEST_F(DataSet, BalancesCentresRotatesAndScales)
{
    signal = [](int slice, int, int) { return counts(100 + slice, -40); };
    start();
    feed(21);
    // The offset counts back from the newest slice. Of 21 slices, 20 back is slice 0 with (100,
    // -40), which becomes the null, and the newest slice then shows 120 - 100 = 20 and -40 + 40 =
    // 0.
    data.cursor().SetAxialCursorEndOffset(20);
    context.now = 5s;
    data.balanceData();
    EXPECT_EQ(newest(0), PlanePoint(20, 0));
    EXPECT_EQ(data.LastDataClear, 5s);

    data.geometry().rotateBy(0, 90);
    data.geometry().scaleVertical(0, 0.01f);
    // A quarter turn takes (20, 0) to (0, -20), and the vertical scale of 0.01 makes that -0.2.
    EXPECT_TRUE(endsAlike({newest(0)}, {{0, -0.2f}}, 1e-6f));
    EXPECT_FLOAT_EQ(data.geometry().getHorizontalVoltsPerDiv(0), 20 / 65535.0 * 10);

    // Seven back from slice 20 is slice 13, which shows -0.13 after the turn and scaling. At 0.1
    // per division that asks for 1.3 divisions, and the offset kept is 1.5, the nearest half.
    data.cursor().SetAxialCursorEndOffset(7);
    data.geometry().centerData(0, false);
    EXPECT_EQ(data.geometry().getOriginOffsetY(0), 1.5);

    // A plain clear keeps the null found by balancing; only the call with true resets it.
    data.clearData();
    EXPECT_EQ(data.channel(0).coils().Null(), counts(100, -40));
    data.clearData(true);
    EXPECT_EQ(data.channel(0).coils().Null(), counts(0, 0));
}

TEST_F(DataSet, WhileAcquiringAChangeOfScaleReachesTheOlderSlicesLater)
{
    signal = [](int, int, int) { return counts(10, 10); };
    start();
    context.acquiring = true;
    feed(1000);
    // During acquisition only the newest 200 of the 1000 slices are redone at once, so the new
    // scale starts at index 800. The older ones keep the value 10 until RevalidatePreparedData()
    // is called.
    data.geometry().scaleVertical(0, 2);
    EXPECT_EQ(data.prepared(0).at(800).v, 20);
    EXPECT_EQ(data.prepared(0).at(799).v, 10);
    data.RevalidatePreparedData();
    EXPECT_EQ(data.prepared(0).at(0).v, 20);
}

TEST_F(DataSet, KnowsHowFarItsFiltersLagAndCanShowTheDataWithoutThem)
{
    // A single slice of 900 is one value among 31 in the spike filter's window, so the median
    // there stays 0. It can only be seen with the filters disabled.
    signal = [](int slice, int, int) { return counts(0, slice == 50 ? 900 : 0); };
    setFilters(0, {.median_active = true,
                   .median_continuous = true,
                   .spike_active = true,
                   .spike_length = 31,
                   .ma_active = true});
    start();
    feed(100);
    EXPECT_EQ(data.filters().alarm_filter_delay_offset(), 20);
    EXPECT_EQ(data.filters().alarm_min_numslices(), 31);
    EXPECT_EQ(data.filters().FilterDelayOffsetMilliseconds(), 100ms);
    EXPECT_EQ(data.texts().ActiveFilters(0, true), "M, MA, SNR");
    EXPECT_EQ(data.prepared(0).at(50).v, 0);

    data.filters().setDisabled(true);
    EXPECT_EQ(data.filters().alarm_filter_delay_offset(), 0);
    EXPECT_EQ(data.prepared(0).at(50).v, 900);
    // Slices that arrive while the filters are off must not stop the older ones from being
    // filtered again afterwards.
    feed(10);
    data.filters().setDisabled(false);
    EXPECT_EQ(data.prepared(0).at(50).v, 0);
}

TEST_F(DataSet, AutomaticCutoffsFollowItsOwnHoleDiameter)
{
    useScanner();
    setFilters(0, {.high_cut = FilterParams::Auto, .lp_active = true});
    // A straight line through (0, 0) and (1, 10), so the cutoff rises in proportion to its input.
    CalibrationCurve tenPerInch(CalibrationCurve::Type::Linear, CalibrationCurve::Mode::Single);
    tenPerInch.addRef(0, 0);
    tenPerInch.addRef(1, 10);
    data.filters().setCutoffs({{tenPerInch, {}}});
    start();
    // The cutoff follows the hole's circumference: 0.25 × π × 100 is 78.5 and gives 79, while a
    // diameter of 1 gives 314. The second value must appear without another start().
    EXPECT_EQ(data.channel(0).chain().plan().band->HighCut(), 79);

    data.filters().setHoleDiameterInches(1);
    // A fresh data set still has the default of 0.25, so the diameter is held by each set and not
    // shared.
    EXPECT_EQ(ECData().HoleDiameterInches(), 0.25);
    EXPECT_EQ(data.channel(0).chain().plan().band->HighCut(), 314);
    context.lengthUnit = LengthUnit::MM;
    EXPECT_EQ(data.texts().HoleDiameterString(), "25 mm");
}

TEST_F(DataSet, AConductivityTechniqueKeepsItsAverageThroughALiveEdit)
{
    technique.setApplication("Conductivity");
    technique.setProbe(ProbeType::Conductivity);
    // Every twentieth slice stands 5000 higher. A plain mean over 20 slices would read 1250, so
    // the expected 1000 holds only if such outliers are left out.
    signal = [](int slice, int, int) { return counts(1000 + (slice % 20 == 0 ? 5000 : 0), -300); };
    start();
    data.updateLiveTechParams(technique);
    feed(300);
    EXPECT_EQ(data.channel(0).conductivityData().at(200), PlanePoint(1000, -300));

    technique.initSweptFreqMode();
    start();
    feed(10);
    EXPECT_FALSE(data.channel(0).conductivityData());
}

TEST_F(DataSet, ALockedOperatingPointFollowsTheAirButNotTheMetal)
{
    // The first 20 slices have a magnitude of about 36, below the limit of 100 set here, and the
    // later ones about 5125. Only the first kind may move the operating point.
    signal = [](int slice, int, int) { return slice < 20 ? counts(30, -20) : counts(5030, 980); };
    start();
    data.channel(0).cond_op_point.setMaxMag(100);
    data.channel(0).cond_op_point.setSize(11);
    feed(20);
    EXPECT_EQ(newest(0), PlanePoint(30, -20));
    context.vessimoActive = true;
    feed(50);
    // The point learnt from the small readings is subtracted: 5030 - 30 = 5000 and 980 + 20 =
    // 1000. Had the large readings been averaged in, the result would drift towards zero.
    EXPECT_EQ(newest(0), PlanePoint(5000, 1000));
}

TEST_F(DataSet, SuppressionCancelsWhatBothFrequenciesSeeEvenWhenTheFitIsSingular)
{
    useMix();
    start();
    // Four slices are too few to fit, and the mix then keeps its default settings.
    feed(4);
    data.filters().suppressSignal(2);
    EXPECT_EQ(data.channel(2).MixSettings(), Mix());

    feed(100);
    data.filters().suppressSignal(2);
    EXPECT_NEAR(data.channel(2).MixSettings().mix_offset_h, -100, 1e-6);
    EXPECT_NEAR(data.channel(2).MixSettings().mix_coefs[0], -2, 1e-9);
    // More slices than the 2000 held, so every point checked was mixed on arrival with the fitted
    // values and none is left from the time of the fit.
    feed(2500);
    EXPECT_THAT(pointsOf(data.prepared(2)), testing::Each(PlanePoint()));

    // An offset beyond the 16-bit range stops at its limits instead of wrapping round.
    data.channel(2).setMix({.mix_offset_h = 1e6, .mix_offset_v = -1e6});
    EXPECT_EQ(newest(2), PlanePoint(32767, -32768));
    data.filters().ClearMix(2);
    EXPECT_EQ(pointsOf(data.prepared(2)), pointsOf(data.prepared(0)));
}

TEST_F(DataSet, TurboMixingCancelsASignalThatArrivesOneSliceApart)
{
    useMix();
    // What channel 0 has at slice s, channel 1 has horizontally at s - 1 and vertically at s + 1.
    // Cancelling both axes takes the slices on either side, so TurboMixing is set before the fit.
    signal = [](int slice, int chan, int) {
        return counts(noiseAt(slice + chan, 0, 500), noiseAt(slice - chan, 1, 500));
    };
    start();
    feed(100);
    data.channel(2).TurboMixing = true;
    data.filters().suppressSignal(2);
    const auto mixed = pointsOf(data.prepared(2));
    // The first and last slices lack a neighbour on one side and are left out.
    EXPECT_THAT(std::vector(mixed.begin() + 1, mixed.end() - 1), testing::Each(PlanePoint()));
}

TEST(MixOfUnlikeSources, IsItsPrimaryAlone)
{
    // The layout gives start, width, slices and capacity: two coils by six slices against one coil
    // by six. Sources of different width cannot be paired, so the offsets and coefficients below
    // must have no effect.
    const RawRing primary{{0, 2, 6, 12}, RingStorage<EcDataPoint>(12, counts(7, 8))};
    const RawRing secondary{{0, 1, 6, 6}, RingStorage<EcDataPoint>(6, counts(1, 1))};
    RawRing mixed{primary.held, RingStorage<EcDataPoint>(12)};
    Mix{5, 5, {1, 1, 1, 1}}.apply(primary, secondary, mixed, 6, true);
    EXPECT_EQ(mixed.points, primary.points);
    EXPECT_EQ(Mix::fit(primary, secondary, primary.held, false), std::nullopt);
}

TEST_F(DataSet, MixingCanBeSwitchedWithoutLosingTheScan)
{
    useMix();
    technique.setMixActive(false);
    technique.GetChan(0)->setFreq(1'500'000);
    technique.GetChan(1)->setFreq(999);
    data.init(technique, probe, 250);
    feed(2100);

    technique.setMixActive(true);
    data.updateLiveTechParams(technique);
    feed(10);
    ASSERT_EQ(data.NumChans(), 3);
    // Comparing the whole window shows that the new channel also covers the slices taken before
    // mixing was switched on.
    EXPECT_EQ(pointsOf(data.prepared(2)), pointsOf(data.prepared(0)));
    EXPECT_EQ(data.texts().Frequency(2), "1.5MHz-999Hz");
    EXPECT_EQ(data.texts().TypeString(2, true), "Mix");

    technique.setMixActive(false);
    data.updateLiveTechParams(technique);
    EXPECT_EQ(data.NumChans(), 2);
    EXPECT_EQ(data.prepared(0).length, 2000);
}

TEST_F(DataSet, ASweepIsReducedToItsStrongestAndWeakestFrequency)
{
    technique.initSweptFreqMode();
    // Horizontal 3k and vertical 4k have the magnitude 5k, where k is channel plus slice. At slice
    // 1 the last channel is strongest with 5 × (last + 1), and at slice 5 channel 0 is weakest
    // with 25.
    signal = [](int slice, int chan, int) { return counts(3 * (chan + slice), 4 * (chan + slice)); };
    start();
    data.filters().setDisabled(true);
    feed(3);
    // The second block checks that the extremes are carried on and not only computed once.
    feed(3);
    const int last = data.NumChans() - 1;
    EXPECT_EQ(data.sweptFreqMaxima().at(1), 5 * (last + 1));
    EXPECT_EQ(data.sweptFreqMinima().at(5), 25);
}

TEST_F(DataSet, ReadsDepthOnlyWithinWhatWasCalibrated)
{
    for (const DepthUnit unit : {DepthUnit::MILS, DepthUnit::PCT}) {
        context.depthUnit = unit;
        technique.GetChan(0)->setCurveState(unit, DepthCurveSettings::CurveState::Volts);
        start();
        DepthCurve& depth = data.channel(0).depth;
        // Signals of 1 and 3 stand for depths of 20 and 60, so 2 reads 40. A signal of 50 lies far
        // outside: percent stops at 100, and mils give no reading.
        depth.active().cal_pts = {{0, {1, 0}}, {1, {3, 0}}};
        depth.UpdateDepthCurve(std::array{20.0, 60.0});
        EXPECT_NEAR(depth.CalcDepth(2, 0).value(), 40, 1e-6);
        EXPECT_EQ(depth.CalcDepth(50, 0), unit == DepthUnit::PCT ? std::optional(100.0) : std::nullopt);
    }
}

TEST_F(DataSet, SimulatesTwoIndicationsThenAFigureAndReplaysAFullBuffer)
{
    start();
    data.simulator().simulateData(2000, true);
    const auto first = pointsOf(data.prepared(0));
    for (int slice = 0; slice < 270; ++slice) {
        const PlanePoint expected = slice > 40 && slice < 60    ? PlanePoint(60, -60)
                                    : slice > 90 && slice < 110 ? PlanePoint(-60, -20)
                                                                : PlanePoint();
        ASSERT_EQ(first[slice], expected) << slice;
    }
    // At slice 315: sin(255°)⁴ and sin(270°)⁴ of 50 counts, turned by 20 degrees.
    EXPECT_EQ(first[315], PlanePoint(58, -32));

    // The buffer is full, so the pattern starts again. The last of the 50 new slices is number 49
    // of the pattern, inside the first indication.
    data.simulator().simulateData(50);
    EXPECT_EQ(newest(0), PlanePoint(60, -60));
}

TEST_F(DataSet, ASimulatedConductivityReadingEasesTowardsTheCoupon)
{
    start();
    context.configuringLiftoff = true;
    data.simulator().conductivity_data_pt = {1000, 0};
    data.simulator().simulateData(3);
    // Each slice covers a tenth of what remains to 1000: 100, then 100 + 90, then 190 + 81.
    EXPECT_THAT(pointsOf(data.prepared(0)), ElementsAre(PlanePoint(100, 0), PlanePoint(190, 0), PlanePoint(271, 0)));
}

TEST(GainUnits, ConvertBetweenDecibelsAndVoltsPerDivision)
{
    using namespace GainUnits;
    EXPECT_NEAR(convertFromDbToMillvoltsPerDiv(0), 2000, 1e-9);
    // 0 dB stands for 2000 mV per division, and halving that gives 20 × log10(2) = 6.0206 dB.
    EXPECT_NEAR(convertFromMillvoltsPerDivToDb(1000), 6.0206, 1e-4);
    EXPECT_EQ(ScaleStr(convertToDisplayScale(40.04), ScaleUnit::DB), "40 dB");
    // Each step of 20 dB divides by ten, and three significant digits must survive below 1 mV:
    // 2000 / √10 = 632. The first pair is spelled out because it fixes the type for the bare ones
    // after it.
    for (const auto& [dB, text] : {std::pair{0, "2 v/d"},
                                   {10, "632 mV/d"},
                                   {30, "63.2 mV/d"},
                                   {50, "6.32 mV/d"},
                                   {70, "0.632 mV/d"},
                                   {90, "0.0632 mV/d"}})
        EXPECT_EQ(ScaleStr(convertToDisplayScale(dB), ScaleUnit::VOLTS), text);
}

TEST(HelperFuncs, ClipSegmentsToABox)
{
    const QSizeF box(8, 8);
    // The segment starts inside and reaches x = 8 halfway, at y = 7. The next three leave through
    // the bottom or top, left and remaining edges, the last one with no horizontal extent to
    // divide by.
    EXPECT_EQ(HelperFuncs::intersection({4, 4, 12, 10}, box), QPointF(8, 7));
    EXPECT_EQ(HelperFuncs::intersection({4, 4, 10, 12}, box), QPointF(7, 8));
    EXPECT_EQ(HelperFuncs::intersection({4, 4, -4, 2}, box), QPointF(0, 3));
    EXPECT_EQ(HelperFuncs::intersection({4, 4, 4, -3}, box), QPointF(4, 0));
    EXPECT_EQ(HelperFuncs::cornercrosser({1, 1, 9, 9}, box), QPointF(8, 8));
    // This one leaves through an edge at (1, 8), not through a corner.
    EXPECT_EQ(HelperFuncs::cornercrosser({1, 1, 1, 9}, box), std::nullopt);
}

} // namespace
