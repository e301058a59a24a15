#include "CoreTarvik/Store/System/Updater.h"

#include "Base/Log.h"
#include "Utilities/Storage/ZipArchive.h"
#include "Utilities/Text/Aapp.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrentRun>

namespace {

using namespace std::chrono_literals;
using Platform::Companion;
using Utilities::OptionalPath;
using Utilities::Path;

constexpr Base::Logger Log{"Updater"};

bool softwareUpdateFailed(const QString& reason)
{
    Log.because(reason).error("software update");
    return false;
}

QString checkFailed(const char* reason)
{
    Log.because(reason).error("windows update");
    return "Failed to run Windows Update";
}

} // namespace

Updater::Updater(Platform::Unit& unit, Utilities::FileHandler& files, std::function<bool()> isWatched)
    : unit(unit), files(files), isWatched(std::move(isWatched))
{
    connect(&unit.power(), &Platform::Power::refused, this, [this](Platform::PowerRequest request) {
        if (state == State::Committed)
            refusedAfterCommit = request;
    });
}

QCoro::Task<> Updater::PerformSoftwareUpdate(Path package, std::optional<Base::FileIdentity> chosen)
{
    // Both would share the staging folder, and the tool would commit a mix of the two.
    if (state != State::Idle) {
        Log.warn("an update is already under way; {0} is not installed", package);
        co_return;
    }
    const QPointer alive(this);
    state = State::Installing;
    refusedAfterCommit.reset();
    transcript.clear();
    say(Aapp::Translate("Un-zipping {0}.\n", Utilities::toText(package)));
    const OptionalPath folder = files.GetFolder(files.Places().temporary, "SwUpdate");
    bool installed = co_await unpack(package, chosen, folder);
    if (installed)
        installed = co_await stageAndCommit(*folder);
    if (!alive)
        co_return;
    if (!installed)
        say(Aapp::Translate("Failed to install update\n"));
    // A committed update is installed by the restart that the system brings; until then it is still under way.
    state = installed ? State::Committed : State::Idle;
    emit SoftwareUpdateEnded();
}

void Updater::say(const QString& text)
{
    transcript += text;
    emit Output(text);
}

QCoro::Task<bool> Updater::unpack(Path package, std::optional<Base::FileIdentity> chosen, OptionalPath folder)
{
    if (!folder)
        co_return softwareUpdateFailed("no folder to extract into");
    Utilities::BackgroundFileProcessor& queue = files.Processor();
    for (const Path& leftover : Utilities::itemsIn(folder))
        queue.Delete(leftover, false, false);
    queue.Kickoff();
    while (queue.Remain() > 0) {
        if (!co_await unit.clock().delay(250ms, this))
            co_return false;
    }

    const QPointer alive(this);
    // A package that was gone when it was chosen is no other file's to stand in for.
    chosen = chosen.value_or(Base::FileIdentity{});
    QFuture<std::optional<Utilities::ExtractionFailure>> extraction =
        QtConcurrent::run(Utilities::extractArchive, package, *folder, chosen);
    const std::optional<Utilities::ExtractionFailure> failure = co_await extraction;
    if (!alive)
        co_return false;
    if (failure && failure->anotherFile)
        say(Aapp::Translate("The package on the USB drive is no longer the one that was chosen.") + '\n');
    if (failure)
        co_return softwareUpdateFailed(failure->reason);

    for (const Utilities::FileManagementProblem& problem : std::vector(queue.Messages()))
        say(problem.Message + '\n');
    queue.ClearMessages();
    co_return true;
}

QCoro::Task<bool> Updater::stageAndCommit(Path folder)
{
    const QPointer alive(this);
    say('\n' + Aapp::Translate("Staging update.") + '\n');
    for (const Path& item : Utilities::itemsIn(folder)) {
        Log.info("-stage {0}", item);
        const QStringList stage{"-stage", Utilities::toText(item)};
        const std::optional<int> exitCode = co_await runTool(stage);
        if (!alive || !exitCode)
            co_return softwareUpdateFailed("the update tool did not run");
        Log.info("stage returned {0}.", *exitCode);
    }

    say('\n' + Aapp::Translate("Restart will happen automatically when complete.") + "\n\n");
    const QStringList commit{"-commit"};
    const std::optional<int> exitCode = co_await runTool(commit);
    if (!exitCode)
        co_return softwareUpdateFailed("the update tool did not run");
    Log.info("commit returned {0}.", *exitCode);
    co_return *exitCode == 0;
}

QCoro::Task<std::optional<int>> Updater::runTool(QStringList arguments)
{
    return unit.updateTool().run(std::move(arguments), [self = QPointer(this)](const QString& text) {
        if (self)
            self->say(text);
    });
}

QCoro::Task<QString> Updater::PerformWindowsUpdate(bool force)
{
    if (force && !files.DeleteItem(checkLog(), false))
        co_return checkFailed("the old log cannot be deleted");

    qsizetype shown = 0;
    if (!checkLog()) {
        if (!Utilities::FileHandler::CreateFile(files.Places().local, Companion::UpdateCheckRequestFile))
            co_return checkFailed("the request cannot be written");
        if (!co_await awaitCheckLog())
            co_return QString();
    } else if (relayCheckLog(shown)) {
        files.DeleteItem(checkLog(), false);
        co_return QString("Complete");
    }

    while (isWatched() && !relayCheckLog(shown)) {
        if (!co_await unit.clock().delay(100ms, this))
            co_return QString();
        if (!checkLog())
            co_return checkFailed("the log has gone");
    }
    co_return QString();
}

QCoro::Task<bool> Updater::awaitCheckLog()
{
    emit Output(Aapp::Translate("Waiting for Windows Update to start"));
    const Platform::Uptime deadline = unit.clock().now() + 10s;
    while (!checkLog() && unit.clock().now() < deadline) {
        if (!co_await unit.clock().delay(250ms, this))
            co_return false;
        emit Output(".");
    }
    emit Output("\n");
    if (checkLog())
        co_return true;
    emit Output(Aapp::Translate("Failed to Perform Windows Update"));
    co_return false;
}

bool Updater::relayCheckLog(qsizetype& shown)
{
    QString text = Utilities::FileHandler::ReadTextFile(files.Places().local, Companion::UpdateCheckLog).value_or("");
    const bool complete = text.contains(Companion::UpdateCheckEnd);
    QStringList lines = text.remove('\r').split('\n');
    // What follows the last line end is still being written, unless the check is over.
    if (!complete || lines.last().isEmpty())
        lines.removeLast();
    for (; shown < lines.size(); ++shown)
        emit Output(lines[shown] + '\n');
    return complete;
}

OptionalPath Updater::checkLog() const
{
    return Utilities::FileHandler::GetFile(files.Places().local, Companion::UpdateCheckLog);
}
