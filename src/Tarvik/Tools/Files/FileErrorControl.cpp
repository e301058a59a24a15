#include "Tarvik/Tools/Files/FileErrorControl.h"

#include "CoreTarvik/Store/FileHandler.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "Utilities/Text/Aapp.h"

using Utilities::FileManagementProblem;

namespace {

constexpr int actionRows = 3;

/// Data files and screenshots have a place on whichever drive is plugged in; anything else only where it was sent.
bool isRecording(const FileHandler& files, const Utilities::Path& item)
{
    const auto liesIn = [&](const Utilities::OptionalPath& library, const char* folder) {
        return library && Utilities::isWithin(item, *library / folder);
    };
    return liesIn(files.DatafilesLibrary(), FileHandler::DataFilesFolderName) ||
           liesIn(files.PicturesLibrary(), FileHandler::ScreenshotsFolderName);
}

/// A problem is tried again only as it was listed when asked for: a drive that went meanwhile has changed it, and
/// one whose file lay on a drive that went would name whatever file another drive holds under that path.
bool canBeTriedAgain(const Utilities::BackgroundFileProcessor& queue, const FileManagementProblem& problem)
{
    return !problem.DriveGone && std::ranges::find(queue.Messages(), problem) != queue.Messages().end();
}

} // namespace

FileErrorControl::FileErrorControl() : Processor(files.Processor())
{
    const auto clearSelected = [this] {
        for (const FileManagementProblem& problem : selected())
            Processor.RemoveMessage(problem);
    };
    setSoftKeys({Aapp::Translate("Retry Selected"), [this] { retry(selected()); }},
                {Aapp::Translate("Overwrite Selected"), [this] { overwrite(selected()); }},
                {Aapp::Translate("Clear Selected"), clearSelected});
    follow(Processor, &Utilities::BackgroundFileProcessor::messagesChanged);
    // Whatever holds a path of the drive in use before may be another drive by now.
    connect(&system, &SystemOptions::UsbPresenceChanged, this, [this] { questionsOverTheDrive.request_stop(); });
}

void FileErrorControl::refresh()
{
    setTitle(Aapp::Translate("Review File Errors"));
    std::vector rows{command(TR_KEY("Retry\nAll"), "replay", [this] { retry(Processor.Messages()); }),
                     command(TR_KEY("Overwrite\nAll"), "file_copy", [this] { overwrite(Processor.Messages()); }),
                     command(TR_KEY("Clear\nAll"), "clear_all", [this] { Processor.ClearMessages(); })};
    QHash<QString, int> repeats;
    for (const FileManagementProblem& problem : Processor.Messages()) {
        const QString name = Utilities::toText(problem.Item) + problem.Message;
        rows.push_back({.label = problem.Message.section(u'\n', 0, 0),
                        .detail = problem.Message.section(u'\n', 1),
                        .mark = "error",
                        .tone = Row::Tone::Bad,
                        .id = name + QString::number(repeats[name]++)});
    }
    present(std::move(rows));
}

FileErrorControl::Problems FileErrorControl::selected() const
{
    const int index = list().current() - actionRows;
    return index < 0 ? Problems() : Problems{Processor.Messages().at(index)};
}

QCoro::Task<> FileErrorControl::retry(Problems problems)
{
    const QPointer self(this);
    const QPointer queue(&Processor);
    questionsOverTheDrive = {};
    const std::stop_token overTheDrive = questionsOverTheDrive.get_token();
    for (const FileManagementProblem& problem : problems) {
        if (!canBeTriedAgain(*queue, problem))
            continue;
        if (problem.IsExport) {
            copyAgain(problem, false);
            continue;
        }
        const std::stop_token withdrawal = files.IsOnUsb(problem.Item) ? overTheDrive : std::stop_token();
        co_await queue->Delete(problem.Item, true, false, false, withdrawal);
        if (!queue)
            co_return;
        queue->RemoveMessage(problem);
        if (!self || hasEnded())
            break;
    }
    if (!problems.empty())
        queue->Kickoff();
}

void FileErrorControl::overwrite(Problems problems)
{
    std::erase_if(problems, [this](const FileManagementProblem& problem) {
        return !problem.IsExport || !canBeTriedAgain(Processor, problem);
    });
    for (const FileManagementProblem& problem : problems)
        copyAgain(problem, true);
    if (!problems.empty())
        Processor.Kickoff();
}

void FileErrorControl::copyAgain(const FileManagementProblem& problem, bool force)
{
    // One whose drive is still out stays listed as it is, since that is still why it cannot go.
    const Utilities::OptionalPath destination = Processor.DestinationOf(problem);
    if (!destination && problem.DestOnDrive)
        return;
    Processor.RemoveMessage(problem);
    // Logs, crash dumps and technique backups have no counterpart on the drive: they go where they were sent.
    if (isRecording(files, problem.Item))
        Processor.Export(problem.Item, false, force);
    else
        Processor.QueueCopy(problem.Item, destination, true);
}
