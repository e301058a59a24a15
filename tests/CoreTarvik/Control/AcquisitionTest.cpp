/*
 * Drives the controller through whole acquisitions on a simulated instrument whose time moves only
 * as the cases run frames. A case steers the instrument through settings, presses keys or scanner
 * buttons, lets frames pass, and then looks at the state, the signals, the outputs and the faults
 * shown to the operator. A frame lasts 20 ms and brings four slices when sampling by time, so 100
 * ms give 20. With encoder sampling slices come from movement, and a probe at rest sends none. The
 * noise cases build on the same fixture and read the result files back from a simulated USB drive.
 */
#include "support/Instrument/TestInstrument.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Joins the test framework to the simulated instrument and adds the steps that many cases share.
struct Acquiring : testing::Test, TestInstrument {
    void steer(const QString& key, const QString& value) { unit.settings().set("instrument/" + key, value); }
    /// One press and release of a button of the scanner, and a frame to see it.
    void push(const QString& button)
    {
        // Both changes are made before the frame runs, so the press has to be noticed although the
        // button is already up again.
        steer(button, "true");
        steer(button, "false");
        runFrame();
    }

    PlanePoint newestPoint()
    {
        // Needs at least one slice in the window: with a length of 0 the index would be -1.
        const PreparedWindow window = data.prepared(0);
        return window.at(window.length - 1);
    }

    /// The probe moves to each reading in turn, and comes to rest at the last.
    void scanOver(std::initializer_list<const char*> readings)
    {
        // The probe must move for an encoded scan to send data, so the speed is set before the
        // first reading. It is stopped only after the last one has had its time, and that reading
        // is then the newest data.
        steer("scan_speed", "4");
        for (const char* reading : readings) {
            steer("hold", reading);
            runFor(300ms);
        }
        steer("scan_speed", "0");
        runFor(100ms);
    }

    void useEncodedArray()
    {
        // The choices are made on the technique first and take effect with its selection.
        // Afterwards slices come by distance, so a case has to set a scan speed to get new data.
        technique.setProbe(ProbeType::SurfaceArray);
        technique.setEncoderSampling(true);
        controller.SelectTechnique(technique);
    }
};

TEST_F(Acquiring, FramesAppendTheirSlicesAndARequestRedrawsOnce)
{
    std::vector<int> drawn;
    controller.StartAcquisition();
    QObject::connect(&controller, &ECController::mainPageRedraw, [&](int slices) { drawn.push_back(slices); });
    runFor(1s);
    drawn.clear();
    controller.Refresh(true);
    runFor(2 * frameTime);
    // The refresh comes through as one negative count, which asks for everything to be drawn
    // again; the next frame is back to its four new slices.
    EXPECT_THAT(drawn, ElementsAre(-4, 4));
    // A trail drawn afresh has its whole erase period before it.
    EXPECT_EQ(data.LastDataClear, unit.clock().now() - frameTime);
    EXPECT_EQ(controller.fps(), 50);

    controller.HaltAcquisition();
    drawn.clear();
    runFor(1s);
    // After the halt a single redraw without slices follows, and then nothing for the rest of the
    // second.
    EXPECT_THAT(drawn, ElementsAre(0));
}

TEST_F(Acquiring, ANestedFrameIsRefusedAndColoursWaitForAListener)
{
    const LogCapture log;
    runFrame();
    const SignalCount colours(controller, &ECController::mainPageSetCscanColors);
    // The handler runs inside a frame and asks for another one. That must be turned away, or the
    // two would call each other without end.
    QObject::connect(&controller, &ECController::mainPageRedraw, [&] { controller.processRefresh(); });
    runFrame();
    // A listener that joins gets no colours from the next frame alone; they come with the refresh
    // that is asked for below.
    EXPECT_EQ(colours(), 0);
    controller.Refresh();
    runFrame();
    EXPECT_EQ(colours(), 1);
    EXPECT_TRUE(log.contains("got a nested update"));
}

TEST_F(Acquiring, ATechniqueTakesTheRateThatTheInstrumentCanKeepUp)
{
    steer("max_sample_rate", "1000");
    TarvoTechnique fast;
    fast.setSampleRate(2500);
    controller.SelectTechnique(fast);
    // The rate is lowered in the technique in use, not in the object that was passed in.
    EXPECT_EQ(technique.SampleRate(), 1000);
    EXPECT_THAT(faults, ElementsAre("Technique sample rate of 2500 has been reset to instrument limit of 1000"));
}

TEST_F(Acquiring, AnArraysTwoFrequenciesShareNineteenVolts)
{
    technique.setProbe(ProbeType::SurfaceArray);
    technique.setNumFreqs(2);
    // Together 22 volts, three over the limit. Both are scaled by 19/22, to about 10.36 and 8.64,
    // which keeps their ratio.
    technique.GetChan(0)->setDrive(12);
    technique.GetChan(1)->setDrive(10);
    controller.TestTechnique(true);
    EXPECT_FLOAT_EQ(technique.GetChan(0)->Drive(), 12 * 19 / 22.f);
    EXPECT_FLOAT_EQ(technique.GetChan(1)->Drive(), 10 * 19 / 22.f);
}

TEST_F(Acquiring, ARefusedConfigurationOrStartDoesNotAcquire)
{
    const SignalCount changes(controller, &ECController::isAcquiringChanged);
    for (const char* refused : {"start", "config"}) {
        steer("refuses", refused);
        controller.StartAcquisition();
        EXPECT_FALSE(state.IsAcquiring());
    }
    // The totals cover both attempts: two changes of state and one fault, so the two refusals are
    // not reported alike.
    EXPECT_EQ(changes(), 2);
    EXPECT_EQ(faults.size(), 1);
}

TEST_F(Acquiring, SlicesThatDoNotFitTheDataSetEndTheAcquisitionAndNotTheProgram)
{
    controller.StartAcquisition();
    TarvoTechnique other;
    other.setNumFreqs(2);
    // The data set is laid out for two frequencies while the running acquisition still delivers
    // slices for one, so the next frame cannot store them.
    data.init(other, probe);
    runFrame();
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_TRUE(faults.value(0).startsWith("bad data generation. or something. "));

    // The next recording works again: 100 ms at 200 slices a second.
    record(100ms);
    EXPECT_EQ(data.AvailableSlices(), 20);
}

TEST_F(Acquiring, ANullZeroesTheReadingUnderTheWaitFrameAndIsRemembered)
{
    const SignalCount shown(controller, &ECController::mainPageShowWaitFrame);
    const SignalCount hidden(controller, &ECController::mainPageHideWaitFrame);
    // With the probe at rest, any change in the reading comes from the null and not from movement.
    steer("scan_speed", "0");
    controller.StartAcquisition();
    runFor(100ms);
    const float unbalanced = newestPoint().squaredMagnitude();

    press("Instrument Null");
    // Shown once more often than hidden means that the wait frame is up at this moment.
    EXPECT_EQ(shown() - hidden(), 1);
    runFor(100ms);
    EXPECT_EQ(hidden(), 1);
    // The magnitudes are squared, so a tenth here is a little under a third of the distance from
    // zero.
    EXPECT_LT(newestPoint().squaredMagnitude(), unbalanced / 10);

    controller.HaltAcquisition();
    // The instrument loses its balance. A low reading in the next recording can then only come
    // from the stored balance being sent again at the start.
    instrument.setBalanceRegisters({});
    record(100ms);
    EXPECT_LT(newestPoint().squaredMagnitude(), unbalanced / 10);
}

TEST_F(Acquiring, TheAlarmOutputFollowsTheProbeInAndOutOfTheRegion)
{
    const auto output = [&] { return unit.outputs().value("alarm"); };
    controller.SetAlarmStuff(
        0, {{.x1 = 1, .x2 = 3, .y1 = -1, .y2 = 1}, ChannelSettings::AlarmInside, ChannelSettings::AlarmBox});
    steer("hold", "0,0");
    controller.StartAcquisition();
    runFor(100ms);
    EXPECT_EQ(output(), "false");

    // 130 is shown inside the box and 400 beyond its right edge, so the probe enters and later
    // leaves the region.
    steer("hold", "130,0");
    runFor(100ms);
    EXPECT_EQ(output(), "true");
    // A text that the controller would not write itself. If it is still there after more frames,
    // the output is written on a change and not in each frame.
    unit.outputs().set("alarm", "not written again");
    runFor(100ms);
    EXPECT_EQ(output(), "not written again");

    steer("hold", "400,0");
    runFor(100ms);
    EXPECT_EQ(output(), "false");
    steer("hold", "130,0");
    // The probe is in alarm again when the run is halted, and the halt itself has to switch the
    // output off.
    runFor(100ms);
    controller.HaltAcquisition();
    EXPECT_EQ(output(), "false");
}

// A probe sampled by distance sends nothing at rest, so no new frame would put right what the emptied buffer says.
TEST_F(Acquiring, AfterANullOrAClearTheAlarmFollowsTheDataThatIsThere)
{
    useEncodedArray();
    const auto output = [&] { return unit.outputs().value("alarm"); };
    std::optional<ECData::AlarmStatus> shown;
    QObject::connect(&controller, &ECController::mainPageUpdateAlarms, [&](const auto& status) { shown = status; });
    controller.SetAlarmStuff(
        0, {{.x1 = 1, .x2 = 3, .y1 = -1, .y2 = 1}, ChannelSettings::AlarmInside, ChannelSettings::AlarmBox});

    // Each rests at a reading of its own, which a null has not yet met.
    for (const auto& [key, hold] :
         {std::pair{"Clear", "130,0"}, {"Instrument Null", "131,0"}, {"Display Null", "132,0"}}) {
        SCOPED_TRACE(key);
        steer("hold", hold);
        steer("scan_speed", "4");
        controller.StartAcquisition();
        runFor(500ms);
        ASSERT_EQ(output(), "true");
        ASSERT_TRUE(shown && shown->alarms.contains(0));

        // The probe stops before the key is pressed, so no late slice can bring the alarm back or
        // hide that it stayed on.
        steer("scan_speed", "0");
        runFor(100ms);
        press(key);
        runFor(200ms);
        EXPECT_EQ(output(), "false");
        EXPECT_EQ(shown, std::nullopt);

        // Only new data decides again.
        steer("scan_speed", "4");
        runFor(500ms);
        // After a clear the same reading alarms again. After a null that reading has become the
        // zero point, and the box starts at 1.
        EXPECT_EQ(output(), key == std::string("Clear") ? "true" : "false");
        controller.HaltAcquisition();
    }
}

/// Something done to a probe that rests inside the alarm region, after which it is shown outside.
struct RestingChange {
    const char* name;
    // Gets the fixture, so it can press keys and steer the probe. An ASSERT that fails in it
    // leaves this function alone, and the case goes on.
    std::function<void(Acquiring&)> make;
};

// The framework finds this overload by its argument and prints the name instead of the bytes of
// the object.
void PrintTo(const RestingChange& change, std::ostream* out)
{
    *out << change.name;
}

struct AtRest : Acquiring, testing::WithParamInterface<RestingChange> {};

// A probe sampled by distance sends nothing at rest, so no new frame would take the alarm out of what is now shown.
TEST_P(AtRest, TheAlarmFollowsWhatIsShownOfTheResting)
{
    // These come before useEncodedArray, which selects the technique and so applies them.
    technique.setCalAngle(90);
    technique.setCalScaleHt(4);
    technique.setCalScaleWid(4);
    technique.setLockAspectRatio(false);
    useEncodedArray();
    const auto output = [&] { return unit.outputs().value("alarm"); };
    std::optional<ECData::AlarmStatus> shown;
    QObject::connect(&controller, &ECController::mainPageUpdateAlarms, [&](const auto& status) { shown = status; });
    bool drawnAlarming = false;
    // Keeps what was known of the alarm at the latest redraw. It ends up false only if the alarm
    // is updated before the plane is drawn, not after.
    QObject::connect(&controller, &ECController::mainPageRedraw, [&] { drawnAlarming = shown.has_value(); });
    controller.SetAlarmStuff(
        0, {{.x1 = 1, .x2 = 3, .y1 = -1, .y2 = 1}, ChannelSettings::AlarmInside, ChannelSettings::AlarmBox});
    controller.StartAcquisition();
    // Leaves the probe at rest inside the box. From here on the alarm can change only through what
    // is done to the display or the region.
    scanOver({"130,0"});
    ASSERT_EQ(output(), "true");
    ASSERT_TRUE(shown && shown->alarms.contains(0));

    GetParam().make(*this);
    runFor(200ms);
    EXPECT_EQ(output(), "false");
    EXPECT_EQ(shown, std::nullopt);
    EXPECT_FALSE(drawnAlarming) << "the plane is drawn as it alarms";
    // A halt would also have switched the output off, so the run must still be going for the
    // checks above to mean anything.
    EXPECT_TRUE(state.IsAcquiring());
}

const RestingChange restingChanges[] = {
    {"RotatedByKeysInLiveCalibration",
     [](Acquiring& t) {
         // Holding Select during a run opens live calibration, whose soft keys are used next.
         t.hold(ButtonType::Select, 500ms);
         t.press("Adjust Rotation");
         // One press turns by one degree, so 180 of them carry the reading to the other side of
         // zero. The angle may come out as 180 or -180, hence the absolute value.
         t.press(ButtonType::Up, 180);
         ASSERT_NEAR(std::abs(t.controller.GetRotation(0)), 180, 1);
         t.press("Done");
     }},
    {"ScaledByKeysInLiveCalibration",
     [](Acquiring& t) {
         t.hold(ButtonType::Select, 500ms);
         t.press("Adjust Scale");
         const float before = t.controller.GetHorizontalVoltsPerDiv(0);
         t.hold(ButtonType::Left, 2s);
         // A reading inside the box has an x of at most 3. Shown at more than three times the
         // volts per division it falls below 1, the left edge.
         ASSERT_GT(t.controller.GetHorizontalVoltsPerDiv(0), 3 * before);
         t.press("Done");
     }},
    {"TurnedOnThePlane", [](Acquiring& t) { t.controller.RotateBy(180); }},
    {"ShrunkOnThePlane", [](Acquiring& t) { t.controller.ScaleHorizontal(0.25f); }},
    {"AutoRotatedAtOnce",
     [](Acquiring& t) {
         t.hold(ButtonType::Select, 500ms);
         t.press("Adjust Rotation");
         t.press("Auto Rotate");
         // The move out to 400 gives the rotation a signal to work on, and the probe then returns
         // to the reading that alarms.
         t.scanOver({"400,0", "130,0"});
         // A second press cuts the wait short.
         t.press("Auto Rotate");
         ASSERT_NE(t.controller.GetRotation(0), 0);
     }},
    {"AutoScaledAfterItsWait",
     [](Acquiring& t) {
         t.hold(ButtonType::Select, 500ms);
         t.press("Adjust Scale");
         t.press("Auto Scale Defect");
         t.scanOver({"1300,3000", "130,0"});
         // The scan took 700 ms, which is less than the wait, so the scaling is still to come. It
         // then happens by itself, with no second press.
         ASSERT_TRUE(t.controller.AwaitingLiveCalibration());
         t.runFor(6s);
         ASSERT_FALSE(t.controller.AwaitingLiveCalibration());
     }},
    {"RegionMovedAway", [](Acquiring& t) { t.controller.SetAlarmElement(0, ECController::AlarmElement::Y1, 2); }},
};

// The suite has no prefix, and each case takes its name from its entry. The names must therefore
// be unique and valid as parts of a test name.
INSTANTIATE_TEST_SUITE_P(, AtRest, testing::ValuesIn(restingChanges),
                         [](const testing::TestParamInfo<RestingChange>& info) { return info.param.name; });

TEST_F(Acquiring, TheSpeedOfAnEncodedScanIsReportedAndFallsToZeroAtRest)
{
    useEncodedArray();
    std::vector<double> speeds;
    QObject::connect(&controller, &ECController::mainPageUpdateCurrentSpeed,
                     [&](double speed) { speeds.push_back(speed); });
    steer("scan_speed", "4");
    controller.StartAcquisition();
    runFor(1100ms);
    // Stops here on a wrong count, since back() of an empty vector is undefined.
    ASSERT_EQ(speeds.size(), 4);
    EXPECT_NEAR(speeds.back(), 4, 0.3);

    steer("scan_speed", "0");
    speeds.clear();
    runFor(900ms);
    // Rest is not reported at once: nothing comes for 900 ms, and zeros follow within the next
    // 200.
    EXPECT_THAT(speeds, IsEmpty());
    runFor(200ms);
    EXPECT_THAT(speeds, testing::AllOf(testing::Not(IsEmpty()), testing::Each(0)));
}

TEST_F(Acquiring, TheScannersPressesWhileAViewerIsConnectedAreDroppedNotKeptForLater)
{
    push("scanner_start");
    EXPECT_TRUE(state.IsAcquiring());

    steer("remote_viewer", "true");
    controller.System().setNapiActive(true);
    // The connection is noticed some frames after the setting, so the case waits for it instead of
    // assuming it.
    ASSERT_TRUE(runUntil([&] { return controller.IsDesktopConnected(); }, 5s));
    const SignalCount nulls(state, &AppState::instrumentNullAction);
    // Acted on, now or later, this press would stop the run, and the one after it would null.
    push("scanner_start");
    push("scanner_balance");
    EXPECT_TRUE(state.IsAcquiring());

    steer("remote_viewer", "false");
    ASSERT_TRUE(runUntil([&] { return !controller.IsDesktopConnected(); }, 5s));
    // Time enough for presses that were kept to show themselves after the viewer has gone.
    runFor(2s);
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_EQ(nulls(), 0);
}

TEST_F(Acquiring, TheScannersStartStartsOrStopsARunInEveryModeAndItsBalanceNullsWhileAcquiring)
{
    const SignalCount nulls(controller, &ECController::mainPageShowWaitFrame);
    push("scanner_balance");
    EXPECT_EQ(nulls(), 0) << "a balance while stopped is dropped";

    // A recording in review: the start leaves it and starts a run, where the start key would step to the previous one.
    record(200ms);
    controller.SelectStoredDataFile(saveDataFile("reviewed"));
    ASSERT_TRUE(state.ReviewMode());
    // Drops what the steps so far reported, so that a fault found below comes from the start
    // itself.
    faults.clear();
    push("scanner_start");
    EXPECT_FALSE(state.ReviewMode());
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_THAT(faults, IsEmpty());

    push("scanner_balance");
    EXPECT_EQ(nulls(), 1);
    // Lets the null finish, as a press under its wait would be dropped.
    runFor(1100ms);

    // Live calibration has no soft key for the null; the balance nulls there all the same, and the mode goes on.
    hold(ButtonType::Select, 500ms);
    ASSERT_EQ(state.AcqCmdMode(), AcqFunction::Calibration);
    push("scanner_balance");
    EXPECT_EQ(nulls(), 2);
    runFor(1100ms);
    EXPECT_EQ(state.AcqCmdMode(), AcqFunction::Calibration);
    EXPECT_TRUE(state.IsAcquiring());

    // One key at a time: a run key that is down is neither pressed again nor let go by the scanner.
    state.ButtonPress(ButtonType::LeftHold);
    push("scanner_start");
    push("scanner_balance");
    EXPECT_TRUE(state.IsAcquiring());
    // The release of the run key stops the run. Had the scanner's start counted as well, the state
    // would have been flipped once too often.
    state.ButtonRelease(ButtonType::LeftHold);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_EQ(nulls(), 2);

    push("scanner_start");
    ASSERT_TRUE(state.IsAcquiring());
    push("scanner_start");
    EXPECT_FALSE(state.IsAcquiring());
}

TEST_F(Acquiring, APressOfTheScannerWhileSuspendedOrInTheFrameThatStopsForTheHeatIsDropped)
{
    controller.HandleSuspension();
    push("scanner_start");
    // The press came during the suspension and must not start a run on waking.
    controller.HandleResume();
    runFor(1s);
    EXPECT_FALSE(state.IsAcquiring());

    controller.StartAcquisition();
    // The warning is set before the frame that also sees the press. That frame stops the run for
    // the heat, and the start must not begin a new one right after.
    state.Temperatures().TempWarning = "CPU Temperature approaching shutdown";
    push("scanner_start");
    runFor(1s);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_THAT(faults, ElementsAre("CPU Temperature approaching shutdown"));
}

TEST_F(Acquiring, UnderTheWaitTheScannersButtonsDoNothingAsTheKeysDo)
{
    controller.ShowWaitFrame();
    push("scanner_start");
    runFor(1s);
    controller.HideWaitFrame();
    runFor(1s);
    EXPECT_FALSE(state.IsAcquiring()) << "the press is dropped, not kept for later";

    // The null's own wait.
    options.setAcquisitionMode(AcquisitionMode::Simulation);
    push("scanner_start");
    ASSERT_TRUE(state.IsAcquiring());
    const SignalCount nulls(state, &AppState::instrumentNullAction);
    press("Instrument Null");
    runFor(500ms);
    push("scanner_balance");
    push("scanner_start");
    runFor(1s);
    EXPECT_TRUE(state.IsAcquiring());
    // The one null is that of the key; the balance pressed during its wait added none.
    EXPECT_EQ(nulls(), 1);
}

TEST_F(Acquiring, SimulationMakesItsOwnDataAndItsNullTakesASecond)
{
    options.setAcquisitionMode(AcquisitionMode::Simulation);
    const SignalCount hidden(controller, &ECController::mainPageHideWaitFrame);
    controller.StartAcquisition();
    press("Instrument Null");
    runFor(1s);
    EXPECT_EQ(data.AvailableSlices(), 200);
    // After exactly one second the wait is still up, and one more frame ends it.
    EXPECT_EQ(hidden(), 0);
    runFrame();
    EXPECT_EQ(hidden(), 1);
    // A simulated null stores no balance, so there is none to load for this technique.
    EXPECT_FALSE(files.LoadBalanceInfo(technique));
}

TEST_F(Acquiring, AProcessorWithinFiveDegreesOfItsLimitStopsAcquisition)
{
    controller.StartAcquisition();
    steer("cpu_celsius", "80");
    runFor(11s);
    // 80 itself is still allowed; the run ends above it, as the next step shows with 80.1.
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_EQ(state.CPUTemp(), 80);

    steer("cpu_celsius", "80.1");
    runFor(6s);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_EQ(faults.value(0), "CPU Temperature approaching shutdown");
}

TEST_F(Acquiring, ATemperatureFileIsReadOnceEvenWithALineThatDoesNotParse)
{
    // The second line holds no usable numbers and must not spoil the reading of the first.
    writeFile(places().local / "temperature.csv", "2472,\"3532\",\"3581\"\r\n248C,-,?\r\n");
    controller.StartAcquisition();
    runFor(6s);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_EQ(state.CPUTemp(), 80.1);

    controller.StartAcquisition();
    runFor(11s);
    // The second run outlasts the time in which the first was stopped, and the fault stays at one,
    // so the same file is not applied twice.
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_EQ(faults.count("CPU Temperature approaching shutdown"), 1);
}

TEST_F(Acquiring, DiagnosticsAndAcquisitionEndEachOther)
{
    DiagReport report;
    DiagControl control;
    controller.StartAcquisition();
    ASSERT_TRUE(controller.StartDiagnostics(report, control));
    EXPECT_FALSE(state.IsAcquiring());
    runFor(200ms);
    controller.OnDiagPause(control);
    controller.UpdateDiag(control, report);
    ASSERT_TRUE(report.IsPaused());
    // Started again while paused, the diagnostics go on from where they were instead of beginning
    // anew.
    ASSERT_TRUE(controller.StartDiagnostics(report, control));
    EXPECT_EQ(control.Action, DiagAction::CONTINUE);

    controller.StartAcquisition();
    // The start of the acquisition ends the diagnostics, and this update carries that into the
    // report.
    controller.UpdateDiag(control, report);
    EXPECT_TRUE(report.IsDone());
    EXPECT_FALSE(controller.runningDiagnostics());
}

// Adds the way into the noise test and a full run of it that returns the saved results.
struct NoiseTesting : Acquiring {
    void enter()
    {
        controller.SelectTechnique(technique);
        state.setActivePanel(PanelFunction::Tools);
        state.toggleNoiseTestingAction();
        // Ends the sweep early, at 70000, which keeps a run within the eight seconds that the
        // cases allow.
        technique.setSweptMax(70'000);
    }

    /// The words of each line of the results.
    std::vector<QStringList> runToTheEnd()
    {
        const auto folder = root / "usb/STICK/Tarvik/NoiseTests";
        // The helper may run several times in one case, so the drive is plugged in only if none is
        // there.
        if (!files.GetUSBRoot())
            plugDrive();
        press(ButtonType::LeftHold);
        // All three soft keys are blank while the noise test runs.
        EXPECT_EQ(softKeyTexts(), QStringList({"", "", ""}));
        runFor(8s);
        EXPECT_FALSE(state.IsAcquiring());
        EXPECT_TRUE(!faults.isEmpty() &&
                    faults.last().startsWith("Noise results saved to:\n\nUSB:/NoiseTests/Default 20"))
            << faults.join(" | ").toStdString();

        std::vector<QStringList> lines;
        for (const QString& line : QString(contentOf(folder / namesIn(folder).at(0))).split('\n', Qt::SkipEmptyParts))
            lines.push_back(line.split(' '));
        // Removes the file so that the next run finds its own results at the first place in the
        // folder.
        std::filesystem::remove(folder / namesIn(folder).at(0));
        return lines;
    }
};

TEST_F(NoiseTesting, NeedsADriveAndWritesALineForEachFrequencyEveryTime)
{
    enter();
    press(ButtonType::LeftHold);
    EXPECT_THAT(faults, ElementsAre("Please plug in a USB drive to use the noise test mode"));

    for (int run = 0; run < 2; ++run) {
        const auto lines = runToTheEnd();
        // A heading and one line for each of three frequencies, the last being the top of the
        // sweep.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0].join(' '), "Default Pencil Absolute Continuous VPP Drive=19.00 Gain=10");
        EXPECT_EQ(lines[3].at(0), "70000");
        EXPECT_GT(lines[3].at(1).toDouble(), 0);
        EXPECT_LT(lines[3].at(1).toDouble(), 200);
    }
}

TEST_F(NoiseTesting, ASecondTestWithinTheMinuteKeepsTheFirstOnesResults)
{
    // The names of the results go down to the minute. Starting at 10:15 sharp keeps both runs of
    // eight seconds within it.
    ASSERT_TRUE(unit.calendar().setDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 15))));
    enter();
    plugDrive();
    for (int run = 0; run < 2; ++run) {
        press(ButtonType::LeftHold);
        runFor(8s);
    }
    const auto folder = root / "usb/STICK/Tarvik/NoiseTests";
    // The second file sorts first because a space comes before a dot.
    EXPECT_THAT(namesIn(folder), ElementsAre("Default 2026-03-02 10_15 (1).txt", "Default 2026-03-02 10_15.txt"));
    for (const std::string& name : namesIn(folder))
        EXPECT_EQ(QString(contentOf(folder / name)).count('\n'), 4) << name;
    ASSERT_FALSE(faults.isEmpty());
    EXPECT_EQ(faults.last(), "Noise results saved to:\n\nUSB:/NoiseTests/Default 2026-03-02 10_15 (1).txt");
}

TEST_F(NoiseTesting, TellsTheOperatorInHisOwnLanguage)
{
    Aapp::SetLanguage(Aapp::Language::GERMAN);
    enter();
    press(ButtonType::LeftHold);
    EXPECT_THAT(faults, ElementsAre("Bitte ein USB-Laufwerk anschließen, um den Rauschtest zu verwenden"));

    plugDrive();
    press(ButtonType::LeftHold);
    runFor(8s);
    ASSERT_FALSE(faults.isEmpty());
    EXPECT_TRUE(faults.last().startsWith("Ergebnisse des Rauschtests gespeichert unter:\n\nUSB:/NoiseTests/Default"));
}

TEST_F(NoiseTesting, TwoFrequenciesAreTriedInPairs)
{
    technique.setNumFreqs(2);
    enter();
    const auto lines = runToTheEnd();
    ASSERT_EQ(lines.size(), 5);
    // A line now holds two frequencies, each followed by its result, and the last pair ends at the
    // top of the sweep.
    EXPECT_THAT(lines[2], ElementsAre("50000", testing::_, "70000", testing::_));
}

TEST_F(NoiseTesting, AnArrayIsHeardThroughEachOfItsInputs)
{
    technique.setProbe(ProbeType::SurfaceArray);
    technique.setMode(DriveMode::Reflection);
    enter();
    const auto lines = runToTheEnd();
    // Stops here if there are too few lines, before they are indexed below.
    ASSERT_GE(lines.size(), 2u);
    ASSERT_FALSE(lines.at(0).isEmpty());
    EXPECT_EQ(lines.at(0).last(), "QMBT-620");
    // Four words, where a probe with one input has two: the frequency and its result.
    EXPECT_EQ(lines.at(1).size(), 4);
}

TEST_F(NoiseTesting, AnArrayChangedWhileItRunsEndsItWithTheReasonAndKeepsNothing)
{
    technique.setApplication("Surface Array");
    technique.setProbe(ProbeType::SurfaceArray);
    technique.setMode(DriveMode::Reflection);
    enter();
    plugDrive();
    press(ButtonType::LeftHold);
    // Well into the run but far from its end, so that the change of probe meets a test in
    // progress.
    runFor(1500ms);
    ASSERT_TRUE(state.IsAcquiring());
    faults.clear();

    controller.simulateOneWireInstall();
    runFor(8s);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_FALSE(state.inTestMode());
    // The reason is the one message: no results are announced, and none may be left on the drive.
    EXPECT_THAT(faults, ElementsAre("Probe changed, exiting Tools"));
    const auto folder = root / "usb/STICK/Tarvik/NoiseTests";
    // The folder may never have been made, and listing it is tried only if it exists.
    EXPECT_TRUE(!std::filesystem::exists(folder) || namesIn(folder).empty());
}

TEST_F(NoiseTesting, FailedNullsAreReportedOnceForEachFrequency)
{
    enter();
    steer("null_fails", "true");
    runToTheEnd();
    // Three frequencies are swept, and each reports its failed null once while the run still goes
    // on to its end.
    EXPECT_EQ(faults.count("Received fault:\nFailed Instrument Null."), 3);
}

} // namespace
