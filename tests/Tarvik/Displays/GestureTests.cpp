/*
 * Sends drags, taps and wheel turns to the display widgets and checks what they change in the
 * alarms, origin, rotation, cursors, measurement box and zoom. A test first fills the displays
 * with recorded or live data and lays them out, since positions mean nothing before that. The
 * gestures then go to the widget as mouse events, and the result is read back through
 * `controller`, `data`, `options` or the map itself. Which panel is active in `state` decides what
 * a gesture grabs, so it is set before the drag. The wheel cases are a table run by one
 * parameterised test.
 */
#include "Tarvik/Displays/Maps/Waterfall.h"
#include "Tarvik/Displays/Plane/Lissajous.h"
#include "support/Displays/TestDisplays.h"

namespace {

struct Gestures : testing::Test, TestDisplays {
    // The layout comes last, once there is something to show, so that the sizes and mappings read
    // by the tests are final.
    void review(ProbeType probe)
    {
        setUp({probe, DriveMode::Reflection});
        reviewLargestFlaw();
        layOut();
    }

    void adjustAlarm(const AlarmSetting& alarm)
    {
        review(ProbeType::Pencil);
        // With no offset the alarm's figures are also divisions from the origin, which dragOnPlane
        // expects.
        controller.SetOriginOffset(0, 0, 0);
        controller.SetAlarmStuff(0, alarm);
        state.setActivePanel(PanelFunction::Alarms);
        layOut();
        ASSERT_TRUE(state.AdjustingAlarms());
    }

    /// In divisions from the origin.
    void dragOnPlane(QPointF from, QPointF to)
    {
        // Both ends are worked out from one mapping taken before the drag, since the drag may
        // itself move the origin.
        const PlaneMapping mapping = plane.mapping();
        const QPointF start = mapping.pixelOfDivisions(from.x(), from.y());
        drag(plane, start.toPoint(), start.toPoint() + (mapping.pixelOfDivisions(to.x(), to.y()) - start).toPoint());
        runFrame();
    }

    /// The right button stands in for two fingers.
    void dragTwoFingers(QWidget& view, QPointF from, QPointF to)
    {
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        };
        // As in Qt's own events, `button` names what changed and `held` what is down afterwards: a
        // move changes none, and a release leaves none held.
        send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }

    AlarmArea alarmArea() { return data.alarms().Alarm(0).area; }

    // Allowance for fingers landing on whole pixels. Values that must not change are compared
    // without it.
    static constexpr double pixel = 0.025; // divisions
    static constexpr AlarmSetting box{{.x1 = -2, .x2 = 2, .y1 = 1, .y2 = 3}, ChannelSettings::AlarmInside};
    // The bases are built before the members, so `area` is ready here. The cast is unchecked and
    // holds as long as Liss1 is a Lissajous.
    Lissajous& plane = static_cast<Lissajous&>(area.view(View::Liss1));
};

TEST_F(Gestures, DraggingTheRightEdgeOfABoxAlarmChangesOnlyX2)
{
    adjustAlarm(box);
    // The right edge is at x = 2 and spans y from 1 to 3, so (2, 2) takes hold of its middle,
    // clear of the corners.
    dragOnPlane({2, 2}, {3, 2});
    EXPECT_NEAR(alarmArea().x2, 3, pixel);
    EXPECT_FLOAT_EQ(alarmArea().x1, -2);
    EXPECT_FLOAT_EQ(alarmArea().y1, 1);
    EXPECT_FLOAT_EQ(alarmArea().y2, 3);
    keepPicture(area, "other-box-dark");
}

TEST_F(Gestures, ANearMissMovesNothingAndAWideOneMovesTheOrigin)
{
    adjustAlarm(box);
    // Half a division off the edge is too far to take hold of it and too near to count as open
    // ground, so neither the box nor the origin moves.
    dragOnPlane({2.5, 2}, {3.5, 2});
    EXPECT_FLOAT_EQ(alarmArea().x2, 2);
    EXPECT_EQ(data.geometry().getOriginOffsetX(0), 0);
    // One division to the right of the box and three below it: the origin takes the whole drag of
    // (1, -1).
    dragOnPlane({3, -2}, {4, -3});
    EXPECT_NEAR(data.geometry().getOriginOffsetX(0), 1, pixel);
    EXPECT_NEAR(data.geometry().getOriginOffsetY(0), -1, pixel);
}

TEST_F(Gestures, APieTurnsWithTheFingerAndStretchesAtItsRim)
{
    adjustAlarm(
        {{.t1 = 60, .t2 = 120, .mag1 = 1, .mag2 = 3}, ChannelSettings::AlarmInside, ChannelSettings::AlarmSector});
    // Taken at 90, the middle of 60 to 120, and brought to 180 on this scale, so both angles grow
    // by 90.
    dragOnPlane({0, 2}, {2, 0});
    EXPECT_NEAR(alarmArea().t1, 150, 1);
    EXPECT_NEAR(alarmArea().t2, 210, 1);
    // After the turn the pie spans 150 to 210, so (3, 0) lies on its outer rim. Only `mag2`
    // follows, from 3 to 4.
    dragOnPlane({3, 0}, {4, 0});
    EXPECT_NEAR(alarmArea().mag1, 1, 2 * pixel);
    EXPECT_NEAR(alarmArea().mag2, 4, 2 * pixel);
    keepPicture(area, "other-pie-dark");
}

TEST_F(Gestures, TwoFingersTurnAndScaleTheSignalOnlyWhileThatIsAdjusted)
{
    review(ProbeType::Pencil);
    controller.SetRotation(0, 100);
    const float volts = controller.GetVerticalVoltsPerDiv(0);
    const QPointF origin = plane.mapping().origin;
    // From 100 pixels above the origin to 100 pixels right of it, which is 90 degrees clockwise on
    // the screen.
    const auto quarterTurn = [&] { dragTwoFingers(plane, origin + QPointF(0, -100), origin + QPointF(100, 0)); };
    // With no adjustment chosen the turn must be ignored; the same turn later takes 100 to 190.
    quarterTurn();
    EXPECT_NEAR(controller.GetRotation(0), 100, 0.01);

    state.setActivePanel(PanelFunction::Calibration);
    state.adjustRotationAction();
    quarterTurn();
    EXPECT_NEAR(controller.GetRotation(0), 190, 0.01);

    state.doneCalibrationAction();
    state.adjustScaleAction();
    // Up by half the height doubles the signal, so the volts per division halve.
    dragTwoFingers(plane, origin, origin - QPointF(0, plane.height() / 2.0));
    EXPECT_NEAR(controller.GetVerticalVoltsPerDiv(0), volts / 2, volts / 50);
}

TEST_F(Gestures, TheStripChartsCursorGoesToATapAndFollowsADrag)
{
    review(ProbeType::Pencil);
    QWidget& strip = area.view(View::Strip1);
    const double slices = data.AvailableSlices();
    // The offset falls as x grows. The numbers fit a chart 480 pixels wide: the tap gives 1 -
    // 120/480 = 0.75. The drag counts by its length and not by where it starts, so its 240 pixels
    // take off 0.5 and leave 0.25.
    tapAt(strip, {120, 40});
    runFor(1s);
    EXPECT_NEAR(data.cursor().GetAxialCursorEndOffset() / slices, 0.75, 0.01);
    drag(strip, {200, 40}, {440, 40});
    runFor(1s);
    EXPECT_NEAR(data.cursor().GetAxialCursorEndOffset() / slices, 0.25, 0.01);
    // With no time run between them the two taps make a double tap, which zooms.
    tapAt(strip, {20, 40});
    tapAt(strip, {20, 40});
    EXPECT_TRUE(options.Zoomed());
}

TEST_F(Gestures, OneFingerTurnsTheCscanAndTwoPanIt)
{
    review(ProbeType::SurfaceArray);
    QWidget& cscan = area.view(View::Cscan1);
    // A copy of the C-scan's part of the options, so it keeps the angles from before the drag.
    const CscanView before = options;
    drag(cscan, {100, 100}, {130, 110});
    EXPECT_GT(options.cscan_x_rot, before.cscan_x_rot);
    EXPECT_LT(options.cscan_y_rot, before.cscan_y_rot);
    dragTwoFingers(cscan, {200, 100}, {240, 100});
    EXPECT_GT(options.cscan_x_trans, 0);
    // The two-finger drag keeps its spread, so it moves the picture without zooming it.
    EXPECT_NEAR(options.cscan_zoom, 1, 0.01);
}

TEST_F(Gestures, TheWaterfallMovesTheCursorTheMeasurementBoxAndTheMasks)
{
    review(ProbeType::SurfaceArray);
    QWidget& map = area.view(View::Waterfall1);
    tapAt(map, map.rect().center());
    EXPECT_NEAR(data.cursor().AxialCursorEndScanOffset(), data.AvailableScans() / 2, 3);
    EXPECT_NEAR(data.cursor().TransCursorPctOffset(), 0.5, 0.02);

    state.setActivePanel(PanelFunction::ProbeInfo);
    layOut();
    // From the bottom edge up to three quarters of the height, which masks the lowest quarter of
    // the coils.
    drag(map, {100, map.height() - 2}, {100, map.height() * 3 / 4});
    EXPECT_NEAR(data.cursor().PreTransArrayHideyPct(), 0.25, 0.04);

    state.setActivePanel(PanelFunction::Tools);
    state.toggleMeasurementsAction();
    data.measurer().setAxialMeasScans(100);
    layOut();
    const int before = data.measurer().AxialMeasEndOffset();
    // Starts inside the box, off its centre line, and moves it whole. The 120 pixels to the left
    // make a quarter of the scans, as on a map 480 pixels wide.
    drag(map, map.rect().center() - QPoint(0, 20), map.rect().center() - QPoint(120, 20));
    EXPECT_NEAR(data.measurer().AxialMeasEndOffset() - before, data.AvailableScans() / 4, 3);
}

TEST_F(Gestures, TheMeasurementBoxOfATallWaterfallFollowsTheFingerAlongAndAcrossItsScans)
{
    review(ProbeType::RotatingScanner);
    state.setActivePanel(PanelFunction::Tools);
    state.toggleMeasurementsAction();
    // A quarter of the scans by 0.4 of the width leaves the box room to grow both ways.
    data.measurer().setAxialMeasScans(data.AvailableScans() / 4);
    data.measurer().setTransMeasPctHt(0.4);
    showMode(ReviewDisplayMode::SWEEP);
    ASSERT_EQ(state.reviewDisplayMode(), ReviewDisplayMode::SWEEP);
    Waterfall& map = inFront<Waterfall>(area.view(View::Waterfall1));
    ASSERT_GT(map.height(), map.width());
    // The first and last scan lie on the first and last pixel row, so both counts are of the gaps
    // between them.
    const double pixelsPerScan = (map.height() - 1.0) / (data.AvailableScans() - 1);

    const auto dragEdge = [&](QPoint from, QPoint by, QSizeF grown) {
        const QRectF before = map.measurementBox();
        drag(map, from, from + by);
        runFrame();
        const QRectF after = map.measurementBox();
        EXPECT_NEAR(after.width() - before.width(), grown.width(), 2);
        // The box is a whole number of scans long, so its height can be off by one scan's pixels,
        // plus one for rounding.
        EXPECT_NEAR(after.height() - before.height(), grown.height(), pixelsPerScan + 1);
    };
    // Scans run up a tall map: its top edge lengthens the box, and a side widens it across the coils.
    const QRect box = map.measurementBox().toRect();
    dragEdge({box.center().x(), box.top()}, {0, -30}, {0, 30});
    // Read again, because the first drag has lengthened the box and moved the middle of its side.
    const QRect longer = map.measurementBox().toRect();
    dragEdge({longer.right(), longer.center().y()}, {20, 0}, {20, 0});
}

/// A display that the wheel scales, and what it scales there.
struct WheelScaled {
    const char* name;
    ProbeType probe;
    View view;
    bool acquiring;
    std::function<double(TestDisplays&)> scaled;
    // Does nothing by default, so a row needs it only where a panel must be opened first.
    std::function<void(TestDisplays&)> prepare = [](TestDisplays&) {};
};

void PrintTo(const WheelScaled& scaled, std::ostream* out)
{
    *out << scaled.name;
}

struct WheelScaling : Gestures, testing::WithParamInterface<WheelScaled> {};

TEST_P(WheelScaling, NotchesTooSmallToChangeAnythingAddUpSoThatTheWheelWidensTheLeastWindow)
{
    const WheelScaled& the = GetParam();
    setUp({the.probe, DriveMode::Reflection});
    if (the.acquiring)
        scanSpecimen();
    else
        reviewLargestFlaw();
    // Before the layout, as opening a panel may change the size of the view that the wheel is
    // turned over.
    the.prepare(*this);
    layOut();
    QWidget& view = area.view(the.view);
    const auto turn = [&](double notches, int times) {
        for (int turned = 0; turned < times; ++turned)
            turnWheelAt(view, view.rect().center(), notches);
    };
    // Far past the least, which owes nothing to the way back.
    turn(-1, 80);
    // Turns that could not shrink the window any further must not be saved up, or the first
    // notches back would be spent on paying them off.
    const double least = the.scaled(*this);
    // One notch may be too little to change a window kept in whole slices. Three must show, and
    // ten in all must at least triple it.
    turn(1, 3);
    EXPECT_GT(the.scaled(*this), least);
    turn(1, 7);
    EXPECT_GE(the.scaled(*this), 3 * least);

    // A finer wheel turns by eighths of a notch.
    turn(-1, 80);
    ASSERT_EQ(the.scaled(*this), least);
    // 80 eighths are 10 notches, the same as the 3 and 7 above, so the same bound holds.
    turn(1.0 / 8, 80);
    EXPECT_GE(the.scaled(*this), 3 * least);
}

// Turned into a double so that counts, zooms, lengths and times can share one signature.
const auto lissSlices = [](TestDisplays& test) { return double(test.data.cursor().LissSlices()); };

const auto measuredScans = [](TestDisplays& test) { return double(test.data.measurer().AxialMeasScans()); };

// Toggles the measurements, so it has to run once for each test that starts with them off.
const auto measuring = [](TestDisplays& test) {
    test.state.setActivePanel(PanelFunction::Tools);
    test.state.toggleMeasurementsAction();
};

// With measurements on, the wheel over the strip chart or the ruler scales the measurement box,
// but over the array waterfall it still scales the window of slices.
INSTANTIATE_TEST_SUITE_P(
    , WheelScaling,
    testing::Values(
        WheelScaled{"ArrayWaterfallInReview", ProbeType::SurfaceArray, View::Waterfall1, false, lissSlices},
        WheelScaled{"StripChartInReview", ProbeType::Pencil, View::Strip1, false, lissSlices},
        WheelScaled{"MeasurementBoxOnTheStripChart", ProbeType::Pencil, View::Strip1, false, measuredScans, measuring},
        WheelScaled{"ArrayWaterfallWhileMeasuring", ProbeType::SurfaceArray, View::Waterfall1, false, lissSlices,
                    measuring},
        WheelScaled{"RulerWhileMeasuring", ProbeType::SurfaceArray, View::Ruler, false, measuredScans, measuring},
        WheelScaled{"CscanInReview", ProbeType::SurfaceArray, View::Cscan1, false,
                    [](TestDisplays& test) { return double(test.options.cscan_zoom); }},
        // While acquiring the window is kept as a time or a distance, which can be shorter than the 3 slices shown.
        WheelScaled{"ArrayWaterfallWhileAcquiring", ProbeType::SurfaceArray, View::Waterfall1, true,
                    [](TestDisplays& test) { return double(test.options.AcqCscanCm()); }},
        WheelScaled{"StripChartWhileAcquiring", ProbeType::Pencil, View::Strip1, true,
                    [](TestDisplays& test) { return double(test.options.AcqLissPersistSec()); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
