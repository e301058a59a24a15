/*
 * Drives runs of the self-tests through the controller and follows them with a timer. A poll
 * brings the report up to date, decides whether a finished run is followed by another or saved,
 * and composes the message before signalling the change. A series ends with an abort, a run that
 * did not pass, or the last of the runs asked for.
 */
#include "Tarvik/Tools/Unit/DiagnosticsSeries.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"

using namespace std::chrono_literals;

namespace {

struct AskedRuns {
    int count = 0;
};

/// Of "text = value", only the text has a translation.
QString translated(const QString& message)
{
    const QStringList parts = message.split(" = ");
    return parts.size() == 1 ? Aapp::Translate(message) : Aapp::Translate(parts[0].trimmed()) + " = " + parts[1];
}

} // namespace

DiagnosticsSeries::DiagnosticsSeries(ECController& controller)
    : controller(controller), timer(controller.Unit().clock(), 150ms)
{
    report.InstSN = controller.State().SerialNumber();
    connect(&timer, &Platform::Timer::timeout, this, &DiagnosticsSeries::poll);
}

int DiagnosticsSeries::iterations()
{
    return ScreenContext::current().memory<AskedRuns>().count;
}

void DiagnosticsSeries::setIterations(int count)
{
    iterations_remaining = ScreenContext::current().memory<AskedRuns>().count = std::max(count, 0);
    emit changed();
}

void DiagnosticsSeries::start()
{
    report.NumTests = int(std::ranges::count(control.TestStates(), true));
    // A resumed run keeps its place in the series. This is read before the start, which is handed
    // the report; a refused start leaves the count and the timer as they were.
    const int remaining = report.IsPaused() ? iterations_remaining : iterations();
    if (!controller.StartDiagnostics(report, control))
        return;
    iterations_remaining = remaining;
    timer.start();
    poll();
}

void DiagnosticsSeries::pause()
{
    controller.OnDiagPause(control);
}

void DiagnosticsSeries::abort()
{
    controller.OnDiagAbort(control);
}

void DiagnosticsSeries::end()
{
    timer.stop();
    abort();
}

void DiagnosticsSeries::poll()
{
    controller.UpdateDiag(control, report);
    report.PopulateResults(control);
    const bool aborted = control.Action == DiagAction::ABORT || endedElsewhere();
    // finishRun starts the next run or saves the report, so it may be reached only for a run that
    // is done and not aborted; the order of these tests sees to that.
    const bool kept = !report.IsDone() || aborted || finishRun();
    // After an abort there is nothing more to learn, and polling on would wipe out the message of an export.
    if (aborted && report.IsDone())
        timer.stop();

    generalMessage = translated(report.GeneralMessage);
    // With 5 asked for and 3 remaining this is run 3 of 5; with 0 asked for it is run 1 of 1.
    if (control.IterationsAllowed())
        generalMessage += '\n' + Aapp::Translate("Processing Diagnostics: {0} of {1}",
                                                 iterations() - iterations_remaining + 1, std::max(iterations(), 1));
    if (!kept)
        generalMessage += '\n' + Aapp::Translate("The report was not saved");
    failureTold = std::ranges::any_of(report.TestReports, &SingleReport::Fail) || !kept;
    emit changed();
}

bool DiagnosticsSeries::endedElsewhere() const
{
    const bool ours = control.Action == DiagAction::START || control.Action == DiagAction::CONTINUE;
    return ours && !controller.runningDiagnostics();
}

bool DiagnosticsSeries::finishRun()
{
    // With 3 asked for, the count goes 3, 2, 1 and the third run is saved; a run that did not pass
    // is saved at once and ends the series.
    if (report.allPassed() && control.IterationsAllowed() && iterations_remaining >= 2) {
        --iterations_remaining;
        // Refused while the instrument is missing, with the banner saying why: nothing of the series is kept then.
        if (controller.StartDiagnostics(report, control))
            controller.UpdateDiag(control, report);
        else
            timer.stop();
        return true;
    }
    timer.stop();
    return controller.Files().SaveDiagnostics(report.toHTML(control), BuildDiagFileName());
}

QString DiagnosticsSeries::BuildDiagFileName() const
{
    // In the order of the values of GroupTestReq, which index it; at throws for a value beyond the
    // last. The name holds no time, so savedReport can build it again.
    constexpr std::array groupCodes{"_DiagInt", "_Diag18pin", "_ArrayTest", "_AsFound", "_Cal"};
    return report.InstSN + groupCodes.at(static_cast<std::size_t>(control.GroupTestReq)) + ".html";
}

QString DiagnosticsSeries::savedReport() const
{
    const Utilities::OptionalPath folder = Utilities::findFolder(controller.Files().DocumentsLibrary(), "diag");
    return FileHandler::ReadTextFile(folder, BuildDiagFileName()).value_or(QString());
}

QCoro::Task<> DiagnosticsSeries::exportReports()
{
    const QPointer self(this);
    const QString outcome = co_await controller.Files().BackupDiagnostics();
    if (!self || outcome.isEmpty())
        co_return;
    generalMessage = outcome;
    // Success is recognised by its translated text, so that text has to match the one
    // BackupDiagnostics returns.
    failureTold = outcome != Aapp::Translate("Backup complete");
    emit changed();
}
