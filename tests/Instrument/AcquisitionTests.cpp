/*
 * Runs the simulated instrument through configuring, nulling and acquiring, and checks the raw
 * slices against values worked out by hand. A test fills in the basic settings, calls configure,
 * starts acquisition and collects slices as the clock advances. A slice begins with two shorts per
 * coil; an encoder count follows if wanted, then the saturation mask words and the turn mark. The
 * last test checks the coil model by itself against known physics.
 */
#include "Bench.h"
#include "Instrument/Simulated/Specimens/BoltHole.h"

#include <numbers>
#include <ranges>
#include <set>

namespace {

using SimulatedAcquisition = InstrumentBench;
using enum ChanType;

/// Clockwise from the left, as an inspector reads it.
double degreesOf(Phasor point)
{
    // Negating the real part puts zero at the left: -1 reads 0 degrees, +i reads 90, and +1 reads
    // 180.
    return std::atan2(point.imag(), -point.real()) * 180 / std::numbers::pi;
}

TEST_F(SimulatedAcquisition, SlicesHoldEveryCoilOnceAndMasksTellTheChannelsApart)
{
    const struct {
        DriveMode mode;
        Hardware::ArrayType array;
        std::vector<ChanType> types;
        std::vector<int> hertz;
        std::vector<int> coils;
        int pairs;
    } cases[] = {
        {DriveMode::Absolute, {}, {Abs}, {400'000}, {32}, 32},
        {DriveMode::DifferentialDriverPickup, {}, {Diff, Diff}, {400'000, 100'000}, {31, 31}, 62},
        {DriveMode::TightReflection, {}, {ArrayAxial, ArrayTransversal}, {20'000}, {30, 15}, 45},
        {DriveMode::Reflection,
         Hardware::ArrayType::Flexible64,
         {ArrayAxial, ArrayTransversal, ArrayAxial, ArrayTransversal},
         {400'000, 100'000},
         {62, 30, 62, 30},
         184},
        {DriveMode::ReflectionPlus,
         {},
         {ArrayAxial, ArrayTransversal, KellAxial, KellTrans},
         {400'000, 100'000},
         {30, 14, 2, 2},
         46},
    };
    basic.probeType = ProbeType::SurfaceArray;
    basic.encoderSampling = true;
    for (const auto& row : cases) {
        basic.driveMode = row.mode;
        basic.arrayType = row.array;
        ASSERT_GT(configure(row.types, row.hertz), 0);
        // Two shorts for each pair, two for the encoder count and eight more, so 32 pairs make 74.
        EXPECT_EQ(instrument.getDataShortsPerSlice(), 2 * row.pairs + 2 + 8);

        std::set<int> used;
        for (int chan = 0; chan < std::ssize(row.types); ++chan) {
            ASSERT_EQ(instrument.getNumCoils(chan), row.coils[chan]);
            // The six sections of 16 bits form one mask with a bit for each coil of the channel;
            // 62 coils, the most here, fit in its 96 bits.
            int bits = 0;
            for (int section = 0; section < 6; ++section)
                bits += std::popcount(static_cast<std::uint16_t>(instrument.createSatMaskSection(chan, section)));
            EXPECT_EQ(bits, row.coils[chan]);
            for (int coil = 0; coil < row.coils[chan]; ++coil)
                used.insert(instrument.getArrayCoilPacketLocation(chan, coil));
        }
        // Counts distinct places. In the last case the channels have 48 coils for 46 pairs, so
        // some places are shared between channels.
        EXPECT_EQ(std::ssize(used), row.pairs);
        // The set is sorted, so with as many places as pairs, a highest one of pairs - 1 means
        // that none is skipped.
        EXPECT_EQ(*used.rbegin(), row.pairs - 1);
    }
}

TEST_F(SimulatedAcquisition, AScannerSendsReflectionBeforeAbsolute)
{
    basic.probeType = ProbeType::RotatingScanner;
    basic.driveMode = DriveMode::ReflectionPlusAbsolute;
    configure({MultiDriveReflection, MultiDriveAbsolute, MultiDriveReflection, MultiDriveAbsolute}, {400'000, 200'000});
    // The reflection channels 0 and 2 take the first two pairs, the absolute channels 1 and 3 the
    // last two.
    for (const auto& [chan, pair] : {std::pair{0, 0}, {1, 2}, {2, 1}, {3, 3}})
        EXPECT_EQ(instrument.getArrayCoilPacketLocation(chan, 0), pair);
}

TEST_F(SimulatedAcquisition, UnevenAndLateFramesLoseNoSliceAndChangeNone)
{
    basic.sampleRate = 333;
    configure({Abs});
    ASSERT_TRUE(instrument.startAcquire());
    std::vector<std::vector<std::int16_t>> framed;
    for (const auto frame : {1ms, 16ms, 17ms, 1ms, 2465ms, 500ms})
        std::ranges::copy(acquire(frame), std::back_inserter(framed));
    // The frames add up to 3 s, and 3 times 333 is 999. A 1 ms frame is shorter than a slice, so
    // the fraction must carry over to the next one.
    ASSERT_EQ(framed.size(), 999u);

    // Set up in the same way, but read once after 3 s, so its data must equal the joined frames,
    // however they were cut.
    SimulatedInstrument twin(unit);
    twin.setBasicConfigStuff(basic);
    twin.setBasicChannelConfigStuff(0, {400'000, drive, 0});
    ASSERT_TRUE(twin.buildConfig() && twin.sendConfig() && twin.startAcquire());
    clock.advance(3s);
    ASSERT_TRUE(twin.checkForData());
    EXPECT_TRUE(std::ranges::equal(twin.getData(), framed | std::views::join));

    EXPECT_TRUE(instrument.stopAcquire());
    // Stopping twice is allowed and succeeds both times.
    EXPECT_TRUE(instrument.stopAcquire());
    EXPECT_TRUE(acquire(1s).empty());
}

TEST_F(SimulatedAcquisition, TheRateIsLimitedByTheMultiplexerAndTheUnit)
{
    basic.sampleRate = 2500;
    EXPECT_EQ(configure({Abs}, {10}), 2500);
    basic.probeType = ProbeType::SurfaceArray;
    EXPECT_EQ(configure({Abs}, {2'000}), 2'000 / 11); // 32 coils on three inputs, a period each.
    set("max_sample_rate", "1000");
    EXPECT_EQ(configure({Abs}), 1000);
    EXPECT_EQ(configure({Abs}, {0}), 0);
    // A frequency of 0 is refused with a rate of 0, and the rate agreed before stays in force.
    EXPECT_EQ(instrument.getSamplesPerSec(), 1000);
}

TEST_F(SimulatedAcquisition, DeeperNotchesReadLargerAndLagMore)
{
    configure({Abs, Abs}, {400'000, 50'000});
    startNulled();
    const auto pass = acquire(2500ms);
    std::vector<Phasor> high;
    // Three windows of 120 slices, 125 apart, hold one notch each without overlapping.
    for (const int start : {65, 190, 315}) {
        const auto notch = std::span(pass).subspan(start, 120);
        const auto& peak = notch[peakOf(notch, 0)];
        high.push_back(pairOf(peak, 0));
        // At the same notch the 400 kHz channel must lag the 50 kHz one by more than 10 degrees.
        EXPECT_GT(degreesOf(pairOf(peak, 0)), degreesOf(pairOf(peak, 1)) + 10);
    }
    EXPECT_GT(std::abs(high[0]), 60);
    for (const int i : {1, 2}) {
        EXPECT_GT(std::abs(high[i]), 1.25 * std::abs(high[i - 1]));
        EXPECT_GT(degreesOf(high[i]), degreesOf(high[i - 1]) + 3);
    }
}

TEST_F(SimulatedAcquisition, AmplitudeFollowsDriveAndGainUntilItClips)
{
    basic.probeType = ProbeType::Conductivity;
    instrument.selectCoupon(9);
    const auto reading = [&](float volts, int gain) {
        drive = volts;
        basic.gain = gain;
        configure({Abs}, {60'000});
        EXPECT_TRUE(instrument.startAcquire());
        return acquire(5ms).at(0);
    };
    const double full = std::abs(pairOf(reading(18, 10), 0));
    EXPECT_NEAR(std::abs(pairOf(reading(9, 10), 0)), full / 2, 5);
    // A tenth of the drive with 20 more gain reads the same, since the gain is in decibels and 20
    // dB is a factor of ten.
    EXPECT_NEAR(std::abs(pairOf(reading(1.8f, 30), 0)), full, 40);
    EXPECT_EQ(reading(18, 10)[2], 0);

    const auto clipped = reading(18, 30);
    // A value out of range stays at the lowest short and doesn't wrap round. The mask word, 0 in
    // the reading before, now has the channel's bit set.
    EXPECT_EQ(clipped[1], -32768);
    EXPECT_EQ(clipped[2], instrument.createSatMaskSection(0, 0));
}

TEST_F(SimulatedAcquisition, ANullZeroesEveryCoilAndItsRegistersRestoreIt)
{
    basic.probeType = ProbeType::SurfaceArray;
    basic.gain = 30;
    const auto largestAtStart = [&] {
        EXPECT_TRUE(instrument.startAcquire());
        const auto slice = acquire(5ms).at(0);
        // The first 128 shorts are two channels of 32 coils with two values each. Taking int lets
        // abs handle -32768, which has no positive short.
        return std::ranges::max(std::span(slice).first(128) | std::views::transform([](int c) { return std::abs(c); }));
    };
    configure({Abs, Abs}, {400'000, 100'000});
    EXPECT_GT(largestAtStart(), 45);
    ASSERT_TRUE(instrument.performBalance());
    EXPECT_LT(largestAtStart(), 23);

    const BalanceRegisters found = instrument.balanceRegisters();
    // Empty registers bring the offset back, which shows that the null lives in them alone. They
    // are followed by sendConfig, here and when restored.
    instrument.setBalanceRegisters({});
    instrument.sendConfig();
    EXPECT_GT(largestAtStart(), 45);
    instrument.setBalanceRegisters(found);
    instrument.sendConfig();
    EXPECT_LT(largestAtStart(), 23);

    set("null_fails", "true");
    EXPECT_FALSE(instrument.performBalance());
    // A failed null leaves the earlier registers in place.
    EXPECT_EQ(instrument.balanceRegisters(), found);
}

TEST_F(SimulatedAcquisition, AHeldReadingIsExactAndCanBeNulled)
{
    configure({Abs});
    startNulled();
    set("hold", "1200,-300");
    const auto held = acquire(1s);
    ASSERT_FALSE(held.empty());
    // The held value is reported as it is, although a null was done before. The next null takes it
    // as its zero.
    EXPECT_EQ(pairOf(held.back(), 0), Phasor(1200, -300));
    ASSERT_TRUE(instrument.performBalance());
    const auto balanced = acquire(1s);
    ASSERT_FALSE(balanced.empty());
    EXPECT_EQ(pairOf(balanced.back(), 0), Phasor());
}

TEST_F(SimulatedAcquisition, TheScannerTriggersOncePerTurnAndFindsTheCrackAtOneAngle)
{
    basic = {.probeType = ProbeType::RotatingScanner, .rpm = 1200, .sampleRate = 2000};
    configure({Abs});
    startNulled();
    const auto slices = acquire(2s);
    // 1200 turns a minute are 20 a second, so 2000 slices a second make 100 a turn. Short 8 comes
    // after one pair and six mask words.
    for (std::size_t i = 0; i < slices.size(); ++i)
        ASSERT_EQ(slices[i][8], i % 100 == 0) << i;
    EXPECT_EQ(instrument.getCurrentRPM(), 1200);
    EXPECT_NEAR(peakOf(slices, 0) % 100, 100 * Simulated::BoltHole::CrackTurn, 1);
}

TEST_F(SimulatedAcquisition, AnArrayIsPacedByItsEncoderAndItsRowsTrailEachOther)
{
    basic = {.probeType = ProbeType::SurfaceArray, .samplesPerCm = 50, .encoderSampling = true};
    configure({Abs});
    startNulled();
    const auto slices = acquire(7s);
    // 7 s at 5 cm/s with 50 slices per cm make 1750.
    ASSERT_EQ(slices.size(), 7u * 5 * 50);
    const auto countAt = [&](int slice) {
        // The count follows the 64 shorts of 32 coils, low half first. Without the cast a negative
        // low half would fill the upper bits with ones.
        return static_cast<std::uint16_t>(slices[slice][64]) | slices[slice][65] << 16;
    };
    EXPECT_EQ(countAt(1500), 1000 + 30 * CountsPerCm);
    // Slice 1500 is at 30 cm, where the scan turns back, so 100 slices or 2 cm later the count
    // stands for 28 cm, not 32.
    EXPECT_EQ(countAt(1600), 1000 + 28 * CountsPerCm);

    // The transverse crack at 8 cm lies under coils 18 and 19, whose rows are 0.4826 cm apart.
    const auto nearCrack = std::span(slices).subspan(350, 120);
    // Slice 350 + 50 is 400, or 8 cm at 50 per cm. Coil 19 peaks 0.4826 × 50, about 24 slices,
    // later.
    EXPECT_NEAR(peakOf(nearCrack, 18), 50, 1);
    EXPECT_NEAR(peakOf(nearCrack, 19), 74, 1);

    set("scan_speed", "0");
    EXPECT_TRUE(acquire(1s).empty());
    set("scan_speed", "100");
    // 100 cm/s would need 5000 slices a second, so the agreed rate sets the limit.
    EXPECT_EQ(std::ssize(acquire(1s)), instrument.getSamplesPerSec());
}

TEST_F(SimulatedAcquisition, TheGeneratorOfAnIsoTestTurnsOneDegreePerSlice)
{
    basic = {.gain = 40, .sampleRate = 10810, .isoOverride = true};
    ASSERT_EQ(configure({Abs}, {10}), 10810);
    ASSERT_TRUE(instrument.startAcquire());
    const auto slices = acquire(100ms);
    // Slices 180 apart lie opposite each other on the circle, so the difference is its diameter
    // and a constant offset drops out.
    const Phasor diameter = pairOf(slices[0], 0) - pairOf(slices[180], 0);
    const Phasor quarterOn = pairOf(slices[90], 0) - pairOf(slices[270], 0);
    EXPECT_NEAR(std::abs(diameter), 2 * 3276, 200);
    // The second diameter starts 90 slices later and must be turned by +90 degrees, which also
    // fixes the direction of rotation.
    EXPECT_NEAR(std::arg(quarterOn / diameter), std::numbers::pi / 2, 0.04);
}

TEST(CoilModel, ObeysThePhysicsOfACoilOverAHalfSpace)
{
    const Simulated::CoilModel coil;
    // Only the product of frequency and conductivity counts.
    EXPECT_LT(std::abs(coil.impedanceChange(60e3, 40, 0) - coil.impedanceChange(240e3, 10, 0)), 1e-12);
    // A poor conductor only adds losses, in proportion to its conductivity.
    EXPECT_NEAR(coil.impedanceChange(100, 0.2, 0).real() / coil.impedanceChange(100, 0.1, 0).real(), 2, 0.04);
    EXPECT_NEAR(Simulated::skinDepthMm(60, 100), 8.53, 0.01);

    // A perfect conductor mirrors the coil. Two thin loops of radius 10, 2 apart, have M = 10 µ0 × 1.716; a loop of
    // square section 0.5 has L = 10 µ0 × (ln(80 / 0.2235) - 2).
    const Simulated::CoilModel loop({.innerRadius = 9.75, .outerRadius = 10.25, .height = 0.5, .wearFace = 0.75});
    // The coil's centre is 0.75 + 0.25 = 1 above the surface, so its image lies 2 away. The
    // image's current is opposed, which makes the change -M/L, about -0.442.
    EXPECT_NEAR(loop.impedanceChange(1e12, 100, 0).imag(), -1.716 / 3.880, 0.01);
}

} // namespace
