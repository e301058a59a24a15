#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Displays/Curves/CurveDisplay.h"
#include "Tarvik/Displays/Readouts/BarChart.h"
#include "support/Displays/TestDisplays.h"

using testing::HasSubstr;

namespace {

bool isBlank(const QImage& picture)
{
    const auto* const pixels = reinterpret_cast<const QRgb*>(picture.constBits());
    return std::ranges::count(pixels, pixels + picture.width() * picture.height(), pixels[0]) ==
           picture.width() * picture.height();
}

struct Modes : testing::Test, TestDisplays {
    /// Every view shows something, inside the area and clear of the others.
    void expectSound(const QString& name, bool withSetter = false)
    {
        SCOPED_TRACE(name.toStdString());
        for (const auto& [palette, suffix] :
             {std::pair{ColorPalette::HighContrast, "-light"}, {ColorPalette::Normal, "-dark"}}) {
            options.setColorPalette(palette);
            layOut(withSetter);
            keepPicture(area, name + suffix);
            QRegion taken = withSetter ? area.setterArea() : QRect();
            for (QWidget* view : area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!view->isVisible())
                    continue;
                EXPECT_TRUE(area.rect().contains(view->geometry()));
                EXPECT_FALSE(taken.intersects(view->geometry()));
                EXPECT_FALSE(isBlank(view->grab().toImage())) << typeid(*view).name();
                taken += view->geometry();
            }
            EXPECT_FALSE(taken.isEmpty());
        }
    }

    QString curveReadouts() { return static_cast<CurveDisplay&>(area.view(View::Curve)).readouts(); }
};

struct EveryKind : Modes, testing::WithParamInterface<InspectionKind> {};

TEST_P(EveryKind, DrawsEveryModeAndHasItsExamplePicture)
{
    setUp(GetParam());
    const QString folder = CoreStringers::DispModeDirString(technique);
    const QString kind = folder + QString::number(technique.NumRawChans());
    const auto expectPicture = [&](const QString& mode) {
        EXPECT_TRUE(exists(files.DispModeExamplesFolder(!state.IsAcquiring()).value_or("") / folder.toStdString() /
                           (mode.toStdString() + ".jpg")))
            << mode.toStdString();
    };

    scanSpecimen();
    forEachMode([&](const QString& mode) {
        expectPicture(mode);
        expectSound("live-" + mode + "-" + kind);
    });
    expectSound("setter-live-" + kind, true);

    reviewLargestFlaw();
    forEachMode([&](const QString& mode) {
        expectPicture(mode);
        expectSound("review-" + mode + "-" + kind);
        expectSound("setter-" + mode + "-" + kind, true);
    });

    state.setActivePanel(PanelFunction::Tools);
    state.toggleMeasurementsAction();
    forEachMode([&](const QString& mode) { expectSound("measuring-" + mode + "-" + kind); });
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryKind, testing::ValuesIn(InspectionKind::all()));

TEST_F(Modes, AWeldArraysCrossCoilsAreReviewedOnPlanesAndStrips)
{
    setUp(InspectionKind::all().back());
    for (int step = 0; step < data.NumChans() && data.DataWidth(state.HeadChan()) != 2; ++step)
        controller.IncrementChannel();
    ASSERT_EQ(state.reviewDisplayMode(), ReviewDisplayMode::BUTT_LISS_STRIP);
    expectSound("other-weld");
    expectSound("other-weld-setter", true);
}

TEST_F(Modes, TheSweptFrequencyTestNamesItsStrongestResponse)
{
    state.setActivePanel(PanelFunction::Tools);
    state.toggleSweptFrequencyAction();
    controller.StartAcquisition();
    runFor(2s);
    expectSound("other-swept-live");
    controller.HaltAcquisition();
    expectSound("other-swept-review");
    EXPECT_THAT(curveReadouts().toStdString(), HasSubstr("Max Interpolated Response"));
}

TEST_F(Modes, TheIsoTestMeasuresTheInstrumentsCircle)
{
    state.setActivePanel(PanelFunction::Tools);
    state.toggleIsoTestingAction();
    technique.setIsoTest(IsoFunction::PhaseLinearity);
    controller.StartAcquisition();
    runFor(3s);
    expectSound("other-iso");
    EXPECT_GT(technique.IsoDiam(), 0);
}

TEST_F(Modes, ADepthCurveCanBeCalibratedWithOrWithoutReferences)
{
    setUp({ProbeType::Pencil, DriveMode::Reflection});
    technique.GetChan(0)->setCurveState(options.DepthUnit(), DepthCurveSettings::CurveState::Volts);
    scanSpecimen();
    reviewLargestFlaw();
    state.setActivePanel(PanelFunction::Calibration);
    state.adjustDepthCurvesAction();
    data.depthCurves().setDefectRefs({});
    press("Calibrate Curve");
    expectSound("other-depth-none");
    EXPECT_EQ(curveReadouts(), "");
    press("Done");

    data.depthCurves().setDefectRefs({8, 20, 40});
    press("Calibrate Curve");
    for (const float volts : {1.5f, 3.6f, 6.f}) {
        press("Set");
        controller.CalibrationEntryDone(volts);
        press(ButtonType::Right);
    }
    expectSound("other-depth-calibrating");
    EXPECT_THAT(curveReadouts().toStdString(), HasSubstr("40.00 mils"));
    press("Done");
    expectSound("other-depth-curve");
}

TEST_F(Modes, ACalibratedProbeReadsTheCouponUnderIt)
{
    setUp({ProbeType::Conductivity, DriveMode::Reflection});
    scanSpecimen();
    showMode(AcqDisplayMode::BARCHART);
    const BarChart::Reading& reading = static_cast<BarChart&>(area.view(View::BarChart1)).shown();
    EXPECT_NEAR(reading.bigtext.toDouble(), 24, 2);
    EXPECT_EQ(reading.units, "%IACS");
}

TEST_F(Modes, TheEncoderWizardShowsItsReadingsAfterAnUncalibratedBarChart)
{
    setUp({ProbeType::SurfaceArray, DriveMode::Reflection});
    state.setActivePanel(PanelFunction::ProbeInfo);
    expectSound("other-probe");
    area.view(View::BarChart2).show();
    area.view(View::BarChart2).draw();

    probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Custom);
    probe.EncoderAssembly().AxialEncoder()->setCountsPerCmOverride(100);
    state.calibrateEncoderAction();
    runFor(500ms);
    press("Set Start");
    runFor(1s);
    expectSound("other-encoder");
    EXPECT_EQ(static_cast<BarChart&>(area.view(View::BarChart2)).shown().units, "mm");
    EXPECT_GT(static_cast<BarChart&>(area.view(View::BarChart1)).shown().bigtext.toInt(), 0);
}

TEST_F(Modes, EachCscanModeLooksDifferent)
{
    setUp({ProbeType::SurfaceArray, DriveMode::Reflection});
    reviewLargestFlaw();
    std::vector<QImage> seen;
    using enum CscanDisplayMode;
    for (const CscanDisplayMode mode : {Normal, TopDown, HideScanlines, Wireframe, ShadedWireframe}) {
        technique.setCscanDispMode(mode);
        expectSound("other-cscan" + QString::number(seen.size()));
        const QImage picture = area.view(View::Cscan1).grab().toImage();
        EXPECT_EQ(std::ranges::count(seen, picture), 0);
        seen.push_back(picture);
    }
}

} // namespace
