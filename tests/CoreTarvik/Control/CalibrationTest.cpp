/*
 * Runs the calibrations of the instrument from key press to stored result: automatic scale and
 * rotation, depth curves, liftoff, encoder and conductivity. Time is advanced explicitly with
 * runFor and runFrame, so a pending wait, a null or a save takes effect only after the test has
 * let time pass. The conductivity tests share a fixture that sets up coupons and shims, walks the
 * wizard and reads a coupon back as a conductivity. Much of the checking concerns endings: what a
 * cancelled, interrupted or replaced calibration must leave behind, and whose points may be used
 * afterwards.
 */
#include "support/Instrument/TestInstrument.h"

using enum ButtonType;

namespace {

struct Calibrating : testing::Test, TestInstrument {
    /// In divisions.
    float signalHeight()
    {
        // The height is the spread between the highest and lowest point of channel 0. A spread of
        // 0.6 in v gives 6 divisions. The window must hold at least one slice, since the maximum
        // of an empty range is undefined.
        const PreparedWindow window = data.prepared(0);
        std::vector<float> heights;
        for (int slice = 0; slice < window.length; ++slice)
            heights.push_back(10 * window.at(slice).v);
        return std::ranges::max(heights) - std::ranges::min(heights);
    }
};

TEST_F(Calibrating, LiveAutoScaleWaitsForTheDefectAndCountsDown)
{
    controller.StartAcquisition();
    runFor(5s);
    hold(Select, 500ms);
    press("Adjust Scale");
    press(Btn1, 2);
    runFor(1s);
    // One second has gone and 1.50 are left, so the whole wait is 2.5 seconds.
    EXPECT_EQ(state.Keys().text(Btn3), "Cancel (1.50 sec)");
    // Clear starts the wait afresh; without that it would end 1.5 seconds from here. At 2480 ms it
    // is still pending, and the next frame completes it.
    press("Clear");
    runFor(2480ms);
    EXPECT_TRUE(controller.AwaitingLiveCalibration());

    runFrame();
    EXPECT_EQ(state.Keys().text(Btn3), "Done");
    controller.HaltAcquisition();
    EXPECT_NEAR(signalHeight(), technique.CalScaleHt(), 0.1);
}

TEST_F(Calibrating, CancellingTheWaitLeavesTheChannelAsItWas)
{
    controller.StartAcquisition();
    hold(Select, 500ms);
    press("Adjust Rotation");
    press("Auto Rotate");
    runFor(1s);
    press(Btn3);
    // Longer than what was left of the wait, so a calibration that survived the cancel would have
    // turned the signal by now.
    runFor(3s);
    EXPECT_EQ(controller.GetRotation(0), 0);
}

TEST_F(Calibrating, APendingAutoRotateEndsWithTheRotationThatAskedForIt)
{
    technique.setApplication("Surface Array");
    technique.setProbe(ProbeType::SurfaceArray);
    const struct {
        const char* route;
        std::function<void()> leave;
    } routes[] = {
        {"another panel", [&] { state.setActivePanel(PanelFunction::Display); }},
        {"another array", [&] { controller.simulateOneWireInstall(); }},
    };
    for (const auto& [route, leave] : routes) {
        SCOPED_TRACE(route);
        // Each route starts from the technique as selected, so the rotation noted next is not one
        // left by the route before.
        controller.SelectTechnique(technique);
        const float before = controller.GetRotation(0);
        controller.StartAcquisition();
        runFor(1s);
        hold(Select, 500ms);
        press("Adjust Rotation");
        press("Auto Rotate");
        runFor(1s);
        // Unless a wait is really pending here, leaving it would prove nothing.
        ASSERT_TRUE(controller.AwaitingLiveCalibration());

        leave();
        ASSERT_EQ(state.CalibrationState(), CalibrationFunction::Idle);
        EXPECT_FALSE(controller.AwaitingLiveCalibration());
        // Well past the end of the wait, so a request that was only hidden would still show up as
        // a changed rotation.
        runFor(6s);
        EXPECT_EQ(controller.GetRotation(0), before);
        controller.HaltAcquisition();
    }
}

TEST_F(Calibrating, DepthCurvePointsAreSetAndUnsetByReference)
{
    technique.GetChan(0)->setCurveState(options.DepthUnit(), DepthCurveSettings::CurveState::Volts);
    record(100ms);
    state.adjustDepthCurvesAction();
    EXPECT_EQ(state.reviewDisplayMode(), ReviewDisplayMode::CURVE_ONLY);
    // No defect references are set yet, so the wizard opens with no text and Done must still lead
    // out of it.
    press("Calibrate Curve");
    EXPECT_EQ(state.WizardText(), "");
    press("Done");

    data.depthCurves().setDefectRefs({10, 20});
    press("Calibrate Curve");
    // The first reference, 10 mils, gets 1 volt and the second, 20 mils, gets 3. The last Right
    // has nowhere further to go and stays on 20 mils, as the text below shows.
    for (const float volts : {1.f, 3.f}) {
        press("Set");
        controller.CalibrationEntryDone(volts);
        press(Right);
    }
    EXPECT_EQ(state.WizardText(), "20.00 mils: 'Unset' to reset or omit\n⇆: next/prev reference\n▣: change curve type");
    // 3 volts is exactly the second point, so the curve must give back its 20 mils.
    EXPECT_NEAR(data.depthCurves().CalcDepth(0, 3, 0).value(), 20, 0.01);
    press("Unset");
    press("Set");
    // An entry closed without a value must not bring back the point just unset. Points are counted
    // from 0, so this is number 1.
    controller.CalibrationEntryDone(std::nullopt);
    EXPECT_FALSE(data.depthCurves().HasDepthCurveCalPt(0, 1));

    // The first Done leaves the curve calibration and the second leaves the depth curves, which
    // gives back the display mode.
    press("Done");
    press("Done");
    EXPECT_EQ(state.reviewDisplayMode(), ReviewDisplayMode::LISS_STRIP);
}

TEST_F(Calibrating, ADepthPointTypedAfterItsCalibrationHasEndedIsDropped)
{
    technique.GetChan(0)->setCurveState(options.DepthUnit(), DepthCurveSettings::CurveState::Volts);
    const struct {
        const char* route;
        std::function<void()> end;
    } routes[] = {
        {"another panel", [&] { state.setActivePanel(PanelFunction::Display); }},
        {"a suspension",
         [&] {
             controller.HandleSuspension();
             controller.HandleResume();
         }},
    };
    for (const auto& [route, end] : routes) {
        SCOPED_TRACE(route);
        controller.SelectTechnique(technique);
        record(100ms);
        state.setActivePanel(PanelFunction::Calibration);
        state.adjustDepthCurvesAction();
        data.depthCurves().setDefectRefs({10, 20, 30});
        press("Calibrate Curve");
        press("Set");
        controller.CalibrationEntryDone(1);
        // Moves from reference 0 to reference 2; the Set that follows leaves an entry open and
        // waiting for its number.
        press(Right, 2);
        press("Set");
        // Created only now, so it counts just the closing that the route causes and not that of
        // the first entry.
        const SignalCount closed(controller, &ECController::mainPageCloseCalibrationInput);

        end();
        EXPECT_EQ(closed(), 1);
        // The number arrives after the calibration has gone. If it were taken, a second point
        // would appear under reference 2.
        controller.CalibrationEntryDone(5);
        const auto points = data.depthCurves().settings(0).cal_pts;
        EXPECT_EQ(points.size(), 1);
        EXPECT_EQ(points.begin()->first, 0);
        EXPECT_EQ(points.begin()->second.volts, 1) << "the first point stands";
        // Removes the remaining point so that the next route starts from an empty curve.
        controller.ClearHeadChanDepthCurveCalibration();
    }
}

TEST_F(Calibrating, TheLiftoffWizardNullsOnTheMaterialThenTakesShimsAndAir)
{
    technique.setLiftoffRefs({4});
    state.setActivePanel(PanelFunction::Calibration);
    state.adjustCurvesAction();
    for (const char* prompt :
         {"Place probe on material surface.", "Place probe on material with 4.00 mils shim or coating.",
          "Place probe in air.", "Successfully calibrated."}) {
        // Each Next leads to the prompt compared below, so the first press opens with the material
        // surface.
        press("Next");
        runFor(100ms);
        EXPECT_EQ(state.WizardText(), prompt);
    }
    press(LeftHold);
    EXPECT_FALSE(state.LiveWizarding());
    EXPECT_FALSE(state.IsAcquiring());
}

// No alarm is evaluated through a wizard, and what an earlier run found is not the present finding.
TEST_F(Calibrating, AnAlarmOfAnEarlierRunIsNotShownThroughAWizard)
{
    controller.SetAlarmStuff(
        0, {{.x1 = 1, .x2 = 3, .y1 = -1, .y2 = 1}, ChannelSettings::AlarmInside, ChannelSettings::AlarmBox});
    // Set before the run starts, so that the signal gives a finding within the first 100 ms.
    unit.settings().set("instrument/hold", "130,0");
    controller.StartAcquisition();
    runFor(100ms);
    // The point asked about, (-40, -40), lies far outside the box of 1 to 3 by -1 to 1. The answer
    // is still yes because the channel's finding counts, not the point.
    ASSERT_TRUE(data.alarms().isAlarming(0, -40, -40)) << "the finding decides";
    controller.HaltAcquisition();

    technique.setLiftoffRefs({4});
    state.setActivePanel(PanelFunction::Calibration);
    state.adjustCurvesAction();
    int acquiringSteps = 0;
    for (int step = 0; step < 4; ++step) {
        press("Next");
        runFor(100ms);
        // Counts the steps in which a run was active. The check below is met trivially by a step
        // that is not acquiring, so the final count proves that it was put to use.
        acquiringSteps += state.IsAcquiring();
        EXPECT_FALSE(state.IsAcquiring() && data.alarms().isAlarming(0, -40, -40)) << state.WizardText().toStdString();
    }
    EXPECT_GT(acquiringSteps, 0);
}

TEST_F(Calibrating, TheEncoderWizardSamplesByTimeAndKeepsTheMeasuredResolution)
{
    technique.setApplication("Surface Array");
    technique.setProbe(ProbeType::SurfaceArray);
    technique.setEncoderSampling(true);
    controller.SelectTechnique(technique);
    probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Custom);
    // A deliberately different starting value: the wizard has to replace 100 with the measured
    // 200.
    probe.EncoderAssembly().AxialEncoder()->setCountsPerCmOverride(100);
    state.setActivePanel(PanelFunction::ProbeInfo);
    const SignalCount askedForDistance(controller, &ECController::mainPageShowEncoderDistanceSetter);

    // Drops earlier faults, so the last check speaks only for the wizard and the run after it.
    faults.clear();
    state.calibrateEncoderAction();
    runFor(500ms);
    // 100 slices in half a second are 200 a second, taken by time although the technique asks for
    // encoder sampling.
    EXPECT_EQ(data.NumSlices(), 100);
    press("Set Start");
    runFor(2s);
    press("Set End");
    EXPECT_EQ(askedForDistance(), 1);
    // Does what the distance page would do: the counts between the two marks, divided over the
    // entered distance of 5, give the resolution that Done then keeps.
    data.encoder().setEncoderResolution(data.encoder().CalculateEncoderResolutionBasedOnStartAndEnd(5));
    press("Done");

    EXPECT_NEAR(probe.EncoderAssembly().AxialEncoder()->CountsPerCm(), 200, 1);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_EQ(state.ActivePanel(), PanelFunction::ProbeInfo);
    EXPECT_EQ(state.reviewDisplayMode(), ReviewDisplayMode::WATERFALL_PROBEINFO);
    controller.StartAcquisition();
    EXPECT_NEAR(options.LastCustomEncoderResolution.value(), 200, 1);
    EXPECT_THAT(faults, testing::IsEmpty());
}

struct ConductivityWizard : Calibrating {
    // Positions in the simulated coupon data, not in the technique's reference list.
    static constexpr int titanium = 2, brass = 5, alloy7075 = 6, copper = 9;

    ConductivityWizard()
    {
        technique.setApplication("Conductivity and Coating Thickness");
        technique.setProbe(ProbeType::Conductivity);
        technique.GetChan(0)->setFreq(60'000);
        // The values are resistivities in microohm centimetres. Dividing 172.41 by them gives
        // %IACS: titanium 3.55, brass 24 and copper 100, the readings that the tests expect.
        technique.setConductivityRefs({{"Titanium", 48.6}, {"Brass", 7.184}, {"Copper", 1.724}});
        technique.setLiftoffRefs({10});
        controller.SelectTechnique(technique);
    }

    void place(int coupon, int shim)
    {
        controller.setConductivitySimulatedDataIndex(coupon);
        controller.setConductivitySimulatedLiftoffLevel(shim);
        // Gives the signal time to settle on the new coupon before anything reads or stores it.
        runFor(1500ms);
    }

    void goToFirstCoupon()
    {
        // Passes the coupon and shim pages, steps 0 and 1. Next then takes the null at step 2, and
        // the wait lets it finish, so that the first coupon is up at step 3.
        press(Right, 2);
        place(0, 0);
        press("Next");
        runFor(1500ms);
    }

    void takeAll(const std::vector<int>& coupons)
    {
        // Takes every coupon bare first and then every coupon on the shim, the order in which the
        // wizard asks. Three coupons need six presses, and the last one leads to the result.
        for (const int shim : {0, 2}) {
            for (const int coupon : coupons) {
                place(coupon, shim);
                press("Next");
            }
        }
    }

    void calibrate()
    {
        // Opens the wizard only while the technique is uncalibrated; otherwise the same key begins
        // an ordinary run. Done leaves the instrument acquiring, so callers halt it when they need
        // it stopped.
        press(LeftHold);
        goToFirstCoupon();
        takeAll({titanium, brass, copper});
        press("Done");
    }

    /// Stored beside the others of its application, as the operator would have made it.
    void store(const QString& name)
    {
        TarvoTechnique stored;
        stored.assign(technique, true);
        stored.setName(name);
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(files.SaveTechnique(stored));
    }

    double readingOn(int coupon)
    {
        // Starts a run and leaves it going, so a caller that needs the instrument idle must halt
        // it. The value comes from the last point of the window, taken after the coupon has been
        // in place for 1.5 seconds.
        controller.StartAcquisition();
        place(coupon, 0);
        const auto window = data.channel(0).conductivityData();
        const PlanePoint point = window.at(window.length - 1);
        return data.conductivity().read(point.h, point.v).conductivity.value;
    }
};

TEST_F(ConductivityWizard, OpensInPlaceOfAnUncalibratedStartAndLeavesTheProbeReading)
{
    const SignalCount coupons(controller, &ECController::mainPageShowCondOrDefectRefsStandaloneSetter);
    const SignalCount shims(controller, &ECController::mainPageShowLiftoffStandaloneSetter);
    press(LeftHold);
    EXPECT_FALSE(state.IsAcquiring());
    // Two reference pages, the null, three coupons at two shim levels and the result: 2 + 1 + 6 +
    // 1 = 10.
    EXPECT_EQ(state.NumWizardSteps(), 3 * 2 + 4);
    EXPECT_EQ(softKeyTexts(), QStringList({"Cancel", "Add/Delete", "Next"}));

    goToFirstCoupon();
    EXPECT_EQ(coupons(), 1);
    EXPECT_EQ(shims(), 1);
    EXPECT_EQ(state.WizardText(), "Place probe on 3.55 %IACS Titanium surface.");
    takeAll({titanium, brass, copper});
    EXPECT_EQ(state.HelpText(), "Calibration complete!\nPress Done to finish, or < to go back.");

    press("Done");
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_EQ(state.Keys().text(Btn3), "Vessimo™");
    EXPECT_NEAR(readingOn(brass), 24, 0.3);
    controller.HaltAcquisition();
    // This alloy was not among the coupons, so the value comes from between calibrated points and
    // gets a wider tolerance.
    EXPECT_NEAR(readingOn(alloy7075), 32, 1);
}

TEST_F(ConductivityWizard, AFailedNullIsTriedAgain)
{
    press(LeftHold);
    unit.settings().set("instrument/null_fails", "true");
    goToFirstCoupon();
    // The wizard stays on the null step, so the same Next can try again.
    EXPECT_EQ(state.WizardStep(), 2);
    unit.settings().set("instrument/null_fails", "false");
    press("Next");
    runFrame();
    EXPECT_EQ(state.WizardStep(), 3);
}

TEST_F(ConductivityWizard, CancellingOrBackingOutRestoresTheEarlierCalibration)
{
    calibrate();
    // Left goes back one step at a time. From the result at step 9, nine presses reach step 0 and
    // the tenth leaves the wizard.
    const std::function<void()> exits[] = {[&] { press("Cancel"); }, [&] { press(Left, state.WizardStep() + 1); }};
    for (const auto& exit : exits) {
        controller.calibrateConductivityOrLiftoffCurves();
        goToFirstCoupon();
        // The alloy is measured where brass is expected, so brass would read wrongly if any of
        // this calibration were kept.
        takeAll({titanium, alloy7075, copper});
        exit();
        EXPECT_FALSE(state.LiveWizarding());
        EXPECT_FALSE(state.IsAcquiring());
        EXPECT_NEAR(readingOn(brass), 24, 0.3);
    }
}

TEST_F(ConductivityWizard, CancelOnTheResultGivesBackThePlaneThatTheDiscardedFitTurnedAndScaled)
{
    calibrate();
    controller.HaltAcquisition();
    // Holds what a fit may change on the channel, captured before, during and after so that the
    // three can be compared.
    struct Plane {
        float rotation, voltsPerDiv;
        EcDataPoint null;
        double originX, originY;
    };
    const auto plane = [&] {
        return Plane{controller.GetRotation(0), controller.GetVerticalVoltsPerDiv(0), data.channel(0).coils().Null(),
                     data.geometry().getOriginOffsetX(0), data.geometry().getOriginOffsetY(0)};
    };
    const Plane before = plane();

    controller.calibrateConductivityOrLiftoffCurves();
    goToFirstCoupon();
    // Three coupons alike: the fit moves the plane's null and scale well away.
    takeAll({titanium, titanium, titanium});
    // Cancel has to come on the result, when the fit has already been applied. The two checks
    // after this one make sure that there is a change to undo.
    ASSERT_EQ(state.WizardStep(), state.NumWizardSteps() - 1);
    ASSERT_NE(plane().null, before.null);
    ASSERT_LT(plane().voltsPerDiv, 0.9 * before.voltsPerDiv);
    press("Cancel");

    const Plane after = plane();
    EXPECT_EQ(after.rotation, before.rotation);
    // As precise as the stored set-up.
    EXPECT_NEAR(after.voltsPerDiv, before.voltsPerDiv, 1e-4 * before.voltsPerDiv);
    EXPECT_EQ(after.null, before.null);
    EXPECT_EQ(after.originX, before.originX);
    EXPECT_EQ(after.originY, before.originY);
    EXPECT_NEAR(readingOn(brass), 24, 0.3);
}

TEST_F(ConductivityWizard, ACopyAlikeInEverySettingIsNotCalibratedByTheOriginal)
{
    const QString app = technique.Application();
    const auto storedPoints = [&](const QString& name) {
        // Reads the points from storage into a data set of its own, so what the live data holds
        // does not count.
        ECData stored;
        stored.init(*FileHandler::LoadTechnique(files.GetApplicationFolder(app, false), app, name, false), probe);
        files.LoadSetup(stored);
        return stored.conductivity().points().cond_cal_pts.size();
    };
    store("Alloy Sorting");
    // The two techniques differ in name alone, so matching them by their settings would mix them
    // up.
    store("Alloy Sorting, Copy");
    selectTechnique(app, "Alloy Sorting");
    calibrate();
    EXPECT_NEAR(readingOn(copper), 100, 0.5);
    controller.HaltAcquisition();

    selectTechnique(app, "Alloy Sorting, Copy");
    EXPECT_FALSE(data.conductivityCalibrated());
    press(LeftHold);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_TRUE(state.CalibratingConductivity());
    EXPECT_EQ(state.WizardStep(), 0);
    press("Cancel");
    // A null and two seconds of running give a wrongly adopted calibration the chance to be saved
    // under the copy's name.
    emit state.displayNullAction();
    runFor(2s);
    EXPECT_EQ(storedPoints("Alloy Sorting, Copy"), 0);
    EXPECT_EQ(storedPoints("Alloy Sorting"), 2);

    selectTechnique(app, "Alloy Sorting");
    EXPECT_NEAR(readingOn(copper), 100, 0.5);
}

TEST_F(ConductivityWizard, ACalibratedTechniqueSavedUnderANewNameWithItsSetupKeepsItsCalibration)
{
    const QString app = technique.Application();
    store("Alloy Sorting");
    selectTechnique(app, "Alloy Sorting");
    calibrate();
    controller.HaltAcquisition();
    // Lets the set-up reach storage before its folder is copied.
    runFor(2s);
    // As the technique view saves it: the set-up, and the balance that the points were taken with, go along.
    technique.setName("Alloy Sorting 2");
    ASSERT_TRUE(controller.SaveTechnique());
    files.CopySetupDir(app, "Alloy Sorting", "Alloy Sorting 2");
    controller.StartAcquisition();
    // Had the calibration been lost, the wizard would have opened here instead of a run.
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_NEAR(readingOn(copper), 100, 0.5);
}

TEST_F(ConductivityWizard, ASetupsPointsAreReadOnlyOnTheCouponsAndShimsThatTheyWereTakenOn)
{
    const QString app = technique.Application();
    const QString name = "Alloy Sorting";
    TarvoTechnique original;
    original.assign(technique, true);
    original.setName(name);
    store("Elsewhere");
    // The technique stored under the name becomes another, as an import from a drive or an upload from a PC leaves
    // it, while the operator works elsewhere; then it is chosen.
    const auto replacedBy = [&](std::function<void(TarvoTechnique&)> change) {
        // The change is captured by value because the returned lambda runs long after this call
        // has ended.
        return [&, change] {
            selectTechnique(app, "Elsewhere");
            TarvoTechnique other;
            other.assign(original, true);
            change(other);
            ASSERT_TRUE(files.SaveTechnique(other, app, name, false, false));
            selectTechnique(app, name);
        };
    };
    const auto titaniumAt50MSm = [](TarvoTechnique& t) {
        // 2.0 microohm centimetres is 100 / 2.0 = 50 MS/m. That falls between brass and copper, so
        // the list has to be sorted again.
        t.SetConductivityRef(0, {"Titanium", 2.0});
        t.SortConductivityRefs();
    };
    // The buffer length has no bearing on the points, so this technique differs while its coupons
    // and shims stay alike.
    const auto unchanged = [](TarvoTechnique& t) { t.setBufferSeconds(t.BufferSeconds() + 1); };
    // The first step runs before the calibration and may be empty; the second runs after it has
    // been saved. The flag tells whether the points must still be in use then.
    const struct {
        const char* what;
        std::function<void()> before, after;
        bool kept;
    } routes[] = {
        {"a coupon of another value", {}, replacedBy(titaniumAt50MSm), false},
        {"a coupon of another material",
         {},
         replacedBy([](auto& t) {
             // Same resistivity under another name: the material alone is enough to drop the
             // points.
             t.SetConductivityRef(0, {"Zirconium", 48.6});
         }),
         false},
        {"a shim of another thickness", {}, replacedBy([](auto& t) { t.setLiftoffRefs({20}); }), false},
        {"the same coupons and shims", {}, replacedBy(unchanged), true},
        {"a set-up saved before a copy of its technique was kept beside it",
         {},
         [&] {
             selectTechnique(app, "Elsewhere");
             std::filesystem::remove(*files.FindSetupDir(app, name) / (name + ".xml").toStdString());
             replacedBy(unchanged)();
         },
         true},
        // The live technique holds it more finely than its file and the copy beside its set-up.
        {"a shim of the same thickness as stored", [&] { technique.setLiftoffRefs({10.00004}); },
         [&] { controller.StartAcquisition(); }, true},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        // Puts back the original coupons and shims, which the route before may have replaced in
        // storage.
        ASSERT_TRUE(files.SaveTechnique(original, app, name, false, false));
        selectTechnique(app, name);
        if (route.before)
            route.before();
        // Over what the route before left.
        controller.calibrateConductivityOrLiftoffCurves();
        goToFirstCoupon();
        takeAll({titanium, brass, copper});
        press("Done");
        controller.HaltAcquisition();
        // Gives the save time to finish, since the routes select other techniques and load this
        // one again.
        runFor(2s);
        route.after();
        EXPECT_EQ(data.conductivityCalibrated(), route.kept);
        if (route.kept) {
            EXPECT_NEAR(readingOn(copper), 100, 0.5);
        } else {
            // The liftoff points must go together with the conductivity points.
            EXPECT_THAT(data.conductivity().coating().nc_liftoff_cal_pts, testing::IsEmpty());
            controller.StartAcquisition();
            EXPECT_FALSE(state.IsAcquiring());
            EXPECT_TRUE(state.CalibratingConductivity());
            EXPECT_EQ(state.WizardStep(), 0);
            // Cancel is pressed only if the wizard did open, so that a failed check above does not
            // press a key that is not there.
            if (state.CalibratingConductivity())
                press("Cancel");
        }
        controller.HaltAcquisition();
    }
}

TEST_F(ConductivityWizard, NoCalibrationOutlivesTheSetupAndBalanceOfItsTechnique)
{
    const QString app = technique.Application();
    const std::function<void()> removals[] = {
        [&] { controller.ClearOutAndInstallDefaultTechniques(); },
        [&] { EXPECT_TRUE(controller.DeleteTechnique(app, "Alloy Sorting")); },
    };
    for (const auto& remove : removals) {
        // Stored again for each removal, because the one before has taken the technique away.
        store("Alloy Sorting");
        selectTechnique(app, "Alloy Sorting");
        calibrate();
        controller.HaltAcquisition();
        remove();
        // The live technique still bears the old name, so the name alone must not bring the points
        // back.
        EXPECT_EQ(technique.Name(), "Alloy Sorting");
        EXPECT_FALSE(data.conductivityCalibrated());
    }
}

TEST_F(ConductivityWizard, AnotherPanelAsksFirstOnceSomethingHasBeenMeasured)
{
    const SignalCount questions(state, &AppState::mainPageAskQuestion);
    press(LeftHold);
    // Moves from one reference page to the next. Nothing has been measured yet, so the panel
    // changes without a question.
    press("Next");
    state.setActivePanel(PanelFunction::Display);
    EXPECT_EQ(state.ActivePanel(), PanelFunction::Display);

    press(LeftHold);
    goToFirstCoupon();
    // Answer 1 keeps the wizard open, which the second pass shows by asking again. Answer 0 gives
    // it up and lets the panel change.
    for (const int answer : {1, 0}) {
        state.setActivePanel(PanelFunction::Display);
        EXPECT_TRUE(state.LiveWizarding());
        state.questionDone(answer);
    }
    // Both questions come from the loop, which also confirms that the first, unmeasured exit asked
    // none.
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(state.ActivePanel(), PanelFunction::Display);
    EXPECT_FALSE(state.IsAcquiring());
}

} // namespace
