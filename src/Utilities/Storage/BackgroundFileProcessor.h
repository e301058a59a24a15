#pragma once

#include "Platform/Clock.h"
#include "Utilities/Storage/Paths.h"

#include <QCoroTask>
#include <QObject>
#include <QThreadPool>

#include <deque>
#include <map>
#include <stop_token>

namespace Utilities {

class FileHandler;

/// A job that went wrong.
struct FileManagementProblem {
    QString Message;       ///< Translated.
    bool IsExport = false; ///< A copy; otherwise a deletion.
    Path Item;
    OptionalPath Dest;
    /// The item lay on a drive that has been pulled since: its path may name a file of another drive by now, so the
    /// job is not tried again.
    bool DriveGone = false;
    /// Where on its drive `Dest` lay, from the drive's root, once that drive has gone: a copy tried again goes to the
    /// same folder of the drive plugged in then.
    OptionalPath DestOnDrive;

    bool operator==(const FileManagementProblem&) const = default;
};

/// The queue of copies and deletions. Its jobs run in order, one at a time, on a worker thread; everything that it
/// offers belongs to the interface thread. Queuing starts nothing unless `kickoff` says so, but a queue that is already
/// working goes on into the new jobs.
class BackgroundFileProcessor : public QObject {
    Q_OBJECT

public:
    BackgroundFileProcessor(FileHandler& files, Platform::Clock& clock);
    /// Abandons the jobs that are left. A copy under way leaves its destination as it was.
    ~BackgroundFileProcessor() override;

    /// Copies a file, or everything inside a folder, into `destination`. Only `force` replaces a file that is there.
    /// A `discreet` job is not counted in `Total`.
    void QueueCopy(const OptionalPath& item, const OptionalPath& destination, bool force, bool discreet = false);
    /// As `QueueCopy`, into `destination` on the USB drive, which is the folder `belowProduct` of the drive's product
    /// folder. When there is none, for the drive has gone, the problem left remembers that folder, so that a retry
    /// delivers the copy there once a drive is back.
    void QueueCopyToDrive(const OptionalPath& item, const OptionalPath& destination, const Path& belowProduct,
                          bool force);
    /// Copies a file, or every file below a folder, to its counterpart on the USB drive. `force` holds for a file only.
    void Export(const Path& item, bool kickoff, bool force);
    /// Deletes a file, or a folder with its contents. With `kickoff` and without `no_ui` it asks the operator first;
    /// a question withdrawn, even just after its answer, deletes nothing.
    QCoro::Task<> Delete(Path item, bool kickoff, bool no_ui, bool discreet = false, std::stop_token withdrawal = {});
    /// Deletes the folder and its contents, discreetly.
    void DeleteFolderContents(const Path& folder, bool kickoff);
    /// Yes or No, naming the item. A withdrawn question answers No.
    [[nodiscard]] QCoro::Task<bool> AskDeleteItem(Path item, std::stop_token withdrawal = {});
    void Kickoff();
    /// A drive that has been pulled takes along the jobs still to come on it, each left as a problem, and what the
    /// problems say to copy to or from it, the job under way included once it fails: another drive put in its place
    /// may hold other files under the same names.
    void ForgetDrive(const Path& drive);

    /// The folder on the USB drive that matches the one in which a recording or a screenshot lies; made when missing.
    [[nodiscard]] OptionalPath GetUSBBuddy(const Path& file);
    /// Where a copy that went wrong was going: its destination, or the same folder on the USB drive plugged in now,
    /// made when missing. None when no drive is plugged in to hold it.
    [[nodiscard]] OptionalPath DestinationOf(const FileManagementProblem& problem);

    /// The jobs of the batch that the operator is shown. It returns to 0 shortly after the last one, unless more have
    /// been queued meanwhile: those belong to the same batch.
    [[nodiscard]] int Total() const { return total; }
    [[nodiscard]] int Remain() const { return static_cast<int>(todo.size()); }
    [[nodiscard]] bool InfoAvailable() const { return total > 0 || !problems.empty(); }

    [[nodiscard]] const std::vector<FileManagementProblem>& Messages() const { return problems; }
    void AddMessage(FileManagementProblem problem);
    void RemoveMessage(const FileManagementProblem& problem);
    void ClearMessages();

signals:
    /// `Total`, `Remain` or `InfoAvailable` may have changed.
    void changed();
    void messagesChanged();

private:
    struct Job {
        Path item;
        OptionalPath destination; ///< None for a deletion.
        bool force = false;
        bool toUsb = false; ///< The destination lay on a USB drive when the copy was queued.
    };

    void append(Job job, bool discreet);
    void queueDeletion(const Path& item, bool discreet);
    void startNextJob();
    void finishJob(std::optional<FileManagementProblem> problem);
    /// What is left of a problem once that drive has gone.
    static void forget(FileManagementProblem& problem, const Path& drive);

    // On the worker thread.
    [[nodiscard]] std::optional<FileManagementProblem> perform(const Job& job) const;
    /// Gives the reason when it fails.
    [[nodiscard]] std::optional<QString> copy(const Job& job) const;
    [[nodiscard]] std::optional<QString> copyThere(const Job& job) const;

    FileHandler& files;
    std::deque<Job> todo;                        ///< While working, the first is the job under way.
    std::multimap<Path, OptionalPath> scheduled; ///< The destinations of `todo`, by item.
    std::vector<FileManagementProblem> problems;
    int total = 0;
    bool working = false;
    std::vector<Path> goneUnderWay; ///< Drives pulled while the job under way touched them.
    Platform::Timer batchEnd;       ///< Runs while a finished batch is still on show.
    std::stop_source abandon;
    QThreadPool worker;
};

} // namespace Utilities
