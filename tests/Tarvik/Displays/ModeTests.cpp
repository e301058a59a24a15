/*
 * Puts a test instrument and its display area through probe kinds, display modes and tools, then
 * checks what the views show. The fixture's shared check lays the area out in both palettes, keeps
 * a picture and tests the visible views for blankness and overlap. Tests choose a probe kind or
 * panel first, then scan or halt, then lay out, because curves and readouts are read back from the
 * views themselves. The sweep tests compare plotted points with the frequencies that the
 * instrument reports driving.
 */
#include "Base/Rounding.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "Tarvik/Displays/Curves/CurveDisplay.h"
#include "Tarvik/Displays/Readouts/BarChart.h"
#include "Tarvik/Displays/Strip/Ruler.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "support/Displays/TestDisplays.h"

using testing::HasSubstr;

namespace {

// Compares the pixels with the first one, so a flat colour counts as blank whatever the colour.
// The picture must have at least one pixel, because the first is read without a check.
bool isBlank(const QImage& picture)
{
    // Reading the bytes as one run of QRgb needs a format of 32 bits a pixel; rows then have no
    // padding, since QImage aligns them to 32 bits.
    const auto* const pixels = reinterpret_cast<const QRgb*>(picture.constBits());
    return std::ranges::count(pixels, pixels + picture.width() * picture.height(), pixels[0]) ==
           picture.width() * picture.height();
}

struct Modes : testing::Test, TestDisplays {
    /// Every view shows something, inside the area and clear of the others.
    void expectSound(const QString& name, bool withSetter = false)
    {
        SCOPED_TRACE(name.toStdString());
        // Normal comes last, so the area is left in that palette for whatever the test does next.
        for (const auto& [palette, suffix] :
             {std::pair{ColorPalette::HighContrast, "-light"}, {ColorPalette::Normal, "-dark"}}) {
            options.setColorPalette(palette);
            layOut(withSetter);
            keepPicture(area, name + suffix);
            // Starting from the setter's area makes a view that lies under the setter fail the
            // overlap test, like one that lies under another view.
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

    CurveDisplay& curveDisplay() { return static_cast<CurveDisplay&>(area.view(View::Curve)); }
    QString curveReadouts() { return curveDisplay().readouts(); }
};

struct EveryKind : Modes, testing::WithParamInterface<InspectionKind> {};

TEST_P(EveryKind, DrawsEveryModeAndHasItsExamplePicture)
{
    setUp(GetParam());
    const QString folder = CoreStringers::DispModeDirString(technique);
    const QString kind = folder + QString::number(technique.NumRawChans());
    // Asks for the folder at the moment of the call, by whether data is being acquired, so one
    // lambda serves live and review examples. Without a folder the path starts from an empty one,
    // and the missing file becomes a failed expectation.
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
    // Steps until the head channel's data is two wide; the bound keeps the search from running
    // forever where no channel qualifies.
    for (int step = 0; step < data.NumChans() && data.DataWidth(state.HeadChan()) != 2; ++step)
        controller.IncrementChannel();
    ASSERT_EQ(state.reviewDisplayMode(), ReviewDisplayMode::BUTT_LISS_STRIP);
    expectSound("other-weld");
    expectSound("other-weld-setter", true);
}

TEST_F(Modes, TheRulerNamesWhereAMeasurementOfOneScanLiesAtEitherEnd)
{
    setUp({ProbeType::SurfaceArray, DriveMode::Reflection});
    state.setActivePanel(PanelFunction::Tools);
    state.toggleMeasurementsAction();
    data.measurer().setAxialMeasScans(1);
    const Ruler& ruler = static_cast<Ruler&>(area.view(View::Ruler));
    for (const int scan : {0, data.AvailableScans() - 1}) {
        data.measurer().setAxialMeasEndOffset(scan);
        layOut();
        ASSERT_EQ(data.measurer().AxialMeasEndOffset(), scan);
        // The pattern has to match the whole label: -12.5 passes, while an empty label, a second
        // number or a second decimal fails.
        EXPECT_THAT(ruler.measurementLabel().toStdString(), testing::MatchesRegex("-?[0-9]+\\.[0-9]")) << scan;
    }
}

TEST_F(Modes, TheSweptFrequencyTestNamesItsStrongestResponse)
{
    // Takes the last character off each label that is not empty and checks that the numbers climb
    // evenly to 100. A step of 0 accepts any even spacing, measured by the first gap: 70, 80, 90,
    // 100 passes and 70, 80, 100 fails.
    const auto expectEvenPercentages = [&](int step) {
        const CurveChart& chart = curveDisplay().plotted().value();
        std::vector<int> percentages;
        for (const QString& label : chart.axisLabels()) {
            if (!label.isEmpty())
                percentages.push_back(label.chopped(1).toInt());
        }
        ASSERT_GE(percentages.size(), 3u);
        EXPECT_EQ(percentages.back(), 100);
        for (std::size_t index = 1; index < percentages.size(); ++index)
            EXPECT_EQ(percentages[index] - percentages[index - 1], step ? step : percentages[1] - percentages[0]);
    };

    state.setActivePanel(PanelFunction::Tools);
    state.toggleSweptFrequencyAction();
    layOut();
    expectEvenPercentages(10);
    EXPECT_EQ(curveReadouts(), "");

    controller.StartAcquisition();
    int answered = 0;
    for (int frame = 0; frame < 40; ++frame) {
        runFor(frameTime);
        SCOPED_TRACE(frame);
        const std::optional<double> peak = curveDisplay().plotted().value().peakKey();
        if (!peak) {
            EXPECT_EQ(curveReadouts(), "");
            continue;
        }
        ++answered;
        EXPECT_THAT(curveReadouts().toStdString(),
                    HasSubstr("Max Interpolated Response: " + FreqString(Base::roundTo(*peak)).toStdString()));
        expectEvenPercentages(0);
    }
    // Lets at most nine of the forty frames pass without a peak; without this count the loop would
    // also succeed if no peak ever came.
    EXPECT_GT(answered, 30);
    expectSound("other-swept-live");
    controller.HaltAcquisition();
    expectSound("other-swept-review");
    EXPECT_THAT(curveReadouts().toStdString(), HasSubstr("Max Interpolated Response"));
    state.toggleSweptFreqAutoScale();
    layOut();
    // With at least three labels that end at 100, gaps of 50 mean that the axis starts at 0 or
    // lower.
    expectEvenPercentages(50);
}

/// What changes the live technique's frequencies once the sweep on show has been measured.
struct Retuning {
    const char* name;
    bool whileScanning;
    void (*retune)(TestDisplays&);
};

void PrintTo(const Retuning& retuning, std::ostream* out)
{
    *out << retuning.name;
}

/// As the channel details apply an edited frequency.
void retuneChannelTen(TestDisplays& unit)
{
    unit.technique.GetChan(10)->setFreq(2'000'000);
    unit.controller.TestTechnique(false);
    unit.data.updateLiveTechParams(unit.technique);
}

const Retuning retunings[] = {
    {"RangeRaisedAtRest", false,
     [](TestDisplays& unit) {
         // With the maximum raised first, the minimum of 1 MHz is below it as soon as it is set.
         unit.technique.setSweptMax(3'100'000);
         unit.technique.setSweptMin(1'000'000);
     }},
    {"RangeNarrowedAtRest", false,
     [](TestDisplays& unit) {
         // The other order from the raised range: with the minimum down at 100 kHz, a maximum of
         // 400 kHz can't fall below it.
         unit.technique.setSweptMin(100'000);
         unit.technique.setSweptMax(400'000);
     }},
    {"OneChannelRetunedAtRest", false, retuneChannelTen},
    {"OneChannelRetunedWhileScanning", true, retuneChannelTen},
};

struct RetunedSweep : Modes, testing::WithParamInterface<Retuning> {
    /// What the instrument drives the channels of its scan with, lowest first.
    [[nodiscard]] std::vector<double> drivenFrequencies() const
    {
        std::vector<double> hertz;
        // Channels are asked from 0 up to the first without a driven frequency, so a gap in the
        // numbering would end the list early.
        for (int chan = 0; instrument.drivenFrequency(chan); ++chan)
            hertz.push_back(*instrument.drivenFrequency(chan));
        std::ranges::sort(hertz);
        return hertz;
    }
    /// Each as its frequency and its amplitude.
    [[nodiscard]] std::vector<std::pair<double, double>> plottedPoints()
    {
        std::vector<std::pair<double, double>> points;
        for (const CalibrationCurve::Ref& point : curveDisplay().sweep().value().Refs())
            points.emplace_back(point.key, point.answer);
        return points;
    }
    [[nodiscard]] std::vector<double> plottedFrequencies()
    {
        std::vector<double> hertz;
        std::ranges::transform(plottedPoints(), std::back_inserter(hertz), &std::pair<double, double>::first);
        return hertz;
    }
    /// The strongest response is named at one of those frequencies, and the curve's peak lies among them.
    void expectFiguresAmong(const std::vector<double>& driven)
    {
        const std::string readouts = curveReadouts().toStdString();
        // The line break is part of the match, so a driven frequency whose text is only the start
        // of the one shown does not count.
        EXPECT_TRUE(std::ranges::any_of(driven, [&](double hertz) {
            return readouts.starts_with(
                ("Max Instrument Response: " + FreqString(Base::roundTo(hertz)) + "\n").toStdString());
        })) << readouts;
        const std::optional<double> peak = curveDisplay().plotted().value().peakKey();
        ASSERT_TRUE(peak);
        // Front and back are the limits only if the list is sorted and has an entry. The peak is
        // of the interpolated curve, so it may lie between two driven frequencies.
        EXPECT_GE(*peak, driven.front());
        EXPECT_LE(*peak, driven.back());
    }
};

// Sweeps, retunes, then sweeps again. The plotted points have to keep the old frequencies after
// the retuning and take the new ones only with the next start.
TEST_P(RetunedSweep, ShowsEveryPointAtTheFrequencyThatMeasuredIt)
{
    state.setActivePanel(PanelFunction::Tools);
    state.toggleSweptFrequencyAction();
    layOut();
    controller.StartAcquisition();
    runFor(2s);
    const std::vector<double> measuredAt = drivenFrequencies();
    ASSERT_EQ(measuredAt.size(), 32u);
    if (!GetParam().whileScanning) {
        controller.HaltAcquisition();
        layOut();
    }
    // Kept for the cases at rest, where a retuning must leave amplitudes and readouts exactly as
    // they were. During a scan fresh frames may change the amplitudes, so only the frequencies are
    // compared.
    const std::vector<std::pair<double, double>> measured = plottedPoints();
    const QString named = curveReadouts();
    EXPECT_EQ(plottedFrequencies(), measuredAt);

    // The setter, as it closes, asks for a frame.
    GetParam().retune(*this);
    controller.Refresh();
    runFor(1s);
    // The instrument goes on with the scan that it was given until the next start.
    if (GetParam().whileScanning) {
        ASSERT_EQ(drivenFrequencies(), measuredAt);
    }
    EXPECT_EQ(plottedFrequencies(), measuredAt);
    expectFiguresAmong(measuredAt);
    if (!GetParam().whileScanning) {
        EXPECT_EQ(plottedPoints(), measured);
        EXPECT_EQ(curveReadouts(), named);
    }

    // The next run sweeps the new frequencies, and shows them from its first frame on, however recently the last
    // sweep was drawn.
    layOut();
    controller.HaltAcquisition();
    controller.StartAcquisition();
    runFrame();
    const std::vector<double> measuredNext = drivenFrequencies();
    // If the retuning changed nothing, the comparisons below would succeed without proving
    // anything.
    ASSERT_NE(measuredNext, measuredAt);
    EXPECT_EQ(plottedFrequencies(), measuredNext);
    runFor(2s);
    EXPECT_EQ(plottedFrequencies(), measuredNext);
    expectFiguresAmong(measuredNext);
}

INSTANTIATE_TEST_SUITE_P(Modes, RetunedSweep, testing::ValuesIn(retunings),
                         [](const testing::TestParamInfo<Retuning>& info) { return info.param.name; });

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

TEST_F(Modes, TheIsoTableOnlyEverShowsFiguresMeasuredAtTheSettingsBesideIt)
{
    const auto measured = [&] { return !curveDisplay().isoFigures().value()[2].trimmed().isEmpty(); };
    const auto expectFrequency = [&](int hertz) {
        EXPECT_THAT(curveReadouts().toStdString(), HasSubstr("Frequency: " + FreqString(hertz).toStdString()));
    };
    state.setActivePanel(PanelFunction::Tools);
    state.toggleIsoTestingAction();
    technique.setIsoFreq(10'000);
    controller.StartAcquisition();
    layOut();
    runFor(1s);
    controller.HaltAcquisition();
    layOut();
    ASSERT_TRUE(measured());
    ASSERT_GT(technique.IsoDiam(), 0);
    // One press takes the frequency from 10 kHz to 100 kHz. Acquisition is halted, so the figures
    // on show belong to the old frequency, and both the table and the stored diameter have to be
    // emptied.
    press(ButtonType::Up);
    runFor(frameTime);
    expectFrequency(100'000);
    EXPECT_FALSE(measured());
    EXPECT_EQ(technique.IsoDiam(), 0);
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
    // Draws this chart before the wizard uses it, so units left over from the earlier drawing
    // would show up in the check for mm.
    area.view(View::BarChart2).show();
    area.view(View::BarChart2).draw();

    probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Custom);
    // Fixes the scale for the wizard: 100 counts a centimetre is 10 a millimetre, so 250 counts
    // are 25 mm.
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
        // Compares with the pictures of the earlier modes only, which over the five modes covers
        // all ten pairs. expectSound leaves the same palette each time, so a difference does not
        // come from the colours.
        EXPECT_EQ(std::ranges::count(seen, picture), 0);
        seen.push_back(picture);
    }
}

} // namespace
