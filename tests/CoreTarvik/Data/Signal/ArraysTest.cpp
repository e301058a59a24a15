/*
 * Checks array probes from raw samples to what planes show: rows aligned by their slew, cross
 * coils, merges and mixes, masking, centring, calibration and encoder positions. Each test chooses
 * a probe, starts the bench and feeds slices, whose axial count grows by 25 unless a test replaces
 * it. Prepared frames lag behind the newest raw slice, so expected values are often traced to an
 * earlier one.
 */
#include "SignalBench.h"

namespace {

using testing::ElementsAre;

class ArrayData : public testing::Test, public SignalBench {
public:
    ArrayData()
    {
        info = [](int slice) { return InfoChannel::Slice{.axial = 25 * slice}; };
    }

    /// Channels 0 and 1 are the array, 2 and 3 the cross coils, 4 and 5 their merges.
    void useWeldProbe()
    {
        useArray(DriveMode::ReflectionPlus, ArrayAssembly::OrvilWeld);
        probe.setFlexId("518C249-00");
        technique.setMergeActive(true);
    }
};

TEST_F(ArrayData, TheSlewFollowsTheRowsDistancesAndTheEncodersDirection)
{
    useWeldProbe();
    start();
    // The first number applies while the encoder counts forwards, the second in reverse; for each
    // row they add up to 30.
    EXPECT_EQ(data.channel(0).chain().Slew(), SlewOffset(15, 15));
    EXPECT_EQ(data.channel(1).chain().Slew(), SlewOffset(10, 20));
    EXPECT_EQ(data.channel(3).chain().Slew(), SlewOffset(0, 30));
    feed(29);
    EXPECT_EQ(data.AvailableSlices(), 0);
    EXPECT_FALSE(data.prepared(4));

    signal = [](int slice, int, int) { return counts(slice, 0); };
    feed(71);
    // Of slices 0 to 99 the newest whole frame is 69; this row is read 10 slices after it, or 20
    // in reverse.
    EXPECT_EQ(newest(1).h, 69 + 10);
    data.encoder().setCountDirection(CountDirection::Reverse);
    EXPECT_EQ(newest(1).h, 69 + 20);
}

TEST_F(ArrayData, CrossCoilsShareTheirWordsAndTheirCalibration)
{
    useWeldProbe();
    signal = [](int, int chan, int coil) { return chan == 2 ? counts(7, coil ? -50 : 50) : EcDataPoint(); };
    start();
    feed(50);
    // Channel 3 has no words: only 30, 14 and 2 coils count, two words each, with 10 more for the
    // slice. It shows channel 2 with its sign turned.
    EXPECT_EQ(data.ShortsPerSlice(), 2 * (30 + 14 + 2) + 10);
    EXPECT_EQ(newest(3, 0), PlanePoint(-7, -50));
    EXPECT_EQ(newest(5, 0), PlanePoint(7, 50));
    // On coil 1 channel 2 points down and channel 3 up, and the merge takes the upward one.
    EXPECT_EQ(newest(5, 1), PlanePoint(-7, 50));
    EXPECT_EQ(data.texts().TypeString(4), "Merge");
    EXPECT_EQ(data.texts().TypeString(5), "{+} Merge");

    data.geometry().rotateBy(3, 40);
    EXPECT_EQ(data.geometry().RotationSetting(2, 1), 40);
    EXPECT_EQ(data.geometry().RotationSetting(0), 0);
}

TEST_F(ArrayData, AMergeShowsTheStrongerOfTheAxialAndTransverseCoils)
{
    useArray(DriveMode::Reflection);
    technique.setMergeActive(true);
    signal = [](int, int chan, int coil) { return chan == 0 ? counts(10, 10) : counts(0, coil == 5 ? -160 : 0); };
    start();
    feed(20);
    std::vector<float> heights;
    for (int coil = 9; coil <= 13; ++coil)
        heights.push_back(newest(2, coil).v);
    // Transverse coil 5 lands on merged coil 11 and fades out by 9 and 13, where the axial 10 is
    // left.
    EXPECT_THAT(heights, ElementsAre(10, -90, -160, -90, 10));
    // The horizontal part comes from the axial coil, although the vertical one is the transverse
    // coil's.
    EXPECT_EQ(newest(2, 11).h, 10);

    data.geometry().scaleVertical(1, 3);
    EXPECT_EQ(newest(2, 11).v, -480);
    EXPECT_EQ(data.geometry().scales(2), PlanePoint(2, 2));
    EXPECT_THAT(data.alarms().setAlarmStuff(2, {}), ElementsAre(0, 1));
}

TEST_F(ArrayData, MixesAndMergesDoNotDependOnTheBlocksOrOnHowOftenTheyAreRead)
{
    SignalBench whole;
    for (SignalBench* bench : {static_cast<SignalBench*>(this), &whole}) {
        bench->useArray(DriveMode::TightReflection, ArrayAssembly::OrvilTape);
        bench->technique.setNumFreqs(2);
        bench->technique.setMixActive(true);
        bench->technique.setMergeActive(true);
        bench->technique.setBufferCm(bench == &whole ? 30 : 7);
        bench->setFilters(1, {.spike_active = true, .greenzone_cutoff = 2000});
        bench->setFilters(4, {.median_active = true, .median_cm = 1, .ma_active = true});
        bench->signal = [](int slice, int chan, int coil) {
            return counts(noiseAt(slice, 50 * chan + coil, 300), noiseAt(-slice, 50 * chan + coil, 300));
        };
        // The count falls, climbs and jumps, so the blocks also cross changes of direction.
        bench->info = [](int slice) { return InfoChannel::Slice{.axial = std::abs(slice % 70 - 40)}; };
        bench->start();
        bench->data.channel(4).setMix({3, -3, {0.5, 0.1, -0.1, 0.5}});
    }

    while (fed < 450) {
        feed(21 + noiseAt(fed, 0, 20));
        // Reading channel 6 or 8 in between must not change later results.
        if (fed % 3 == 0)
            std::ignore = data.prepared(6 + fed % 2 * 2);
    }
    // The same slices in one block. The buffers differ in length, so only the ends are compared.
    whole.feed(fed);
    ASSERT_EQ(data.NumChans(), 9);
    for (int chan = 0; chan < 9; ++chan)
        EXPECT_TRUE(endsAlike(pointsOf(data.prepared(chan)), pointsOf(whole.data.prepared(chan)), 0.01f)) << chan;
}

TEST_F(ArrayData, MaskedCoilsAreNotRecordedAndStayOutOfTheCursorsReach)
{
    useArray(DriveMode::Absolute);
    signal = [](int, int, int) { return counts(1, 1); };
    start();
    DataCursor& cursor = data.cursor();
    cursor.setPreTransArrayHideyPct(0.95);
    EXPECT_DOUBLE_EQ(cursor.PreTransArrayHideyPct(), 0.9);
    feed(20);
    // 0.9 of 31 is 27.9, so coil 28 is the first one left.
    EXPECT_EQ(newest(0, 27), PlanePoint(0, 0));
    EXPECT_EQ(newest(0, 28), PlanePoint(1, 1));

    cursor.setPreTransArrayHideyPct(0);
    cursor.setTransCursorPctOffset(0.2);
    // The data were recorded under the mask, which holds the cursor at 0.9 even after the setting
    // is back at 0.
    EXPECT_DOUBLE_EQ(cursor.TransCursorPctOffset(), 0.9);
}

/// A probe, and the coil that a plane draws at a transverse cursor position.
struct CentredCoil {
    const char* name;
    void (*use)(ArrayData&);
    int chan;
    double across;
    int coil;
    std::optional<int> asked = std::nullopt; ///< by a plane that shows one coil whatever the cursor
};

// Found by GoogleTest through the type's namespace, so that a failure prints the name instead of
// bytes.
void PrintTo(const CentredCoil& centred, std::ostream* out)
{
    *out << centred.name;
}

struct Centring : ArrayData, testing::WithParamInterface<CentredCoil> {};

TEST_P(Centring, PutsThePointAtTheCursorOnTheMiddleOfThePlane)
{
    const auto [name, use, chan, across, coil, asked] = GetParam();
    use(*this);
    // Above the origin on some coils and below it on others.
    signal = [](int slice, int, int coil) { return counts(1 + coil, 3 * coil - slice % 40); };
    start();
    feed(120);
    DataCursor& cursor = data.cursor();
    cursor.SetAxialCursorEndOffset(7);
    cursor.setTransCursorPctOffset(across);
    data.geometry().centerData(chan, false, asked);

    const PreparedWindow shown = data.prepared(chan);
    const PlanePoint atCursor = shown.at(shown.length - 1 - cursor.GetAxialCursorEndOffset(), coil);
    // At 0 the vertical expectation below could pass without any centring.
    ASSERT_NE(atCursor.v, 0);
    // The plane draws a point at its origin plus the point, ten divisions to the screen.
    EXPECT_EQ(data.geometry().getOriginOffsetX(chan), -10 * atCursor.h);
    EXPECT_EQ(data.geometry().getOriginOffsetY(chan), -10 * atCursor.v);
}

// The coil is `across` times the last coil's index, rounded: 0.75 of 31 is 23.25 and gives 23. An
// asked coil overrides the cursor, as in the last case.
INSTANTIATE_TEST_SUITE_P(
    EveryProbe, Centring,
    testing::Values(
        CentredCoil{"pencil", [](ArrayData&) {}, 0, 0.5, 0},
        CentredCoil{"scanner", [](ArrayData& bench) { bench.useScanner(); }, 0, 0.5, 0},
        CentredCoil{"array at its far edge", [](ArrayData& bench) { bench.useArray(DriveMode::Absolute); }, 0, 1, 31},
        CentredCoil{"array three quarters across", [](ArrayData& bench) { bench.useArray(DriveMode::Absolute); }, 0,
                    0.75, 23},
        // 14.5 coils across: halves go to the even coil.
        CentredCoil{"reflection array in its middle", [](ArrayData& bench) { bench.useArray(DriveMode::Reflection); },
                    0, 0.5, 14},
        CentredCoil{"weld array's second cross coil", [](ArrayData& bench) { bench.useWeldProbe(); }, 2, 1, 1},
        CentredCoil{"weld array's first cross coil on its own plane", [](ArrayData& bench) { bench.useWeldProbe(); }, 2,
                    1, 0, 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so names that differ just in
        // punctuation would collide.
        std::ranges::replace_if(
            name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST_F(ArrayData, CalibrationStepsGoToEachCoilOrFromOneCoilToAll)
{
    useWeldProbe();
    start();
    ChannelCoils& coils = data.channel(2).coils();
    coils.scaleXBy(std::array{2.0f, 3.0f}, -1);
    EXPECT_THAT(coils.getXScales(), ElementsAre(2, 3));
    // Three factors do not fit two coils, so the first is used for both.
    coils.scaleXBy(std::array{2.0f, 9.0f, 9.0f}, 1);
    EXPECT_THAT(coils.getXScales(), ElementsAre(4, 6));
    // Coil 1 goes from 6 to 3 and its scale is copied to all, whatever coil 0's factor of 5.
    coils.scaleXBy(std::array{5.0f, 0.5f}, 1);
    EXPECT_THAT(coils.getXScales(), ElementsAre(3, 3));
    EXPECT_EQ(coils.AvgYScale(), 1);
}

TEST_F(ArrayData, TheEncoderGivesPositionsDistancesAndItsOwnResolution)
{
    useArray(DriveMode::Absolute);
    probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Custom);
    start();
    EncoderServices& encoder = data.encoder();
    encoder.setEncoderResolution(500);
    EXPECT_EQ(feed(111).abs_counts, 25 * 110);
    // Slice 100, the newest prepared one, is at 2500 counts, 500 to a centimetre.
    EXPECT_EQ(encoder.getEncoderCm(0), 5);
    EXPECT_EQ(data.InfoChan().axialDistanceCm(0, 20), 1);
    EXPECT_FALSE(encoder.IsUndersampling(50));

    data.cursor().SetAxialCursorEndOffset(20);
    encoder.StartEncoderTestValue = 500;
    encoder.EndEncoderTestValue = encoder.GetCursorEncoderValue();
    EXPECT_EQ(encoder.GetCursorEncoderDistance(true, true), 3.5f);
    // From 500 to slice 80's 2000 counts are 1500: 3 cm at 500 a centimetre, or 300 a centimetre
    // if they are 5 cm.
    EXPECT_EQ(encoder.CalculateCurrentDistanceCmBasedOnStartAndEnd(), 3);
    EXPECT_EQ(encoder.CalculateEncoderResolutionBasedOnStartAndEnd(5), 300);
    encoder.setEncoderResolution(300);
    EXPECT_TRUE(encoder.IsUndersampling(50));

    info = [](int slice) { return InfoChannel::Slice{.axial = slice % 2 ? 2'000'000'000 : -2'000'000'000}; };
    feed(2);
    // A signed 32-bit difference would overflow here.
    EXPECT_EQ(data.InfoChan().encoderCountDelta(0, 1), 4'000'000'000);
}

TEST_F(ArrayData, TheEncoderReadsNoCountOfASliceThatIsNotHeld)
{
    useArray(DriveMode::Reflection);
    start();
    // Wraps the buffer first, so that old counts lie where a read outside the held slices would
    // land.
    feed(data.BufferSlices() + 50);
    data.clearData(false);
    context.acquiring = true;
    const int lag = data.filters().CombinedFilterSlewOffset();
    ASSERT_GT(lag, 2);
    for (const int held : {2, lag}) {
        feed(held - data.NumSlices());
        // With `lag` slices held, the one that far behind the newest is just missing; one more
        // brings it in.
        EXPECT_EQ(data.encoder().GetCursorEncoderValue(), std::nullopt) << held;
    }
    feed(1);
    EXPECT_EQ(data.encoder().GetCursorEncoderValue(), 25 * (fed - 1 - lag));
}

} // namespace
