/*
 * Checks what the measuring box reads from known samples, and how long a result is held. At the
 * recorder's scale 100 counts read as 1 volt, so expected values follow from the recorded points.
 * The type, mode and unit come from the context, which the data set asks for through a callback,
 * so they can change without a new start().
 */
#include "../Recorder.h"

namespace {

using testing::FloatNear;
using testing::Optional;

struct Measuring : testing::Test, Recorder {
    Measurer& box = data.measurer();

    const Measurement& measure(MeasurementType type, int chan = 0)
    {
        // A finished result is held, so a new type takes effect only after clearing. The channel
        // must exist, since measure() gives null for one that does not.
        context.measType = type;
        box.clearMeasurement();
        return *box.measure(chan);
    }
};

TEST_F(Measuring, EachTypeReadsItsOwnEndsOfTheSignal)
{
    start();
    record({{0, 0}, {-300, 400}, {-30, 40}, {100, 0}, {60, -80}});
    using enum MeasurementType;
    // The largest span runs from (60, -80) to (-300, 400), 600 counts or 6 volts. Taken in time
    // order it points the other way, which adds 180 degrees to 53.13.
    const struct {
        MeasurementType type;
        float volts, degrees;
        int peak;
        std::optional<int> base;
    } cases[] = {
        {VertMax, 4.8f, 53.13f, 1, 4},    {VmxFromNull, 4, 53.13f, 1, {}}, {VPP, 6, 53.13f, 1, 4},
        {VppTimeOrder, 6, 233.13f, 4, 1}, {VppFromNull, 5, 53.13f, 1, {}}, {CursorInfo, 0.5f, 53.13f, 2, {}},
    };
    for (const auto& row : cases) {
        const Measurement& found = measure(row.type);
        const auto cursorVolts = found.CursorVolts ? std::optional(found.CursorVolts->magnitude) : std::nullopt;
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_THAT(found.VMaxVolts  ? found.VMaxVolts
                    : found.VppVolts ? found.VppVolts
                                     : cursorVolts,
                    Optional(FloatNear(row.volts, 1e-4f)));
        EXPECT_THAT(found.VMaxAngle  ? found.VMaxAngle
                    : found.VppAngle ? found.VppAngle
                                     : found.CursorAngle,
                    Optional(FloatNear(row.degrees, 0.01f)));
        EXPECT_EQ(found.MaxLoc, row.peak);
        EXPECT_EQ(found.MinLoc, row.base);
        EXPECT_EQ(found.AxialLengthScans, 5);
        EXPECT_EQ(found.CursorDistScans, 2);
        EXPECT_EQ(found.CursorDistDeg, 0);
    }

    context.measMode = MeasurementMode::RawVolts;
    // Raw volts ignore the screen scale: 600 counts of 65535 over 20 volts give about 0.183.
    EXPECT_THAT(measure(VPP).VppVolts, Optional(FloatNear(600 * 20.0f / 65535, 1e-5f)));
}

TEST_F(Measuring, TooLittleOrMotionlessDataAreNotLatched)
{
    start();
    EXPECT_EQ(box.measure(1), nullptr);
    record({{5, 5}});
    EXPECT_EQ(measure(MeasurementType::VPP), Measurement{});

    // Two equal samples span nothing and have no angle. That result is not held, so the third
    // sample shows without clearing.
    record({{5, 5}});
    EXPECT_EQ(box.measure(0)->VppVolts, 0);
    EXPECT_FALSE(box.measure(0)->VppAngle);
    record({{5, 305}});
    EXPECT_THAT(box.measure(0)->VppAngle, Optional(FloatNear(90, 1e-3f)));
}

TEST_F(Measuring, AResultHoldsUntilTheBoxMovesWhileItsCursorValuesFollow)
{
    technique.setSampleRate(10); // A ring of 100 slices, which wraps inside the box.
    start();
    record(110, [](int slice, int, int) { return EcDataPoint{0, static_cast<std::int16_t>(slice)}; });
    EXPECT_THAT(measure(MeasurementType::VmxFromNull).VMaxVolts, Optional(FloatNear(1.09f, 1e-4f)));

    context.measType = MeasurementType::VPP;
    data.cursor().SetAxialCursorEndOffset(40);
    // Still the old type's value, though the cursor distance follows at once.
    EXPECT_TRUE(box.measure(0)->VMaxVolts);
    EXPECT_EQ(box.measurement()->CursorDistScans, 40 - 15);

    EXPECT_TRUE(box.scaleMeasBoxAxial(2));
    EXPECT_FALSE(box.measurement()->isMeasured());
    // Doubled, the box takes in 60 slices that climb one count each, a span of 59.
    EXPECT_THAT(box.measure(0)->VppVolts, Optional(FloatNear(0.59f, 1e-4f)));
    box.setAxialMeasEndOffset(1000);
    // 1000 is pulled in so that half the box still fits within offset 99, the oldest slice.
    EXPECT_EQ(box.AxialMeasEndOffset(), 99 - 30);
}

TEST_F(Measuring, AnArrayIsMeasuredInsideTheBoxAndInCentimetres)
{
    useArray(DriveMode::Reflection);
    start();
    record(150, [](int, int, int coil) { return EcDataPoint{0, static_cast<std::int16_t>(10 * coil)}; });
    box.setTransMeasPctHt(0.2);
    box.setTransMeasPctOffset(0.3);

    const Measurement& found = measure(MeasurementType::VmxFromNull);
    // Of 30 coils, 0.3 across is 8.7 and half the height is 2.9, so 5.8 and 11.6 round to coils 6
    // and 12.
    EXPECT_EQ(found.TransStartCoil, 6);
    EXPECT_EQ(found.TransStopCoil, 12);
    EXPECT_THAT(found.VMaxVolts, Optional(FloatNear(1.2f, 1e-4f)));
    EXPECT_THAT(found.TransLengthCm, Optional(FloatNear(6 * 4.0005f / 29, 1e-3f)));
    const float cmPerSlice = 25 * 8.155575f / 4096;
    EXPECT_THAT(found.AxialLengthCm, Optional(FloatNear(29 * cmPerSlice, 1e-3f)));
    EXPECT_THAT(found.CursorDistCm,
                Optional(FloatNear(std::hypot(15 * cmPerSlice, (0.5f - 9.0f / 29) * 4.0005f), 2e-3f)));
}

TEST_F(Measuring, ADepthCurveTurnsTheAmplitudeIntoADepth)
{
    technique.GetChan(0)->setCurveState(DepthUnit::MILS, DepthCurveSettings::CurveState::Volts);
    start();
    data.depthCurves().setDefectRefs({40, 8, 8.0005, 20});
    // After this 8.0005 is gone as a repeat of 8, leaving three depths for the three points. 4
    // volts lies 0.6 of the way from 2.5 to 5, hence 0.6 from 20 to 40, or 32.
    data.depthCurves().SortDefectRefs();
    for (int which = 0; const float volts : {1.0f, 2.5f, 5.0f})
        data.depthCurves().SetDepthCurveCalPt(0, which++, volts, 90);
    record({{0, 0}, {0, 400}});
    EXPECT_THAT(measure(MeasurementType::VPP).DepthMils, Optional(FloatNear(32, 0.01f)));

    context.depthUnit = DepthUnit::PCT;
    EXPECT_TRUE(data.DefectRefs().empty());
    EXPECT_FALSE(data.depthCurves().HasDepthCurveCalPt(0, 1));
}

TEST_F(Measuring, TheNoiseTestReadsTheNewestSlicesAndWarnsNearTheRails)
{
    start();
    EXPECT_EQ(box.gatherNoiseResults(3, 0, 0), nullptr);

    technique.initNoiseTestMode();
    start();
    record({{9000, 0}, {100, 0}, {130, 40}, {110, 0}});
    const Measurement* quiet = box.gatherNoiseResults(3, 0, 0);
    // The 9000 is older than the three newest slices; among these, (100, 0) and (130, 40) lie 50
    // counts apart.
    EXPECT_THAT(quiet->VppVolts, Optional(FloatNear(0.5f, 1e-4f)));
    EXPECT_FALSE(quiet->nearing_rails);
    record({{-26300, 0}});
    EXPECT_TRUE(box.gatherNoiseResults(3, 0, 0)->nearing_rails);
}

} // namespace
