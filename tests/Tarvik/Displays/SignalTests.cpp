/*
 * Feeds made-up signals into the first channel and counts pixels in the views, so that a lost or
 * wrongly coloured trace shows up as a number. The fixture's hold method replaces the recorded
 * data and lays the area out; a test that wants another scale sets it afterwards, while sampling
 * rate and buffer length are chosen before. Other tests run the instrument for a measured time, or
 * show a bar or a plane on its own. The last test checks the circle analysis on computed numbers,
 * without a display.
 */
#include "Tarvik/Displays/ChannelBar.h"
#include "Tarvik/Displays/Curves/IsoAnalysis.h"
#include "Tarvik/Displays/Plane/Lissajous.h"
#include "Tarvik/Displays/Readouts/AlarmInfoDisplay.h"
#include "Tarvik/Widgets/Look/Theme.h"
#include "Utilities/Text/EnumNames.h"
#include "support/Displays/TestDisplays.h"

#include <QFontMetricsF>
#include <QtMath>

namespace {

struct Signals : testing::Test, TestDisplays {
    /// Replaces the data by a made-up signal on the first channel, where 1000 counts are ten divisions.
    void hold(int slices, const std::function<EcDataPoint(int slice, int coil)>& signal)
    {
        record(frameTime);
        data.clearData(true);
        controller.SetRotation(0, 0);
        data.channel(0).coils().setScale(0.001f, 0.001f);
        // Starts out as zeros, so the other channels hold a flat signal. The first channel leads
        // each slice, with a horizontal and a vertical value per coil: at 64 values a slice, coil
        // 3 of slice 2 goes to 134 and 135.
        std::vector<std::int16_t> block(std::size_t(slices) * data.ShortsPerSlice());
        for (int slice = 0; slice < slices; ++slice) {
            for (int coil = 0; coil < data.channel(0).NumCoils(); ++coil) {
                const EcDataPoint point = signal(slice, coil);
                block[slice * data.ShortsPerSlice() + 2 * coil] = point.h;
                block[slice * data.ShortsPerSlice() + 2 * coil + 1] = point.v;
            }
        }
        data.receiveData(block);
        layOut();
    }

    QImage picture(View view) { return area.view(view).grab().toImage(); }

    int pixelsOf(View view, const std::function<bool(QRgb)>& wanted)
    {
        const QImage image = picture(view);
        const auto* const pixels = reinterpret_cast<const QRgb*>(image.constBits());
        return int(std::count_if(pixels, pixels + image.width() * image.height(), wanted));
    }

    int tracePixels(View view)
    {
        return pixelsOf(view, [&](QRgb pixel) { return pixel == options.DataPalette.DataColorF1.argb(); });
    }

    Lissajous& plane = static_cast<Lissajous&>(area.view(View::Liss1));
};

TEST_F(Signals, ThePlaneAndTheMeasurementReadTheSameVoltsAndAngle)
{
    options.setMeasType(MeasurementType::VertMax);
    options.setCalMeasDisplayMode(CalMeasDisplayMode::Always);
    // Climbs from 0 to 300 counts in 31 slices: 0.3 at the set scale, which is 3 volts, straight
    // up.
    hold(31, [](int slice, int) { return EcDataPoint{0, std::int16_t(10 * slice)}; });
    EXPECT_THAT(plane.statusText().toStdString(), testing::HasSubstr("VMax: 3v @ 90°"));

    data.measurer().setAxialMeasScans(31);
    const Measurement* const measured = data.measurer().measure(0);
    ASSERT_TRUE(measured);
    EXPECT_NEAR(measured->VMaxVolts.value(), 3, 1e-4);
    EXPECT_NEAR(measured->VMaxAngle.value(), controller.lissangle, 1e-3);
}

TEST_F(Signals, AFlawOfOneScanStaysOnTheStripChartOfAFullBuffer)
{
    // 2,500 slices a second for 60 seconds is 150,000, the number that the signal below fills.
    technique.setSampleRate(2500);
    technique.setBufferSeconds(60);
    const auto traceWithFlaw = [&](std::int16_t height) {
        hold(150'000, [&](int slice, int) { return EcDataPoint{0, slice == 70'001 ? height : std::int16_t{}}; });
        return tracePixels(View::Strip1);
    };
    // Four divisions of 80 pixels, less the soft ends.
    EXPECT_GE(traceWithFlaw(400) - traceWithFlaw(0), 27);
}

TEST_F(Signals, AFlawOfOneScanStaysOnBothMapsOfAFullBuffer)
{
    setUp({ProbeType::SurfaceArray, DriveMode::Absolute}, [](TarvoTechnique& chosen) {
        chosen.setEncoderSampling(false);
        chosen.setSampleRate(500);
        chosen.setBufferSeconds(60);
    });
    const auto isRed = [](QRgb pixel) { return qRed(pixel) > 100 && qGreen(pixel) < 70 && qBlue(pixel) < 70; };
    const auto isBlue = [](QRgb pixel) { return qBlue(pixel) > 100 && qGreen(pixel) < 70 && qRed(pixel) < 70; };
    // Zero is the control: neither colour may appear. A positive height must give red and no blue,
    // a negative one blue and no red. The flaw covers coils 14 to 18 of one slice.
    for (const int height : {0, 500, -500}) {
        hold(30'000, [&](int slice, int coil) {
            return EcDataPoint{0, std::int16_t(slice == 14'001 && std::abs(coil - 16) < 3 ? height : 0)};
        });
        data.cursor().setReviewLissBufferSlices(30'000);
        layOut();
        // Guards the setup: with a shorter window the slices would be less crowded on the maps,
        // and the loss of a single one could go unnoticed.
        ASSERT_GT(data.cursor().LissScans(), 29'000);
        for (const View view : {View::Waterfall1, View::Cscan1}) {
            EXPECT_EQ(pixelsOf(view, isRed) > 0, height > 0) << int(view);
            EXPECT_EQ(pixelsOf(view, isBlue) > 0, height < 0) << int(view);
        }
    }
}

TEST_F(Signals, ADenseTraceIsConnectedAndSaturatesWhereItLeavesThePlane)
{
    technique.setSampleRate(2500);
    technique.setBufferSeconds(60);
    hold(20'000, [](int slice, int) {
        // Two single slices reach 4 divisions up and 9 down, past the plane's edge at 5. The
        // heights checked below hold no sample of their own, so only the lines that join the
        // samples can colour them.
        return EcDataPoint{0, std::int16_t(slice == 5000 ? 400 : slice == 9000 ? -900 : 0)};
    });
    data.cursor().setReviewLissBufferSlices(20'000);
    layOut();
    const QImage image = picture(View::Liss1);
    const auto colorAt = [&](double y) { return image.pixel(plane.mapping().pixelOfDivisions(0, y).toPoint()); };
    for (const double divisions : {-4, -2, 1, 3})
        EXPECT_GT(qGreen(colorAt(divisions)), qRed(colorAt(divisions)) + 100) << divisions;
    EXPECT_EQ(colorAt(-5), options.DataPalette.SaturationColor.argb());
}

TEST_F(Signals, AHugeScaleSaturatesAlongTheBorder)
{
    hold(2000, [](int slice, int) { return EcDataPoint{0, std::int16_t(slice % 2 ? 30'000 : -30'000)}; });
    // Has to follow hold, which sets the scale itself. 30,000 counts become 3e13, far past what a
    // 32-bit pixel coordinate can hold.
    data.channel(0).coils().setScale(1e9f, 1e9f);
    controller.ScaleVertical(2);
    layOut();
    for (const View view : {View::Liss1, View::Strip1})
        EXPECT_GT(pixelsOf(view, [&](QRgb pixel) { return pixel == options.DataPalette.SaturationColor.argb(); }), 0);
}

TEST_F(Signals, WithoutPersistenceThePlaneAccumulatesUntilItIsErased)
{
    setUp({ProbeType::Pencil, DriveMode::Reflection});
    options.setAcqLissPersistence(false);
    options.setAcqLissEraseSec(5);
    controller.StartAcquisition();
    layOut();
    runFor(4800ms);
    const int accumulated = tracePixels(View::Liss1);
    // Goes from 4.8 to 5.04 seconds, just past the erasure at 5, so only a short stretch of new
    // trace is expected.
    runFor(240ms);
    EXPECT_GT(accumulated, 500);
    EXPECT_LT(tracePixels(View::Liss1), accumulated / 4);
}

TEST_F(Signals, BeforeTheFirstRevolutionOnlyTheRunningStripHasATrace)
{
    // At 200 turns a minute a revolution takes 300 ms, so the 200 ms run below ends two thirds of
    // the way through the first.
    setUp({ProbeType::RotatingScanner, DriveMode::DifferentialDriverPickup},
          [](TarvoTechnique& chosen) { chosen.setRpm(200); });
    controller.StartAcquisition();
    runFor(200ms);
    showMode(AcqDisplayMode::LISS_STRIP);
    ASSERT_EQ(data.AvailableScans(), 0);
    EXPECT_EQ(tracePixels(View::Liss1), 0);
    EXPECT_GT(pixelsOf(View::Strip1, [](QRgb pixel) { return qGreen(pixel) > qRed(pixel) + 100; }), 100);
}

TEST_F(Signals, TheBarsFollowTheHeadChannelAndItsAlarm)
{
    setUp({ProbeType::Pencil, DriveMode::Reflection, 2});
    area.hide();
    auto& bar = show(new ChannelBar, {480, 50});
    EXPECT_EQ(bar.text(ChannelBar::Item::Channel), "1: 500kHz");
    keepPicture(bar, "bar-channel");

    auto& strip = show(new AlarmInfoDisplay, {480, 64});
    controller.StartAcquisition();
    // Update answers false for a status without alarms and true once alarm 0 is set; the first
    // badge then turns to Alarming while the second is Off.
    EXPECT_FALSE(strip.Update({}));
    ASSERT_EQ(strip.Badges().size(), 3);
    EXPECT_EQ(strip.Badges()[0].verdict, AlarmInfoDisplay::Verdict::Passing);
    AlarmStatus status;
    status.alarms << 0;
    EXPECT_TRUE(strip.Update(status));
    EXPECT_EQ(strip.Badges()[0].verdict, AlarmInfoDisplay::Verdict::Alarming);
    EXPECT_EQ(strip.Badges()[1].verdict, AlarmInfoDisplay::Verdict::Off);
    keepPicture(strip, "bar-alarms");
}

TEST_F(Signals, ThePlanesGridLinesLieOneDivisionOfTheTraceApart)
{
    const auto expectGridOnDivisions = [&](QSize size) {
        auto& plane = show(new Lissajous(nullptr, true), size);
        plane.draw();
        const QImage picture = plane.grab().toImage();
        keepPicture(plane, QString("plane-grid-%1-%2x%3")
                               .arg(Utilities::enumName(technique.Probe()))
                               .arg(size.width())
                               .arg(size.height()));
        const double division = plane.mapping().scale / 10, centre = (size.width() - 1) / 2.0;
        // Halfway between two horizontal grid lines, so that only vertical ones can colour the
        // pixels examined. If the scale were 200 on a plane 200 by 400, a division would be 20
        // pixels, the row 270 and the first line right of the centre at column 120.
        const int row = qRound((size.height() - 1) / 2.0 + 3.5 * division);
        const auto onGrid = [&](double divisions) {
            return picture.pixel(qRound(centre + divisions * division), row) != plane.colors().BackgroundColor.argb();
        };
        SCOPED_TRACE(std::to_string(size.width()) + " by " + std::to_string(size.height()));
        for (const double divisions : {-2.0, -1.0, 1.0, 2.0})
            EXPECT_TRUE(onGrid(divisions)) << divisions;
        for (const double divisions : {-1.5, -0.5, 0.5, 1.5})
            EXPECT_FALSE(onGrid(divisions)) << divisions;
        plane.deleteLater();
    };
    area.hide();
    // A conductivity plane is scaled to its height, whichever side is the shorter.
    setUp({ProbeType::Conductivity, DriveMode::Reflection});
    expectGridOnDivisions({200, 400});
    expectGridOnDivisions({400, 200});
    setUp({ProbeType::Pencil, DriveMode::Reflection});
    expectGridOnDivisions({200, 400});
}

TEST_F(Signals, TheChannelPlateNamesTheTypeOnlyWhereTheNumberWouldNotTellIt)
{
    const struct {
        InspectionKind kind;
        const char* shown;
    } cases[]{
        {{ProbeType::Bobbin, DriveMode::Absolute}, "1: 500kHz"},
        {{ProbeType::Bobbin, DriveMode::Differential}, "500kHz Diff"},
        {{ProbeType::Pencil, DriveMode::Reflection}, "1: 500kHz"},
    };
    area.hide();
    auto& bar = show(new ChannelBar, {480, 50});
    for (const auto& [kind, shown] : cases) {
        setUp(kind);
        EXPECT_EQ(bar.text(ChannelBar::Item::Channel), shown) << Utilities::enumName(kind.mode).toStdString();
    }
}

TEST_F(Signals, EveryLanguageCaptionsTheChannelPlatesReadably)
{
    constexpr int readable = 10; // pixels
    area.hide();
    auto& bar = show(new ChannelBar, {480, 50});
    const QFontMetricsF metrics(Theme::plotType.sized(readable).font());
    for (const auto language : Utilities::enumValues<Aapp::Language>()) {
        options.setLanguage(language);
        // Counts on Drive being the last item; one added after it would not be measured.
        for (int plate = 0; plate <= int(ChannelBar::Item::Drive); ++plate) {
            const auto item = ChannelBar::Item(plate);
            const QString caption = bar.caption(item);
            EXPECT_LE(metrics.horizontalAdvance(caption), bar.area(item).width() - 6) << caption.toStdString();
        }
    }
    options.setLanguage(Aapp::Language::ENGLISH);
}

TEST(IsoAnalysis, AnEllipseGivesItsSizesAndItsPhaseError)
{
    std::vector<float> horz, vert;
    // Runs to 360 inclusive, so the 361 points close the ellipse and make 360 steps of one degree.
    for (int degrees = 0; degrees <= 360; ++degrees) {
        horz.push_back(float(0.03 + 0.2 * std::cos(qDegreesToRadians(degrees))));
        vert.push_back(float(0.04 + 0.1 * std::sin(qDegreesToRadians(degrees))));
    }
    const PreparedWindow signal{{0, 1, 361, 361}, horz, vert};
    const IsoAnalysis result = IsoAnalysis::of(signal, 360, true).value();
    // The half axes 0.2 and 0.1 give widths of 0.4 and 0.2, whose mean is 0.3; the centre at 0.03
    // and 0.04 lies 0.05 from the origin.
    EXPECT_NEAR(result.Hpp, 0.4, 1e-6);
    EXPECT_NEAR(result.Vpp, 0.2, 1e-6);
    EXPECT_NEAR(result.Diam, 0.3, 1e-6);
    EXPECT_NEAR(result.Bal, 0.05, 1e-6);
    EXPECT_NEAR(result.Angle, 1, 0.002);
    EXPECT_NEAR(result.PDev, 19.6, 0.3); // 50° appears at atan(tan 50° / 2) = 30.8°
    EXPECT_NEAR(result.ODev, 0, 1e-3);
    EXPECT_EQ(IsoAnalysis::of(signal, 360, false)->PDev, 0);
    // 361 steps would need 362 points, one more than the signal has, so there is no result.
    EXPECT_FALSE(IsoAnalysis::of(signal, 361, false));
}

} // namespace
