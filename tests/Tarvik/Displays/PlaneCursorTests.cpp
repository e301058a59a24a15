#include "Base/Rounding.h"
#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Displays/Plane/Lissajous.h"
#include "Utilities/Text/EnumNames.h"
#include "support/Displays/TestDisplays.h"

namespace {

struct PlaneCursor : testing::Test, TestDisplays, testing::WithParamInterface<InspectionKind> {
    /// Calls `visit` with every plane of every mode that the operator can step to now, and with a weld array also
    /// with those of its cross coils.
    void forEachPlane(const std::function<void(Lissajous&)>& visit)
    {
        visitPlanes(visit);
        if (GetParam().assembly != ArrayAssembly::OrvilWeld)
            return;
        const int head = state.HeadChan();
        for (int step = 0; step < data.NumChans() && data.DataWidth(state.HeadChan()) != 2; ++step)
            controller.IncrementChannel();
        // The simulated pair see alike; turned apart, each plane of the pair shows a point of its own. The cursor goes
        // to their flaw, and across to the other coil of the pair than the flaw's.
        for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan) {
            if (data.DataWidth(chan) == 2)
                data.channel(chan).coils().rotateBy(std::array{0.0f, 90.0f}, -1);
        }
        data.RevalidatePreparedData();
        const PreparedWindow pair = data.prepared(state.HeadChan());
        int flaw = 0;
        for (int entry = 1; entry < pair.length * 2; ++entry)
            flaw = std::abs(pair.entry(pair.index(0, entry)).v) > std::abs(pair.entry(pair.index(0, flaw)).v) ? entry
                                                                                                              : flaw;
        data.cursor().SetAxialCursorEndOffset(pair.length - 1 - flaw / 2);
        data.cursor().setTransCursorPctOffset(flaw % 2 == 0 ? 1 : 0);
        visitPlanes(visit);
        while (state.HeadChan() != head)
            controller.IncrementChannel();
    }

    void visitPlanes(const std::function<void(Lissajous&)>& visit)
    {
        forEachMode([&](const QString& mode) {
            for (const View view : {View::Liss1, View::Liss2, View::Liss3}) {
                auto& plane = static_cast<Lissajous&>(area.view(view));
                SCOPED_TRACE(mode.toStdString() + ", plane " + std::to_string(int(view) - int(View::Liss1) + 1));
                if (plane.isVisible())
                    visit(plane);
            }
        });
    }

    /// The point of the plane's channel at the cursor: on the coil under the transverse cursor, rounded halves to
    /// even, and a weld array's first cross coil on the first plane and its second on the others.
    PlanePoint pointAtCursor(const Lissajous& plane)
    {
        const int chan = plane.Channel();
        const PreparedWindow samples = data.prepared(chan);
        int coil = Base::roundTo((samples.width - 1) * data.cursor().TransCursorPctOffset());
        if (isOneOf(data.ChanType(chan), ChanType::KellAxial, ChanType::KellTrans, ChanType::KellMerge))
            coil = &plane == &area.view(View::Liss1) ? 0 : 1;
        return samples.at(samples.length - 1 - data.cursor().GetAxialCursorEndOffset(state.IsAcquiring()), coil);
    }

    static QPointF inside(const QWidget& plane, QPointF pixel)
    {
        return {std::clamp(pixel.x(), 0.0, plane.width() - 1.0), std::clamp(pixel.y(), 0.0, plane.height() - 1.0)};
    }

    /// A plane that shows whole revolutions has no ring, and centres the quietest point of the revolution.
    static bool showsRevolutions(const Lissajous& plane) { return !plane.cursorPoint(); }
};

TEST_P(PlaneCursor, TheRingAndTheAlarmMarkTheSliceAtTheCursorInReviewAndTheNewestLive)
{
    setUp(GetParam());
    const auto expectMarked = [&](Lissajous& plane) {
        if (showsRevolutions(plane)) {
            EXPECT_TRUE(data.isRotating());
            return;
        }
        const PlanePoint point = pointAtCursor(plane);
        const QPointF wanted = inside(plane, plane.mapping().pixel(point));
        EXPECT_NEAR(plane.cursorPoint()->x(), wanted.x(), 0.5);
        EXPECT_NEAR(plane.cursorPoint()->y(), wanted.y(), 0.5);
        const bool alarming = data.alarms().isAlarming(plane.Channel(), point.h, point.v);
        EXPECT_EQ(plane.alarmOutline().color() == toColor(plane.colors().AlarmColor), alarming);
    };
    forEachPlane(expectMarked);

    controller.StartAcquisition();
    runFor(1s);
    forEachPlane(expectMarked);
}

TEST_P(PlaneCursor, ADoubleTapBringsThePointAtTheCursorToTheMiddleOfThePlane)
{
    setUp(GetParam());
    forEachPlane([&](Lissajous& plane) {
        if (showsRevolutions(plane))
            return;
        controller.SetOriginOffset(plane.Channel(), 3, -2);
        tapAt(plane, {plane.width() / 2, plane.height() - 30});
        tapAt(plane, {plane.width() / 2, plane.height() - 30});
        runFor(2 * frameTime);
        // The origin is kept in half divisions.
        const double tolerance = plane.mapping().scale / 40 + 0.5;
        const QPointF at = plane.mapping().pixel(pointAtCursor(plane));
        EXPECT_NEAR(at.x(), (plane.width() - 1) / 2.0, tolerance);
        EXPECT_NEAR(at.y(), (plane.height() - 1) / 2.0, tolerance);
    });
    keepPicture(area, "centred-" + CoreStringers::DispModeDirString(technique));
}

struct PlaneReadout : testing::Test, TestDisplays {};

TEST_F(PlaneReadout, TheCursorReadingIsOfThePointAtTheCursorWhereverTheWindowLies)
{
    setUp({ProbeType::Pencil, DriveMode::Reflection});
    options.setMeasType(MeasurementType::CursorInfo);
    options.setMeasMode(MeasurementMode::ScaledVolts);
    options.setCalMeasDisplayMode(CalMeasDisplayMode::Always);
    const auto expectReadAtCursor = [&](const char* where) {
        SCOPED_TRACE(where);
        const PreparedWindow samples = data.prepared(0);
        const PlanePoint point =
            samples.at(samples.length - 1 - data.cursor().GetAxialCursorEndOffset(state.IsAcquiring()));
        // Ten volts to the screen in scaled volts, from the null.
        EXPECT_NEAR(controller.lissvolts, 10 * std::hypot(point.h, point.v), 1e-4);
        EXPECT_THAT(static_cast<Lissajous&>(area.view(View::Liss1)).statusText().toStdString(),
                    testing::HasSubstr("Cursor:"));
    };
    layOut();
    expectReadAtCursor("on the flaw");
    data.cursor().SetAxialCursorEndOffset(0);
    layOut();
    expectReadAtCursor("at the newest slice, where the window cannot be centred");
    controller.StartAcquisition();
    runFor(1s);
    expectReadAtCursor("live");
}

/// Every kind, and a scanner's merge of reflection and absolute.
std::vector<InspectionKind> kindsWithPlanes()
{
    std::vector<InspectionKind> kinds = InspectionKind::all();
    kinds.push_back({ProbeType::RotatingScanner, DriveMode::ReflectionPlusAbsolute, 1, true});
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(EveryProbe, PlaneCursor, testing::ValuesIn(kindsWithPlanes()),
                         [](const testing::TestParamInfo<InspectionKind>& info) {
                             const InspectionKind& kind = info.param;
                             return (Utilities::enumName(kind.probe) + Utilities::enumName(kind.mode) +
                                     QString::number(kind.frequencies) + (kind.merged ? "Merged" : ""))
                                 .toStdString();
                         });

} // namespace
