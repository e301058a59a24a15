/*
 * Presents a DiagnosticsSeries as a list of commands and test results under a progress panel. The
 * series holds the state and does the work; the commands call it, and the screen follows its
 * changed signal to show the outcome. What is offered depends on the report: pausing and aborting
 * belong to a run under way, while setup, reports and the flip wait until it is done. Flipping the
 * screen also turns the display and swaps a marker file.
 */
#include "Tarvik/Tools/Unit/DiagnosticsControl.h"

#include "Base/Log.h"
#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Store/Files/HardwareMarker.h"
#include "Tarvik/Tools/Catalogue/ToolsCatalogue.h"
#include "Tarvik/Tools/Common/DocumentView.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QBoxLayout>

namespace {

constexpr Base::Logger Log{"DiagnosticsControl"};

constexpr int mostIterations = 1440;

// Names a result row by its test and not by its translated label, so that followRunningTest can
// find it.
QString idOf(DiagTest test)
{
    return "Test " + nameOf(test);
}

} // namespace

/// The general message over two bars: the running test's, and the whole run's.
class DiagnosticsControl::Progress final : public QWidget {
public:
    // Keeps a reference, so a repaint draws the series as it is then and refresh needs no more
    // than update.
    explicit Progress(const DiagnosticsSeries& series) : series(series) { setFixedHeight(72); }

private:
    void paintEvent(QPaintEvent*) override
    {
        // The 28 pixels below the text hold both bars: with a height of 72 they cover 48 to 52 and
        // 56 to 64.
        const QRectF room = rect().adjusted(Theme::gap, 0, -Theme::gap, -28);
        QPainter painter(this);
        Paint::text(painter, room, series.message(), Theme::noteType.bold(),
                    series.messageTellsOfAFailure() ? Theme::colors().BadColor : Theme::colors().SettingsFontColor);
        Paint::progress(painter, QRectF(room.left(), room.bottom() + 4, room.width(), 4),
                        series.report.PercentInProgress / 100.0);
        Paint::progress(painter, QRectF(room.left(), room.bottom() + 12, room.width(), 8),
                        series.report.PercentTotal / 100.0);
    }

    const DiagnosticsSeries& series;
};

// The panel takes a reference to series, which is declared before progress and therefore already
// constructed.
DiagnosticsControl::DiagnosticsControl() : series(controller), progress(new Progress(series))
{
    body().insertWidget(0, progress);
    follow(series, &DiagnosticsSeries::changed);
}

void DiagnosticsControl::refresh()
{
    setTitle(Aapp::Translate("Diagnostics"));
    progress->setVisible(!series.message().isEmpty());
    progress->update();

    std::vector<Row> rows;
    addRunRows(rows);
    addResults(rows);
    // Hidden during a run or a pause, since setIterations also resets the count of runs remaining.
    if (series.report.IsDone())
        addSetupRows(rows);
    present(std::move(rows));
    list().ensureCurrent();
    // Comes after present, because it looks up the running test among the rows just shown.
    followRunningTest();
}

void DiagnosticsControl::addRunRows(std::vector<Row>& rows)
{
    const DiagReport& report = series.report;
    rows.push_back(report.IsRunning() ? command(TR_KEY("Pause"), "pause", [this] { series.pause(); })
                                      : command(report.IsPaused() ? TR_KEY("Resume") : TR_KEY("Start"), "play_arrow",
                                                [this] { series.start(); }));
    // The label changes between Pause, Resume and Start; the id stays the same.
    rows.back().id = "Run";
    if (report.IsRunningOrPaused())
        rows.push_back(command(TR_KEY("Abort"), "stop", [this] { series.abort(); }));
    rows.push_back(
        opener(TR_KEY("Diagnostics Report"), "checklist", GroupNameConverter(series.control.GroupTestReq),
               [this] { openChild(new SettingScreen([this] { return diagnosticsGroupSetting(series.control); })); }));
    rows.back().enabled = report.IsDone();
}

void DiagnosticsControl::addSetupRows(std::vector<Row>& rows)
{
    if (series.control.IterationsAllowed()) {
        const int count = series.iterations();
        rows.push_back(opener(TR_KEY("Iterations"), "repeat",
                              count == 0 ? Aapp::Translate("Once") : QString::number(count),
                              [this] { typeIterations(); }));
        rows.push_back(command(TR_KEY("More Iterations"), "add", [this, count] { series.setIterations(count + 1); }));
        // At 0 this asks for -1, which setIterations raises to 0.
        rows.push_back(
            command(TR_KEY("Fewer Iterations"), "remove", [this, count] { series.setIterations(count - 1); }));
    }
    rows.push_back(opener(TR_KEY("View Report"), "description", {}, [this] { viewReport(); }));
    rows.push_back(command(TR_KEY("Export Reports To USB"), "usb", [this] { series.exportReports(); }));
    rows.push_back(command(TR_KEY("Flip Screen"), "screen_rotation", [this] { flipScreen(); }));
}

void DiagnosticsControl::addResults(std::vector<Row>& rows) const
{
    for (const SingleReport& test : series.report.TestReports) {
        rows.push_back({.label = TestNameConverter(test.Test),
                        .detail = test.Comments().replace("\n", "; "),
                        .mark = test.Pass()        ? "check_circle"
                                : test.Fail()      ? "cancel"
                                : test.IsRunning() ? "hourglass_top"
                                                   : "",
                        .tone = test.Pass()   ? Row::Tone::Good
                                : test.Fail() ? Row::Tone::Bad
                                              : Row::Tone::Normal,
                        .height = test.Fail() ? 0 : Theme::touchHeight,
                        .id = idOf(test.Test)});
    }
}

void DiagnosticsControl::followRunningTest()
{
    // Scrolls just once for a running test: followed remembers it, so later polls leave the list
    // where the user has moved it.
    const auto running = std::ranges::find_if(series.report.TestReports, &SingleReport::IsRunning);
    if (running == series.report.TestReports.end() || std::exchange(followed, running->Test) == running->Test)
        return;
    // Lays out the new rows now, because their rectangles and the list's height are read next.
    body().activate();
    const QRect row = list().rowRect(list().indexOf(idOf(running->Test)));
    // A row whose top is at -30 scrolls by -30, one that ends 50 below the list by 50, and a fully
    // visible one by 0.
    list().scrollBy(std::min(row.top(), 0) + std::max(row.bottom() - list().height(), 0));
}

void DiagnosticsControl::typeIterations()
{
    auto* const pad =
        new KeyPad(Keypad::whole(1, mostIterations, 10, Aapp::Translate("iterations")).setup, series.iterations());
    connect(pad, &KeyPanel::Cancel, this, &Screen::closeChild);
    connect(pad, &KeyPanel::Enter, this, [this, pad] {
        series.setIterations(Base::roundTo(pad->CurrentValue()));
        closeChild();
    });
    openChild(pad, Cover::Sheet);
}

void DiagnosticsControl::viewReport()
{
    openChild(new DocumentView(GroupNameConverter(series.control.GroupTestReq), series.savedReport(),
                               TextPane::Look::Paper, DocumentView::OtherKeys::Close));
}

/// The two generations of the unit have their displays mounted opposite ways up, so a flip also changes the marker.
void DiagnosticsControl::flipScreen()
{
    // The old value is what selects the generation: from true the flag becomes false, with 90
    // degrees and generation 1; from false it becomes true, with 270 degrees and generation 2.
    const bool firstGeneration = std::exchange(series.control.FlippedScreen, !series.control.FlippedScreen);
    Log.info("Flipping screen");
    Log.info("Result {0}", controller.Unit().display().setOrientation(firstGeneration ? 90 : 270));

    const int generation = firstGeneration ? 1 : 2;
    const int other = firstGeneration ? 2 : 1;
    const Utilities::OptionalPath folder = HardwareMarker::folder(files);
    // The new marker is created before the stale one is deleted, so a failed deletion leaves two
    // of them and not none.
    FileHandler::CreateFile(folder, HardwareMarker::name(firstGeneration));
    Log.info("Gen {0} HW", generation);
    if (const Utilities::OptionalPath stale = FileHandler::GetFile(folder, HardwareMarker::name(!firstGeneration));
        stale && files.DeleteItem(stale, false))
        Log.info("Cleaned up v{0} file, not Gen {0}", other);
    ScreenContext::current().IsV1Hardware = firstGeneration;
}
