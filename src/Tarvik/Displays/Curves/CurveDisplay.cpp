/*
 * Chooses what to show from the technique: an ISO test first, then a frequency sweep, and
 * otherwise a depth curve. Each composing method fills the title and footer as it needs, and
 * either a chart or the ISO table, and paint draws whatever they left. The measurements behind the
 * sweep and the ISO test are kept between calls and renewed at a limited rate, which both take
 * from the same time stamp. An ISO measurement also writes its figures back to the technique.
 */
#include "Tarvik/Displays/Curves/CurveDisplay.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/State/Keys/KeyGlyphs.h"
#include "Tarvik/Displays/Curves/IsoAnalysis.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"

using namespace std::chrono_literals;

namespace {

constexpr int titleHeight = 44, footerHeight = 64, axisLabelHeight = 40;
// Scales end a quarter beyond the greatest value: references down to 40 give an axis to 50.
constexpr double headroom = 1.25;
constexpr double depthWithoutReferences = 100; // mils or percent

QString isoKeysText(IsoFunction test)
{
    const char* const text =
        test == IsoFunction::OutputVoltage
            ? TR_KEY("Click {0}{1} to start/stop test.\n{2} to adjust frequency.\n{3} to adjust drive.")
        : test == IsoFunction::GainAccuracy || test == IsoFunction::InstrumentNoise
            ? TR_KEY("Click {0}{1} to start/stop test.\n{2} to adjust frequency.\n{3} to adjust gain.")
            : TR_KEY("Click {0}{1} to start/stop test.\n{2} to adjust frequency.");
    using namespace KeyGlyphs;
    // All four glyphs are passed whichever text was chosen; the shortest text has no place for the
    // last one.
    return Aapp::Translate(text, QString(run), QString(stop), QString(upDown), QString(leftRight));
}

QString hertzText(double hertz)
{
    return FreqString(Base::roundTo(hertz));
}

} // namespace

void CurveDisplay::compose()
{
    // The chart is rebuilt each time, so a composing method that returns early leaves none on
    // show. The sweep's response and the ISO table outlive the call while their mode lasts,
    // because they are not measured anew each time.
    chart.reset();
    title.clear();
    if (technique.IsIsoTest())
        return iso_draw();
    isoTable.reset();
    if (technique.IsSweptFrequency())
        return composeSweep();
    response.reset();
    composeDepthCurve();
}

bool CurveDisplay::readoutsDue(Platform::Uptime period)
{
    // A true answer also starts the next period, so ask only when the measurement will follow.
    // Without acquisition it is due at every call, so changes made while reviewing show at once.
    const Platform::Uptime now = controller.Unit().clock().now();
    if (state.IsAcquiring() && last_update && now - *last_update < period)
        return false;
    last_update = now;
    return true;
}

QRectF CurveDisplay::plotArea(double margin) const
{
    // The left margin holds the labels of the y axis, the bottom one the key labels and the
    // footer. The right margin is a share of the width: 0.04 of 500 pixels leaves 20.
    return QRectF(rect()).adjusted(44, titleHeight, -width() * margin, -footerHeight - axisLabelHeight);
}

CalibrationCurve CurveDisplay::measureResponse() const
{
    CalibrationCurve response(CalibrationCurve::Type::Velmar, CalibrationCurve::Mode::Continuous);
    const int end = data.cursor().GetAxialCursorEndOffset(state.IsAcquiring());
    // The data and the technique may count different numbers of channels, so only those that both
    // have are read.
    for (int chan = 0; chan < std::min(data.NumRawAndMixChans(), technique.NumRawAndMixChans()); ++chan) {
        const PreparedWindow signal = data.prepared(chan);
        // The amplitude is taken `end` samples back from the newest: with 100 samples and an
        // offset of 5, at index 94. A channel whose window is missing or too short still gets its
        // point, at 0.
        response.addRef(technique.GetChan(chan)->Freq(),
                        signal && signal.length > end ? std::sqrt(signal.at(signal.length - 1 - end).squaredMagnitude())
                                                      : 0);
    }
    return response;
}

void CurveDisplay::composeSweep()
{
    // The plot and its readouts show one measurement, renewed no faster than the readouts can be read, but at once
    // when the first response comes.
    if (!response || response->RangeMax() <= 0 || readoutsDue(500ms))
        response = measureResponse();
    footer.clear();
    // A curve needs two points. With fewer, the chart stays unset and the footer empty.
    if (response->NumRefs() < 2)
        return;

    // Before anything answers, the scale is that of a response yet to come.
    const double greatest = response->RangeMax() > 0 ? response->RangeMax() : 1;
    const bool fitted = state.SweptFreqAutoScale();
    // A fitted scale starts at a whole number of percent per division, so that its labels step evenly.
    const double percentStep = std::max(1.0, std::ceil(10 - 10 * response->RangeMin() / greatest - 1e-9));
    // With a weakest response at 73% of the greatest, 2.7 is rounded up to 3% per division and the
    // scale starts at 70%. The tiny subtraction keeps a rounding error from lifting an exact 3 to
    // 4, and the minimum of 1 keeps the range from being empty when all responses are equal.
    const double least = fitted ? greatest * (1 - percentStep / 10) : 0;
    // Without fitting, the scale stays at 0 to 100% and the plot's height follows the signal
    // instead: a response twice as strong is drawn twice as high, until the limit of 10,000
    // pixels. The plot may then reach above the widget.
    QRectF plot = plotArea(0.04);
    if (!fitted && response->RangeMax() > 0)
        plot.setTop(plot.bottom() - std::min(10'000.0, (height() - 80) * state.SweptFreqScale() * greatest));
    const auto percent = [greatest](double amplitude) {
        return QString::number(Base::roundTo(100 * amplitude / greatest)) + "%";
    };
    chart.emplace(
        *response,
        CurveChart::Scales{
            {response->DomainMin(), response->DomainMax()}, {least, greatest}, plot, !fitted, hertzText, percent});

    const std::optional<double> peak = chart->peakKey();
    if (!peak)
        return;
    chart->markPeak(hertzText(*peak));
    // This is the frequency of the strongest channel as measured, while the chart's peak is
    // searched along the whole curve and may lie between two channels.
    const double strongest = std::ranges::max(response->Refs(), {}, &CalibrationCurve::Ref::answer).key;
    footer = Aapp::Translate("Max Instrument Response: ") + hertzText(strongest) + "\n" +
             Aapp::Translate("Max Interpolated Response: ") + hertzText(*peak);
}

void CurveDisplay::composeDepthCurve()
{
    const DepthCurveSettings settings = data.depthCurves().settings(Channel());
    title = DepthCurveSettings::Descriptor(settings.state, settings.type, settings.mode);
    footer = state.CalibratingDepthCurves() ? state.WizardText() : QString();
    const CalibrationCurve* const stored = data.depthCurves().GetDepthCurve(Channel());
    // A copy, since the maximum answer is changed below for display only. Without a stored curve
    // an empty one is used, and the axes are still drawn.
    CalibrationCurve curve = stored ? *stored : CalibrationCurve();

    const bool byAngle = settings.state == DepthCurveSettings::CurveState::Angle;
    CurveChart::Range keys{0, curve.DomainMax() * headroom};
    // Angles get 10 degrees of room on both sides, within 0 to 360: a curve from 30 to 355 is
    // shown from 20 to 360.
    if (byAngle)
        keys = {std::max(curve.DomainMin() - 10, 0.0), std::min(curve.DomainMax() + 10, 360.0)};
    // The chart divides by this range, so an empty one is widened to 1.
    keys.greatest = keys.greatest > keys.least ? keys.greatest : keys.least + 1;

    const std::vector<double>& depths = data.DefectRefs();
    // The last reference is taken as the deepest, and the curve's own range counts only when there
    // are no references.
    double deepest = (depths.empty() ? curve.RangeMax() : depths.back()) * headroom;
    deepest = deepest > 0 ? deepest : depthWithoutReferences;
    // A depth in percent ends at 100, so the headroom is cut there: 90 would give 112.5 and
    // becomes 100.
    if (options.DepthUnit() == DepthUnit::PCT) {
        curve.MaxAnswer = 100;
        deepest = std::min(deepest, curve.MaxAnswer);
    }
    const auto keyLabel = [&](double key) {
        return byAngle ? MeasAngle(static_cast<float>(key), options, false)
                       : MeasVolts(static_cast<float>(key), options);
    };
    const auto depthLabel = [&](double depth) { return MeasDepth(static_cast<float>(depth), options, false); };
    chart.emplace(curve, CurveChart::Scales{keys, {0, deepest}, plotArea(0.06), false, keyLabel, depthLabel});
    // The level marks the depth that the wizard's current step refers to. Once the steps run past
    // the last reference there is none to mark.
    if (state.CalibratingDepthCurves() && state.WizardStep() < std::ssize(depths))
        chart->markLevel(depths[state.WizardStep()]);
}

void CurveDisplay::iso_draw()
{
    title = Aapp::Translate("Test:") + " " + AppState::isoTestName(technique.IsoTest());
    footer =
        QStringList{
            Aapp::Translate("Frequency:") + " " + FreqString(technique.IsoFreq()),
            Aapp::Translate("Drive:") + " " + QString::number(technique.IsoDrive()) + Aapp::Translate("Volts"),
            Aapp::Translate("Gain:") + " " + QString::number(technique.IsoGain()) + Aapp::Translate("dB"),
            Aapp::Translate("Input:") + " " + QString::number(technique.IsoInput() + 1),
            "\n\n" + isoKeysText(technique.IsoTest()),
        }
            .join('\n');
    // Between measurements the previous table stays on show, while the title and footer are made
    // anew at every call.
    if (readoutsDue(100ms) || !isoTable)
        measureIsoTest();
}

void CurveDisplay::measureIsoTest()
{
    const bool phaseTest = technique.IsoTest() == IsoFunction::PhaseLinearity;
    const auto result = IsoAnalysis::of(data.prepared(0),
                                        phaseTest ? IsoAnalysis::phaseSamples : technique.SampleRate() / 2, phaseTest);
    // The table exists from here on even without a result, because paint takes its presence as the
    // sign of an ISO test. With too few samples its cells are blank and the technique keeps its
    // earlier figures.
    isoTable.emplace();
    if (!result)
        return;

    const auto millivolts = [&](float size) {
        return data.geometry().ConvertScaledHorzToVolts(0, size * 1000).value_or(0);
    };
    // The order must match the headings in paintIsoTable, which pairs the two by index.
    const std::array<double, 6> figures{millivolts(result->Hpp),
                                        millivolts(result->Vpp),
                                        millivolts(result->Diam),
                                        result->Angle,
                                        result->PDev,
                                        result->ODev};
    std::ranges::transform(figures, isoTable->begin(),
                           [](double figure) { return Utilities::format(Aapp::Culture(), "{0:#####.00}", figure); });
    technique.setIsoDiam(millivolts(result->Diam));
    technique.setIsoBal(millivolts(result->Bal));
    // Other tests leave the angles at 0, and storing those would overwrite the figures of the last
    // phase test.
    if (phaseTest) {
        technique.setIsoAngle(static_cast<float>(result->Angle));
        technique.setIsoPhase(static_cast<float>(result->PDev));
        technique.setIsoOrtho(static_cast<float>(result->ODev));
    }
}

void CurveDisplay::paint(QPainter& painter)
{
    const QColor ink = toColor(colors().TextColor);
    const QRect room = rect().adjusted(Theme::textInset, 0, -Theme::textInset, 0);
    painter.fillRect(rect(), toColor(colors().BackgroundColor));
    Paint::text(painter, QRect(room.left(), 0, room.width(), titleHeight), title, Theme::valueType, ink,
                isoTable ? Paint::left : Paint::centre);
    // An ISO test puts its long footer under the title at the left and keeps the bottom for the
    // table; otherwise the footer stands below the chart.
    if (isoTable) {
        Paint::text(painter, room.adjusted(0, titleHeight, 0, -2 * footerHeight), footer, Theme::noteType, ink,
                    Qt::AlignLeft | Qt::AlignTop);
        return paintIsoTable(painter);
    }
    Paint::text(painter, room.adjusted(0, height() - footerHeight, 0, 0), footer, Theme::noteType, ink, Paint::centre);
    if (chart)
        chart->paint(painter, colors());
}

void CurveDisplay::paintIsoTable(QPainter& painter) const
{
    constexpr std::array headings{"Horz(mV)", "Vert(mV)", "Diam(mV)", "Angle°", "P-Dev°", "O-Dev°"};
    constexpr int rowHeight = 28;
    const QColor ink = toColor(colors().TextColor);
    // One gap is kept at the left edge, and each column gives up another at its right.
    const double columnWidth = (width() - 2.0 * Theme::gap) / headings.size();
    for (int column = 0; column < std::ssize(headings); ++column) {
        // The headings start three rows above the bottom and the figures two, so one row stays
        // free beneath them.
        const QRectF heading(Theme::gap + column * columnWidth, height() - 3 * rowHeight, columnWidth - Theme::gap,
                             rowHeight);
        Paint::readout(painter, heading, headings[column], Theme::helpType, ink, Paint::right);
        painter.fillRect(QRectF(heading.bottomLeft(), QSizeF(heading.width(), 1)), ink);
        Paint::readout(painter, heading.translated(0, rowHeight), (*isoTable)[column], Theme::softKeyType, ink,
                       Paint::right);
    }
}
