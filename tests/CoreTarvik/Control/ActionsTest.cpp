/*
 * Plays an operator at the instrument: panels are opened, soft keys and arrows pressed or held,
 * and the resulting values are read back from the controller, technique, options and data. The
 * fixture takes its instrument and key helpers from TestInstrument, and its own open() chains a
 * panel with the keys that lead to an adjustment. Tests on live or recorded signals must record or
 * start a run first, and array tests must switch to the array probe before that. The expected
 * numbers state the step size, the direction and the limit of each key.
 */
#include "support/Instrument/TestInstrument.h"

using enum ButtonType;

namespace {

struct Actions : testing::Test, TestInstrument {
    void open(PanelFunction panel, const QStringList& keys)
    {
        state.setActivePanel(panel);
        for (const QString& key : keys)
            press(key);
    }

    void recordArray()
    {
        technique.setApplication("Surface Array");
        technique.setProbe(ProbeType::SurfaceArray);
        controller.SelectTechnique(technique);
        record(1s);
    }

    AlarmArea alarmArea() const { return data.alarms().Alarm(0).area; }

    // Long enough for the press itself and one repeat: holding Up this long moves an alarm box by
    // 0.1 + 0.5 = 0.6. Another 20 ms brings a second repeat, as the rotation test shows.
    static constexpr auto firstRepeat = 420ms;
    // One coil as a fraction of the array's width, which runs from 0 to 1 in 31 steps.
    static constexpr double oneCoil = 1.0 / 31;
};

TEST_F(Actions, AGainKeyIsATenthOfADecibelOnOneAxisOrBoth)
{
    technique.setLockAspectRatio(false);
    controller.SelectTechnique(technique);
    const float start = controller.GetVerticalVoltsPerDiv(0);
    // Fewer volts per division mean more gain, so the ratio is start over present: halving the
    // volts gives about +6 dB. The vertical start serves both axes.
    const auto gained = [&](float volts) { return 20 * std::log10(start / volts); };

    open(PanelFunction::Calibration, {"Adjust Scale"});
    press(Right);
    press(Select);
    EXPECT_EQ(state.ScalingModeString(), "Independent");
    // Right raised both axes by 0.1 dB. Once Select has made them independent, two Ups add 0.2 to
    // the vertical axis alone, which gives 0.1 and 0.3.
    press(Up, 2);
    EXPECT_NEAR(gained(controller.GetHorizontalVoltsPerDiv(0)), 0.1, 1e-4);
    EXPECT_NEAR(gained(controller.GetVerticalVoltsPerDiv(0)), 0.3, 1e-4);
}

TEST_F(Actions, AHeldRotationKeyLandsOnWholeSteps)
{
    options.setAngleMode(AngleModes::ASME_Fine);
    open(PanelFunction::Calibration, {"Adjust Rotation"});
    hold(Up, firstRepeat + 20ms);
    // The press turns by 0.1, the first repeat by 0.9 to reach a whole degree, and the second by a
    // full degree.
    EXPECT_NEAR(controller.GetRotation(0), 0.1 + 0.9 + 1, 1e-3);

    options.setAngleMode(AngleModes::ASME);
    press(Left);
    // In this mode a press is worth 10 degrees: 2 - 10 = -8, which wraps to 352.
    EXPECT_NEAR(controller.GetRotation(0), 352, 1e-3);
}

TEST_F(Actions, AnAlarmBoxMovesFinelyOnAPressAndKeepsItsSmallestSize)
{
    const AlarmArea start = alarmArea();
    open(PanelFunction::Alarms, {"Off", "Adjust Position"});
    EXPECT_EQ(technique.GetChan(0)->AlarmState(), ChannelSettings::AlarmInside);
    press(Left);
    hold(Up, firstRepeat);
    EXPECT_FLOAT_EQ(alarmArea().x2, start.x2 - 0.1f);
    EXPECT_FLOAT_EQ(alarmArea().y1, start.y1 + 0.6f);

    press("Adjust Size");
    hold(Left, 2s);
    EXPECT_FLOAT_EQ(alarmArea().x1, start.x1 - 0.1f);
    // The left edge stays where the position keys put it, and the right edge stops 0.5 from it
    // however long the key is held.
    EXPECT_FLOAT_EQ(alarmArea().x2, alarmArea().x1 + 0.5f);
}

TEST_F(Actions, AnAlarmSectorTurnsAndWidensUpToAFullCircle)
{
    open(PanelFunction::Alarms, {"Off"});
    press(Select, 2);
    open(PanelFunction::Alarms, {"Polar-Inside", "Adjust Position"});
    EXPECT_EQ(state.Keys().text(Btn3), "Polar-Outside");
    hold(Left, firstRepeat + 60ms);
    EXPECT_FLOAT_EQ(alarmArea().t1, 355);
    // The sector crosses zero: from 355 through 0 to 55 it spans 60 degrees.
    EXPECT_FLOAT_EQ(alarmArea().t2, 55);

    press("Adjust Size");
    hold(Right, 3s);
    // Widening stops when the end meets the start at 355, a full circle.
    EXPECT_FLOAT_EQ(alarmArea().t2, 355);
    hold(Left, 3s);
    // Narrowing stops at one degree, from 355 to 356.
    EXPECT_FLOAT_EQ(alarmArea().t2, 356);
}

TEST_F(Actions, OnASingleTraceTheCursorFollowsThePlotAndUpWidensTheWindow)
{
    record(2s);
    open(PanelFunction::Display, {"Adjust Cursor"});
    press(Left, 5);
    EXPECT_EQ(data.cursor().GetAxialCursorEndOffset(), 5);
    options.setPlotLeftToRight(true);
    press(Left, 9);
    // With the plot direction turned, Left counts down: 5 - 9 would be -4, so the offset stops at
    // 0.
    EXPECT_EQ(data.cursor().GetAxialCursorEndOffset(), 0);
    press(Up);
    EXPECT_EQ(data.cursor().LissSlices(), 122);
}

TEST_F(Actions, TheMeasurementBoxOpensOnTheCursorAndTakesItAlong)
{
    record(2s);
    data.cursor().SetAxialCursorEndOffset(150);
    open(PanelFunction::Tools, {"Measurements", "Adjust Position"});
    press(Left, 2);
    press(Up);
    press("Adjust Size");
    press(Down);
    EXPECT_EQ(data.measurer().AxialMeasScans(), 120);
    press("Done");
    EXPECT_EQ(data.cursor().GetAxialCursorEndOffset(), 151);
}

TEST_F(Actions, OnAnArrayTheKeysMoveByOneCoilInThePlottedDirection)
{
    recordArray();
    open(PanelFunction::ProbeInfo, {"Adjust Cursor"});
    press(Up);
    EXPECT_DOUBLE_EQ(data.cursor().TransCursorPctOffset(), 0.5 + oneCoil);
    press("Adjust Coil Mask");
    press(Down);
    press(Right, 2);
    // Down trims one coil from the far end of the array, while each Right trims one from the near
    // end.
    EXPECT_DOUBLE_EQ(data.cursor().PostTransArrayHideyPct(), 1 - oneCoil);
    EXPECT_DOUBLE_EQ(data.cursor().PreTransArrayHideyPct(), 2 * oneCoil);

    options.setPlotCoilsReversed(true);
    press(Down);
    // With the coils plotted in reverse, Down works on the near end instead, taking its mask from
    // two coils to three. Up likewise brings the cursor back to 0.5.
    EXPECT_DOUBLE_EQ(data.cursor().PreTransArrayHideyPct(), 3 * oneCoil);
    press("Adjust Cursor");
    press(Up);
    EXPECT_DOUBLE_EQ(data.cursor().TransCursorPctOffset(), 0.5);
}

TEST_F(Actions, ThePositionKeysMoveTheOriginOrTheCscan)
{
    open(PanelFunction::Display, {"Adjust Position"});
    press(Up);
    press(Left);
    EXPECT_EQ(data.geometry().getOriginOffsetX(0), -0.5);
    EXPECT_EQ(data.geometry().getOriginOffsetY(0), 0.5);

    recordArray();
    open(PanelFunction::Display, {"Adjust Position"});
    press(Right);
    press(Select);
    press(Btn3);
    press(Up);
    // Comparing the whole base part of the options also catches a change to a field that no key
    // should touch. Right acts before Select and Up after it, so their steps of 5 land in
    // different fields.
    EXPECT_EQ(static_cast<CscanView&>(options), (CscanView{5, 0, -42 - 90, -26 + 5}));
}

TEST_F(Actions, PanelsForceADisplayModeAndGiveItBack)
{
    using enum ReviewDisplayMode;
    recordArray();
    const std::pair<PanelFunction, ReviewDisplayMode> visits[] = {
        {PanelFunction::Alarms, HORZ_WATERFALL_LISS},
        {PanelFunction::ProbeInfo, WATERFALL_PROBEINFO},
        {PanelFunction::Tools, HORZ_WATERFALL_CSCAN},
    };
    for (const auto& [panel, mode] : visits) {
        state.setActivePanel(panel);
        EXPECT_EQ(state.reviewDisplayMode(), mode);
    }
    press("Measurements");
    EXPECT_EQ(state.reviewDisplayMode(), HORZ_WATERFALL_CSCAN_LISS);
    press("Done");
    EXPECT_EQ(state.reviewDisplayMode(), HORZ_WATERFALL_CSCAN);
}

TEST_F(Actions, TheLayerChannelIsPassedOverWhereOnlySettingsMatter)
{
    technique.setProbe(ProbeType::RotatingScanner);
    technique.setLayerChannelSource(0);
    controller.SelectTechnique(technique);
    state.setActivePanel(PanelFunction::Calibration);
    // Channel 0 is the layer source, so the calibration panel starts on channel 1.
    ASSERT_EQ(state.HeadChan(), 1);
    EXPECT_EQ(state.Keys().text(Btn3), "Set Air Null");

    press(Up);
    controller.IncrementChannel(true);
    EXPECT_EQ(state.HeadChan(), 0);
    EXPECT_EQ(state.Keys().text(Btn3), "Manage Calibration");
}

TEST_F(Actions, APinchScalesTheLiveWindowWithinItsLimits)
{
    controller.StartAcquisition();
    EXPECT_TRUE(controller.ScaleLissBufferAmount(100));
    // The first pinch already reached the upper limit of 10 seconds, so a further one changes
    // nothing and reports false.
    EXPECT_FALSE(controller.ScaleLissBufferAmount(2));
    EXPECT_EQ(options.AcqLissPersistSec(), 10);
    options.setAcqLissPersistence(false);
    EXPECT_FALSE(controller.ScaleLissBufferAmount(0.5));
}

TEST_F(Actions, AnUnderlayIsSavedAndClearedByOneKey)
{
    record(1s);
    open(PanelFunction::Underlays, {"Save Underlay"});
    // Selecting the technique again shows that the underlay outlasts a reload, and below that its
    // clearing does too.
    controller.SelectTechnique(technique);
    EXPECT_EQ(data.underlayData(0).size(), 2 * 121);
    press("Clear Underlay");
    controller.SelectTechnique(technique);
    EXPECT_TRUE(data.underlayData(0).empty());
}

TEST_F(Actions, ADraggedUnderlayIsWrittenOnceTheDragIsOver)
{
    record(1s);
    open(PanelFunction::Underlays, {"Save Underlay"});
    const auto storedOffset = [&] {
        // A separate data set is filled from storage, so the live offset cannot hide a missing
        // write.
        ECData stored;
        stored.init(technique, probe);
        EXPECT_TRUE(files.LoadUnderlayData(stored));
        return QPointF(stored.UnderlayOffsetX, stored.UnderlayOffsetY);
    };
    // A test mode puts a data set of its own in place of the live one, and reads the underlay back when it ends.
    const auto throughTest = [&](void (AppState::*toggle)()) {
        // The toggle is captured by value because the returned lambda outlives this call's
        // parameter.
        return [&, toggle] {
            state.setActivePanel(PanelFunction::Tools);
            (state.*toggle)();
            EXPECT_TRUE(state.inTestMode());
            (state.*toggle)();
        };
    };
    const std::function<void()> endings[] = {
        [&] { runFor(1s); },
        [&] { controller.SelectTechnique(technique); },
        [&] {
            controller.HandleSuspension();
            controller.HandleResume();
        },
        throughTest(&AppState::toggleSweptFrequencyAction),
        throughTest(&AppState::toggleNoiseTestingAction),
        throughTest(&AppState::toggleIsoTestingAction),
    };
    // Each ending gets a longer drag, so an offset left by the one before cannot pass for a new
    // write.
    for (int drag = 1; const auto& end : endings) {
        const QPointF before = storedOffset();
        // Quarter steps are exact in binary, so the last one equals drag and exact comparison
        // holds: the first drag makes four calls, 0.25 to 1.
        for (double moved = 0.25; moved <= drag; moved += 0.25)
            controller.SetDataUnderlayOriginOffset(moved, -moved);
        EXPECT_EQ(storedOffset(), before) << drag;
        end();
        EXPECT_EQ(storedOffset(), QPointF(drag, -drag)) << drag;
        EXPECT_EQ(data.UnderlayOffsetX, drag);
        ++drag;
    }
}

} // namespace
