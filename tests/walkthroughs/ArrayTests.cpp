/*
 * Takes a surface array through one inspection of the simulated plate, as a single test whose
 * steps build on each other. The right probe has to be found first, then the encoder is
 * calibrated, since the recorded scan is measured in its centimetres. The scan that is left when
 * acquisition stops is what the last step measures. Expected lengths and distances come from the
 * plate's own list of flaws.
 */
#include "Instrument/Simulated/Specimens/FlawedPlate.h"
#include "Walkthrough.h"

namespace {

using Plate = Simulated::FlawedPlate;
constexpr Plate::Flaw firstCrack = Plate::Flaws[0], longCrack = Plate::Flaws[3];

constexpr int axial = 0, transverse = 1, merge = 2;

struct SurfaceArray : Walkthrough {
    void meetAMismatchAndChangeTheProbe()
    {
        type(Qt::Key_F12);
        EXPECT_EQ(state().ActivePanel(), PanelFunction::ProbeInfo);
        press(LeftHold);
        EXPECT_FALSE(state().IsAcquiring());
        ASSERT_EQ(faults().size(), 1);
        EXPECT_TRUE(faults().front().startsWith("PROBE TYPE MISMATCH"));
        look("mismatch");

        // The matching probe takes the message away.
        for (int probes = 0; probes < 20 && !faults().isEmpty(); ++probes)
            type(Qt::Key_F12);
        ASSERT_EQ(faults(), QStringList());
        EXPECT_EQ(state().ProbeInfo().FlexFamily(), technique().ArrayAssembly());
    }

    [[nodiscard]] static float countsPerCm() { return state().ProbeInfo().EncoderAssembly().Encoder1()->CountsPerCm(); }

    void moveProbeAt(const char* cmPerSecond, std::chrono::milliseconds time)
    {
        unit.settings().set("instrument/scan_speed", cmPerSecond);
        wait(time);
    }

    void calibrateTheEncoder()
    {
        // What the simulated encoder really gives per centimetre; the calibration has to find this
        // number again.
        constexpr float trueCounts = 160;
        unit.settings().set("instrument/encoder_counts", QString::number(trueCounts));
        press("Edit");
        change("Encoder Type", "Custom");
        chooseRow("Encoder Resolution");
        enter("300");
        // Entered per inch but kept per centimetre: 300 / 2.54 is about 118, deliberately far from
        // the true 160.
        ASSERT_NEAR(countsPerCm(), 300 / 2.54, 0.01);

        chooseRow("Encoder Resolution");
        // The probe rests while each end is set, so both marks belong to a definite place.
        moveProbeAt("0", 0s);
        press("Live Calibration");
        wait(500ms);
        press("Set Start");
        // 5.08 cm/s for 2 s is 10.16 cm, the 4 inches entered below.
        moveProbeAt("5.08", 2s);
        moveProbeAt("0", 500ms);
        look("encoder");
        press("Set End");
        enter("4");
        press("Done");
        EXPECT_NEAR(countsPerCm(), trueCounts, trueCounts / 100);
        moveProbeAt("", 0s);
    }

    void scanThePlate()
    {
        openPanel(PanelFunction::Calibration);
        startAndNull();
        wait(4s);
        look("scanning");
        stop();
        EXPECT_NEAR(data().NumSlices() / technique().SamplesPerCm(), 20, 0.7);
        EXPECT_EQ(state().HeadChan(), merge);
        // The merged channel must stand at least as high as the taller of the two it is compared
        // with.
        EXPECT_GE(tallestSignal(merge), std::max(tallestSignal(axial), tallestSignal(transverse)));
    }

    /// Where a flaw lies along the C-scan, which shows the whole scan.
    [[nodiscard]] static double placeOf(const Plate::Flaw& flaw)
    {
        // Slices are counted back from the newest, which is 0. The result runs from 0 at the
        // oldest to 1 at the newest: in a scan from 0 to 20 cm, a flaw at 5 cm lies at 0.25.
        const float oldest = *data().encoder().getEncoderCm(data().AvailableSlices() - 1);
        return (flaw.alongCm - oldest) / (*data().encoder().getEncoderCm(0) - oldest);
    }

    /// How much of the scan around the box's centre stands above half of the height there: the 6 dB drop.
    [[nodiscard]] static double lengthAtHalfHeightCm()
    {
        const PreparedWindow signal = data().prepared(merge);
        // The offset counts back from the newest slice, while the window is indexed from its
        // oldest: with 500 slices, an offset of 100 is index 399.
        const int centre = signal.length - 1 - data().measurer().AxialMeasEndOffset();
        const auto high = [&](int slice) {
            return signal.at(slice, signal.width / 2).v > signal.at(centre, signal.width / 2).v / 2;
        };
        // Grows outwards from the centre, one side after the other, and stops at the first slice
        // that is not high or at the window's edge. A second peak beyond a dip is therefore not
        // counted.
        int first = centre, last = centre;
        while (first > 0 && high(first - 1))
            --first;
        while (last < signal.length - 1 && high(last + 1))
            ++last;
        // Both ends belong to the flaw, hence the 1.
        return (last - first + 1) / technique().SamplesPerCm();
    }

    void measureTheLongCrack()
    {
        // The cursor's distance is later expected to count from this crack, so it is touched
        // before the long one.
        touch(View::Waterfall1, placeOf(firstCrack), 0.75);
        openPanel(PanelFunction::Tools);
        press("Measurements");
        touch(View::Waterfall1, placeOf(longCrack));
        const double length = lengthAtHalfHeightCm();
        press("Adjust Size");
        // The box is widened to the length found in the signal itself, not to the known length, so
        // the comparison below remains a real test.
        pressUntil(Right, [&] { return data().measurer().AxialMeasScans() >= length * technique().SamplesPerCm(); });
        look("measured");

        const Measurement& measured = *data().measurer().measurement();
        // The coil has a size of its own, and the box grows in steps.
        EXPECT_NEAR(measured.AxialLengthCm.value(), longCrack.lengthCm, 0.3);
        EXPECT_NEAR(std::abs(measured.CursorDistCm.value()),
                    std::hypot(longCrack.alongCm - firstCrack.alongCm, longCrack.acrossCm - firstCrack.acrossCm), 0.3);
        EXPECT_GT(measured.VppVolts.value(), 1);
    }
};

} // namespace

TEST_F(SurfaceArray, TheRightProbeAndACalibratedEncoderGiveAFlawsTrueLengthAndPlace)
{
    chooseTechnique("Surface Array", "Cracks and Corrosion");
    ASSERT_EQ(technique().Mode(), DriveMode::Reflection);
    ASSERT_TRUE(technique().EncoderSampling());
    meetAMismatchAndChangeTheProbe();
    calibrateTheEncoder();
    scanThePlate();
    measureTheLongCrack();
    EXPECT_EQ(faults(), QStringList());
}
