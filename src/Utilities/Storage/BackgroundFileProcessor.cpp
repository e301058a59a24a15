#include "Utilities/Storage/BackgroundFileProcessor.h"

#include "Base/Log.h"
#include "Base/SafeFile.h"
#include "Platform/Clock.h"
#include "Utilities/Storage/FileHandler.h"
#include "Utilities/Text/Aapp.h"

namespace Utilities {
namespace {

using namespace std::chrono_literals;

constexpr Base::Logger Log{"BackgroundFileProcessor"};

/// How long a finished batch stays on show.
constexpr auto batchLinger = 1500ms;

QString textOf(const std::error_code& failure)
{
    return QString::fromStdString(failure.message());
}

QString differentFileText()
{
    return Aapp::Translate("A different file of that name exists.");
}

/// A copy is done when its destination already holds the very same bytes, whatever their date.
std::optional<QString> unlessTheSame(const Path& source, const Path& present)
{
    return haveSameContent(source, present) ? std::nullopt : std::optional(differentFileText());
}

QString cannotBeCreatedText(const Path& item)
{
    return Aapp::Translate("Cannot copy {0}\nThe destination cannot be created", nameOf(item));
}

QString unpluggedText(const FileManagementProblem& problem)
{
    const QString reason = Aapp::Translate("External Storage Device unplugged");
    const QString name = nameOf(problem.Item);
    return problem.IsExport ? Aapp::Translate("Cannot copy {0}:\n{1}", name, reason)
                            : Aapp::Translate("Cannot delete {0}:\n{1}", name, reason);
}

} // namespace

BackgroundFileProcessor::BackgroundFileProcessor(FileHandler& files, Platform::Clock& clock)
    : files(files), batchEnd(clock, batchLinger, Platform::Timer::Mode::SingleShot)
{
    worker.setMaxThreadCount(1);
    connect(&batchEnd, &Platform::Timer::timeout, this, [this] {
        total = 0;
        emit changed();
    });
    connect(this, &BackgroundFileProcessor::messagesChanged, this, &BackgroundFileProcessor::changed);
}

BackgroundFileProcessor::~BackgroundFileProcessor()
{
    abandon.request_stop();
    worker.waitForDone();
}

void BackgroundFileProcessor::QueueCopy(const OptionalPath& item, const OptionalPath& destination, bool force,
                                        bool discreet)
{
    if (!item) {
        Log.info("Ignoring null copy to {0}", destination.value_or("").filename());
    } else if (!destination) {
        const QString message = cannotBeCreatedText(*item);
        Log.warn(message);
        AddMessage({message, true, *item});
    } else if (!isFolder(*item)) {
        append({*item, destination, force, files.IsOnUsb(*destination)}, discreet);
    } else {
        for (const Path& child : itemsIn(item)) {
            if (isFolder(child))
                QueueCopy(child, files.GetFolder(destination, nameOf(child)), force, discreet);
            else if (isFile(child) && !Base::isTemporaryName(child))
                QueueCopy(child, destination, force, discreet);
        }
    }
}

void BackgroundFileProcessor::QueueCopyToDrive(const OptionalPath& item, const OptionalPath& destination,
                                               const Path& belowProduct, bool force)
{
    if (destination || !item)
        return QueueCopy(item, destination, force);
    FileManagementProblem left{
        .IsExport = true, .Item = *item, .DestOnDrive = Path(FileHandler::ProductFolderName) / belowProduct};
    // Where the drive in now cannot hold the folder either, that is why, and not a drive that has gone.
    left.Message = files.GetUSBRoot() && !DestinationOf(left) ? cannotBeCreatedText(*item) : unpluggedText(left);
    Log.warn(left.Message);
    AddMessage(std::move(left));
}

void BackgroundFileProcessor::Export(const Path& item, bool kickoff, bool force)
{
    if (isFolder(item)) {
        for (const Path& child : itemsIn(item)) {
            if (isFolder(child) || (isFile(child) && !Base::isTemporaryName(child)))
                Export(child, false, false);
        }
    } else if (const OptionalPath buddy = GetUSBBuddy(item); buddy || files.GetUSBRoot()) {
        QueueCopy(item, buddy, force);
    } else {
        // Sent with no drive in, it has a counterpart on whichever drive comes, and a retry finds it there.
        FileManagementProblem left{.IsExport = true, .Item = item};
        left.Message = unpluggedText(left);
        Log.warn(left.Message);
        AddMessage(std::move(left));
    }
    if (kickoff)
        Kickoff();
}

OptionalPath BackgroundFileProcessor::GetUSBBuddy(const Path& file)
{
    const auto usbFolderFor = [this](const QString& name) -> OptionalPath {
        if (name == FileHandler::ScreenshotsFolderName)
            return files.GetFolder(files.GetUSBRoot(), FileHandler::PicturesFolderName);
        return name == FileHandler::DataFilesFolderName ? files.GetFolder(files.GetUSBRoot(), name) : std::nullopt;
    };
    const Path last = file.parent_path();
    const Path middle = last.parent_path();
    // The unit's own folders lie directly in a root; deeper down, such a name is a technique's.
    const bool inRoot =
        nameOf(middle) == FileHandler::ScreenshotsFolderName || nameOf(middle) == FileHandler::DataFilesFolderName;
    const OptionalPath parent = inRoot && FileHandler::SpecialFolderNames.contains(nameOf(last))
                                    ? usbFolderFor(nameOf(middle))
                                    : files.GetFolder(usbFolderFor(nameOf(middle.parent_path())), nameOf(middle));
    return files.GetFolder(parent, nameOf(last));
}

OptionalPath BackgroundFileProcessor::DestinationOf(const FileManagementProblem& problem)
{
    if (problem.Dest || !problem.DestOnDrive)
        return problem.Dest;
    const OptionalPath product = files.GetUSBRoot();
    OptionalPath folder = product ? std::optional(product->parent_path()) : std::nullopt;
    for (const Path& part : *problem.DestOnDrive)
        folder = files.GetFolder(folder, nameOf(part));
    return folder;
}

QCoro::Task<> BackgroundFileProcessor::Delete(Path item, bool kickoff, bool no_ui, bool discreet,
                                              std::stop_token withdrawal)
{
    if (kickoff && !no_ui) {
        const QPointer alive(this);
        const bool confirmed = co_await AskDeleteItem(item, withdrawal);
        if (!alive || !confirmed || withdrawal.stop_requested())
            co_return;
    }
    queueDeletion(item, discreet);
    if (kickoff)
        Kickoff();
}

void BackgroundFileProcessor::DeleteFolderContents(const Path& folder, bool kickoff)
{
    Delete(folder, kickoff, true, true);
}

QCoro::Task<bool> BackgroundFileProcessor::AskDeleteItem(Path item, std::stop_token withdrawal)
{
    const PopupSettings question{.Message =
                                     Aapp::Translate("Are you sure you want to permanently delete {0}", toText(item)),
                                 .Btn1Text = Aapp::Translate("Yes"),
                                 .Btn3Text = Aapp::Translate("No"),
                                 .Default = 2,
                                 .Withdrawal = std::move(withdrawal)};
    const int answer = co_await files.OperatorPrompt().ask(question);
    co_return answer == 1;
}

void BackgroundFileProcessor::queueDeletion(const Path& item, bool discreet)
{
    const auto waiting = scheduled.lower_bound(item);
    if (waiting == scheduled.end() || waiting->first != item) {
        if (isFolder(item)) {
            for (const Path& child : itemsIn(item))
                queueDeletion(child, discreet);
        }
        append({item}, discreet);
    } else if (const OptionalPath& destination = waiting->second) {
        Log.warn("error {0} is already scheduled to be copied to {1}", item.filename(), destination->filename());
        AddMessage({Aapp::Translate("Cannot delete {0}\nIt is scheduled for copying", nameOf(item)), false, item});
    } else {
        Log.warn("error {0} is already scheduled to be deleted", item.filename());
    }
}

void BackgroundFileProcessor::append(Job job, bool discreet)
{
    scheduled.emplace(job.item, job.destination);
    todo.push_back(std::move(job));
    batchEnd.stop();
    total += discreet ? 0 : 1;
    emit changed();
}

void BackgroundFileProcessor::AddMessage(FileManagementProblem problem)
{
    problems.push_back(std::move(problem));
    emit messagesChanged();
}

void BackgroundFileProcessor::RemoveMessage(const FileManagementProblem& problem)
{
    if (const auto found = std::ranges::find(problems, problem); found != problems.end()) {
        problems.erase(found);
        emit messagesChanged();
    }
}

void BackgroundFileProcessor::ClearMessages()
{
    problems.clear();
    emit messagesChanged();
}

void BackgroundFileProcessor::Kickoff()
{
    if (!working)
        startNextJob();
}

void BackgroundFileProcessor::ForgetDrive(const Path& drive)
{
    const auto onDrive = [&](const Job& job) {
        return isWithin(job.item, drive) || (job.destination && isWithin(*job.destination, drive));
    };
    // The job under way is the worker's, and fails by itself.
    if (working && onDrive(todo.front()))
        goneUnderWay.push_back(drive);
    for (auto job = working ? std::next(todo.begin()) : todo.begin(); job != todo.end();) {
        if (!onDrive(*job)) {
            ++job;
            continue;
        }
        FileManagementProblem left{{}, job->destination.has_value(), job->item, job->destination};
        left.Message = unpluggedText(left);
        problems.push_back(std::move(left));
        scheduled.erase(scheduled.lower_bound(job->item));
        job = todo.erase(job);
    }
    for (FileManagementProblem& problem : problems)
        forget(problem, drive);
    emit messagesChanged();
}

void BackgroundFileProcessor::forget(FileManagementProblem& problem, const Path& drive)
{
    const bool fromTheDrive = isWithin(problem.Item, drive);
    const bool toTheDrive = problem.Dest && isWithin(*problem.Dest, drive);
    if (fromTheDrive)
        problem.Message = unpluggedText(problem);
    problem.DriveGone = problem.DriveGone || fromTheDrive;
    if (toTheDrive)
        problem.DestOnDrive = problem.Dest->lexically_relative(drive);
    if (fromTheDrive || toTheDrive)
        problem.Dest.reset();
}

void BackgroundFileProcessor::startNextJob()
{
    working = !todo.empty();
    if (!working) {
        batchEnd.start();
        return;
    }
    worker.start([this, job = todo.front()] {
        QMetaObject::invokeMethod(
            this, [this, problem = perform(job)] { finishJob(problem); }, Qt::QueuedConnection);
    });
}

void BackgroundFileProcessor::finishJob(std::optional<FileManagementProblem> problem)
{
    scheduled.erase(scheduled.lower_bound(todo.front().item));
    todo.pop_front();
    for (const Path& drive : std::exchange(goneUnderWay, {})) {
        if (problem)
            forget(*problem, drive);
    }
    if (problem)
        AddMessage(*std::move(problem));
    startNextJob();
    emit changed();
}

std::optional<FileManagementProblem> BackgroundFileProcessor::perform(const Job& job) const
{
    const QString name = nameOf(job.item);
    if (job.destination) {
        const std::optional<QString> reason = copy(job);
        if (!reason)
            return std::nullopt;
        Log.because(*reason).warn(job.item);
        return FileManagementProblem{Aapp::Translate("Cannot copy {0}:\n{1}", name, *reason), true, job.item,
                                     job.destination};
    }

    const bool folder = isFolder(job.item);
    if (folder)
        files.Folders().TryDeleteCachedFolder(job.item);
    std::error_code failure;
    if (std::filesystem::remove(job.item, failure))
        return std::nullopt;
    const QString reason = textOf(failure ? failure : std::make_error_code(std::errc::no_such_file_or_directory));
    Log.because(reason).warn(folder ? "error deleting dir {0}" : "{0}", job.item);
    return FileManagementProblem{folder ? Aapp::Translate("Cannot delete folder {0}\nIt is not empty", name)
                                        : Aapp::Translate("Cannot delete {0}:\n{1}", name, reason),
                                 false, job.item};
}

std::optional<QString> BackgroundFileProcessor::copy(const Job& job) const
{
    const std::optional<QString> reason = copyThere(job);
    // What failed as the drive went would speak of a missing file, as though the unit's own were gone.
    std::error_code gone;
    if (reason && job.toUsb && !std::filesystem::is_directory(*job.destination, gone))
        return Aapp::Translate("External Storage Device unplugged");
    return reason;
}

std::optional<QString> BackgroundFileProcessor::copyThere(const Job& job) const
{
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(job.item, failure);
    if (failure)
        return textOf(failure);
    const OptionalPath target = placeFor(job.destination, nameOf(job.item));
    if (!target)
        return textOf(std::make_error_code(std::errc::invalid_argument));
    if (!std::filesystem::is_directory(*job.destination, failure))
        return textOf(std::make_error_code(std::errc::no_such_file_or_directory));

    if (Base::mayBeTakenForTemporary(*target))
        return FileHandler::TemporaryNameRefusal();
    if (!job.force && isFile(*target))
        return unlessTheSame(job.item, *target);
    const bool onUsb = files.IsOnUsb(*job.destination);
    if (!files.CheckDiskSpace(job.destination, onUsb, 2 * size))
        return Aapp::Translate("There is not enough space left on the {0} device.", FileHandler::DeviceName(onUsb));

    // Without `force`, a file that has appeared under the name meanwhile, from a save or an upload, stays.
    failure = copyFile(job.item, *target, abandon.get_token(), job.force ? IfTaken::Replace : IfTaken::Keep);
    if (failure == std::errc::file_exists)
        return unlessTheSame(job.item, *target);
    if (failure == std::errc::device_or_resource_busy)
        return differentFileText(); // It is being written, by a save of that name.
    return failure ? std::optional(textOf(failure)) : std::nullopt;
}

} // namespace Utilities
