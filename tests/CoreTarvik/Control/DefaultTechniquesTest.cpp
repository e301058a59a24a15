/*
 * Runs the stored techniques on a simulated instrument and checks that flaws stand out of the
 * noise, alarms separate the notches, set-ups do not leak between techniques and conductivity
 * calibrates. The tests select a technique, drive it by keys or the controller while runFor lets
 * time pass, and then read the shared data, probe and technique objects.
 */
#include "Instrument/Simulated/Specimens/Coupons.h"
#include "support/Instrument/TestInstrument.h"

namespace {

const QStringList flawApplications{"Surface Cracks", "Sub-Surface", "Bolt Holes", "Surface Array"};
const QString conductivityApplication = "Conductivity and Coating Thickness";

// The order of the bases matters: TestUnit has to be constructed before RunningInstrument, which
// receives it by reference.
struct DefaultTechniques : testing::Test, TestUnit, RunningInstrument {
    DefaultTechniques() : RunningInstrument(static_cast<TestUnit&>(*this)) {}

    /// The magnitudes of a channel's vertical signal in divisions, oldest first.
    std::vector<float> heights(int chan)
    {
        const PreparedWindow window = data.prepared(chan);
        std::vector<float> values;
        // Both signs count alike, so a v of -0.35 becomes 3.5 divisions. An empty window gives an
        // empty result, which the callers' max cannot take.
        for (int slice = 0; slice < window.length; ++slice) {
            for (int coil = 0; coil < window.width; ++coil)
                values.push_back(10 * std::abs(window.at(slice, coil).v));
        }
        return values;
    }

    void scan()
    {
        // Installs repeat until the probe's family is the one the technique needs. The number of
        // known probes bounds the loop, so it ends even if none fits.
        for (std::size_t tries = TarvoProbeInfo::FlexProbes().size();
             tries > 0 && probe.FlexFamily() != technique.ArrayAssembly(); --tries)
            controller.simulateOneWireInstall();
        press(ButtonType::LeftHold);
        press("Instrument Null");
        runFor(6s);
        press(ButtonType::LeftHold);
    }

    void place(double percentIacs, int shim)
    {
        const auto& coupons = Simulated::Coupons::Materials;
        // Matched within 0.05 rather than exactly: 43.1 finds a coupon of 43.08 but not one of
        // 43.2.
        const auto coupon = std::ranges::find_if(
            coupons, [&](const auto& known) { return std::abs(known.percentIacs - percentIacs) < 0.05; });
        // A failed ASSERT leaves this helper but not the calling test; it keeps the end iterator
        // from becoming an index.
        ASSERT_NE(coupon, coupons.end());
        // The first coupon has index 1, so the third in the list is 3.
        controller.setConductivitySimulatedDataIndex(static_cast<int>(coupon - coupons.begin()) + 1);
        controller.setConductivitySimulatedLiftoffLevel(shim);
        runFor(1500ms);
    }
};

TEST_F(DefaultTechniques, EveryApplicationHasLockedOnesThatRunUnmodified)
{
    EXPECT_THAT(files.GetApplicationNames(),
                testing::UnorderedElementsAreArray(flawApplications + QStringList{conductivityApplication}));
    for (const QString& application : files.GetApplicationNames()) {
        EXPECT_GE(files.GetTechniqueNames(application).size(), 2);
        for (const QString& name : files.GetTechniqueNames(application)) {
            selectTechnique(application, name);
            EXPECT_EQ(technique.Access(), AccessMode::Locked);
            EXPECT_FALSE(technique.Modified()) << name.toStdString();
        }
    }
    // No probe is installed by hand here, so the selection itself has to bring probe and technique
    // to the same family.
    controller.SelectApplication("Surface Array");
    EXPECT_EQ(technique.ArrayAssembly(), probe.FlexFamily());
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_F(DefaultTechniques, EachShowsItsFlawsOnScreenWellAboveTheNoiseAndReopensTheSame)
{
    for (const QString& application : flawApplications) {
        for (const QString& name : files.GetTechniqueNames(application)) {
            SCOPED_TRACE(name.toStdString());
            selectTechnique(application, name);
            faults.clear();
            scan();
            EXPECT_THAT(faults, testing::IsEmpty());

            for (int chan = 0; chan < technique.NumRawChans(); ++chan) {
                std::vector<float> sorted = heights(chan);
                std::ranges::sort(sorted);
                // The median stands for the noise: of 101 values it is the one at index 50, and
                // flaws filling less than half of the scan hardly move it.
                const float background = sorted.at(sorted.size() / 2);
                EXPECT_GT(sorted.back(), 3);
                // The origin's offset counts towards the limit: with an offset of 1 the peak has
                // to stay below 4 divisions.
                EXPECT_LT(sorted.back() + data.geometry().getOriginOffsetY(chan), 5);
                EXPECT_GT(sorted.back(), 20 * background);
            }

            const float highest = std::ranges::max(heights(0));
            controller.SelectStoredDataFile(saveDataFile("scan"));
            // Without review mode the next check would compare the live scan with itself and pass.
            ASSERT_TRUE(state.ReviewMode());
            EXPECT_NEAR(std::ranges::max(heights(0)), highest, 0.02);
        }
    }
}

TEST_F(DefaultTechniques, DeeperNotchesReadLargerAndOnlyTheTwoDeeperOnesAlarm)
{
    selectTechnique("Surface Cracks", "Aluminum 500 kHz with Alarm");
    controller.StartAcquisition();
    controller.nullRequested();
    runFor(300ms);

    std::vector<float> peaks;
    std::vector<bool> alarmed;
    // One status with an alarm marks the notch for good; later empty ones do not reset it. The
    // handler writes to the last entry, so that entry is added before time runs.
    QObject::connect(&controller, &ECController::mainPageUpdateAlarms, [&](const auto& status) {
        alarmed.back() = alarmed.back() || (status && !status->alarms.isEmpty());
    });
    for (int notch = 0; notch < 3; ++notch) {
        controller.clearRequested();
        alarmed.push_back(false);
        runFor(620ms);
        peaks.push_back(std::ranges::max(heights(0)));
    }
    EXPECT_GT(peaks[0], 0.7);
    EXPECT_GT(peaks[1], 1.3 * peaks[0]);
    EXPECT_GT(peaks[2], 1.3 * peaks[1]);
    EXPECT_THAT(alarmed, testing::ElementsAre(false, true, true));
}

// The conductivity ones come without a set-up; the others bring one.
TEST_F(DefaultTechniques, OneWithoutASetUpStartsFromItsOwnChannelsAndAStoredOneWins)
{
    // Moves rotation, scales and alarm box away from their start, so that a value carried over to
    // the next technique shows in the comparisons below.
    const auto turn = [&] {
        data.geometry().rotateBy(0, 100);
        data.geometry().scaleVertical(0, 3);
        data.geometry().scaleHorizontal(0, 3);
        controller.SetAlarmStuff(
            0, {{.x1 = 1, .x2 = 3, .y1 = -1, .y2 = 1}, ChannelSettings::AlarmInside, ChannelSettings::AlarmBox});
        controller.RequestSetupSave();
    };
    selectTechnique("Surface Cracks", "Aluminum 500 kHz with Alarm");
    turn();

    for (const QString name : {"Alloy Sorting 60 kHz", "Paint Thickness 240 kHz"}) {
        SCOPED_TRACE(name.toStdString());
        selectTechnique(conductivityApplication, name);
        // As a data set that has never seen another technique shows it.
        ECData fresh;
        fresh.init(technique, probe);
        EXPECT_FLOAT_EQ(data.geometry().RotationSetting(0), fresh.geometry().RotationSetting(0));
        EXPECT_EQ(data.geometry().scales(0), fresh.geometry().scales(0));
        EXPECT_EQ(data.alarms().Alarm(0), fresh.alarms().Alarm(0));
        turn();
    }

    const float turned = data.geometry().RotationSetting(0);
    // Going to the other technique first makes the last selection load a stored set-up instead of
    // finding it still live.
    selectTechnique(conductivityApplication, "Alloy Sorting 60 kHz");
    selectTechnique(conductivityApplication, "Paint Thickness 240 kHz");
    EXPECT_FLOAT_EQ(data.geometry().RotationSetting(0), turned);
}

TEST_F(DefaultTechniques, TheConductivityOnesCalibrateOnTheirCouponsAndThenReadAnother)
{
    for (const QString& name : files.GetTechniqueNames(conductivityApplication)) {
        SCOPED_TRACE(name.toStdString());
        selectTechnique(conductivityApplication, name);
        controller.setConductivitySimulatedDataIndex(0);
        press(ButtonType::LeftHold);
        ASSERT_TRUE(state.CalibratingConductivity());
        press(ButtonType::Right, 3);
        runFor(1500ms);
        // Level 0 comes on top of the liftoff references, hence <=: two references and three
        // coupons make nine placements.
        for (int shim = 0; shim <= std::ssize(technique.LiftoffRefs()); ++shim) {
            for (const Material& coupon : technique.ConductivityRefs()) {
                place(coupon.pct_iacs(), shim);
                press("Next");
            }
        }
        press("Done");

        place(43.1, 1);
        const PreparedWindow window = data.channel(0).conductivityData();
        // The newest slice belongs to the coupon just placed, because place lets 1.5 seconds pass.
        const PlanePoint point = window.at(window.length - 1);
        const auto reading = data.conductivity().read(point.h, point.v);
        EXPECT_NEAR(reading.conductivity.value, 43.1, 1);
        EXPECT_NEAR(reading.liftoff.value, 4, 0.5);
        press(ButtonType::LeftHold);
    }
}

} // namespace
