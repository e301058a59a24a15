/*
 * Tests the queue that copies and deletes files in the background, using real folders for the
 * unit's storage and for a plugged drive. The usual path is to record files, queue jobs, start
 * them with Kickoff, wait until Remain() is zero, and then compare the folders and the reported
 * problems. Pulling a drive is imitated by moving its folder away, before, during or after the
 * work. Time shown to the operator runs on the test clock, so tests step it forward by exact
 * amounts.
 */
#include "Utilities/Storage/FileHandler.h"
#include "Utilities/System/SystemOptions.h"
#include "support/Unit/TestUnit.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using Utilities::Path;

struct FileQueue : testing::Test, TestUnit {
    Utilities::FileHandler files{unit};
    // Refers to the processor inside files, so files has to be declared first.
    Utilities::BackgroundFileProcessor& queue = files.Processor();
    const Path stored = places().documents / "Data Files/Bolt Holes/Wing";
    // Runs while the fixture is built, so each test starts with the drive already plugged in.
    const Path drive = plugDrive();
    // Where an export of stored ends up: the same folders, under Tarvik on the drive.
    const Path exported = drive / "Tarvik/Data Files/Bolt Holes/Wing";

    // Returns the path so that a call can write a file and queue it in one expression. The default
    // content is 7 bytes long, which the free space test relies on.
    Path record(const std::string& name, const QByteArray& content = "samples")
    {
        writeFile(stored / name, content);
        return stored / name;
    }

    // Starts the queue and waits for it to empty. A failed ASSERT_TRUE leaves only this function,
    // so the calling test still goes on to its own checks.
    void work()
    {
        queue.Kickoff();
        ASSERT_TRUE(runUntil([&] { return queue.Remain() == 0; }));
    }

    std::vector<QString> problems() const
    {
        std::vector<QString> texts;
        for (const Utilities::FileManagementProblem& problem : queue.Messages())
            texts.push_back(problem.Message);
        return texts;
    }
};

/// The queue hears of a pulled drive while a copy to it is under way, or only once the copies have failed.
struct CopiesToAPulledDrive : FileQueue, testing::WithParamInterface<bool> {};
// Bool() runs the test with false and with true; the lambda turns the value into a readable test
// name.
INSTANTIATE_TEST_SUITE_P(, CopiesToAPulledDrive, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "HeardWhileUnderWay" : "HeardAfterwards";
});

TEST_P(CopiesToAPulledDrive, SayThatTheDriveWasUnplugged)
{
    queue.Export(record("a.tvk"), false, false);
    queue.QueueCopy(record("b.tvk"), exported, true);
    // Moving the folder away makes the path vanish, as unplugging does, while both jobs are still
    // queued.
    fs::rename(drive, root / "pulled/STICK");
    queue.Kickoff();
    // With true, the queue hears of the loss between the start and the wait; with false, only
    // after both copies have failed. The texts must come out the same.
    if (GetParam())
        queue.ForgetDrive(drive);
    work();
    if (!GetParam())
        queue.ForgetDrive(drive);
    EXPECT_THAT(problems(), testing::UnorderedElementsAre("Cannot copy a.tvk:\nExternal Storage Device unplugged",
                                                          "Cannot copy b.tvk:\nExternal Storage Device unplugged"));
    EXPECT_THAT(namesIn(stored), ElementsAre("a.tvk", "b.tvk"));
}

TEST_F(FileQueue, JobsWaitForTheStartRunInOrderAndTakeLateOnesAlong)
{
    const Path first = record("a.tvk");
    fs::create_directory(drive / "second");
    queue.QueueCopy(first, drive, false);
    queue.QueueCopy(drive / "a.tvk", drive / "second", false); // Works only after the first.
    // Time alone starts nothing: without Kickoff both jobs are still waiting after five seconds.
    clock.advance(5s);
    EXPECT_EQ(queue.Total(), 2);
    EXPECT_EQ(queue.Remain(), 2);

    queue.Kickoff();
    // Queued after Kickoff, this job joins the running batch and needs no second start.
    queue.QueueCopy(record("late.tvk"), drive / "second", false);
    ASSERT_TRUE(runUntil([&] { return queue.Remain() == 0; }));
    EXPECT_THAT(namesIn(drive / "second"), ElementsAre("a.tvk", "late.tvk"));
    // The modification time survives two copies, first to the drive and then on to "second".
    EXPECT_EQ(fs::last_write_time(drive / "second/a.tvk"), fs::last_write_time(first));

    // A finished batch stays on show for 1.5 seconds: it still counts 3 jobs at 1400 ms and is
    // gone 100 ms later.
    clock.advance(1400ms);
    EXPECT_EQ(queue.Total(), 3);
    clock.advance(100ms);
    EXPECT_FALSE(queue.InfoAvailable());
}

TEST_F(FileQueue, JobsQueuedJustAfterABatchStayOnShowUntilTheyAreDone)
{
    queue.QueueCopy(record("a.tvk"), drive, false);
    work();
    clock.advance(1s);
    queue.QueueCopy(record("b.tvk"), drive, false);
    // Two seconds have now passed since the first batch ended, more than the 1.5 it stays on show,
    // but the waiting job keeps both in the count.
    clock.advance(1s);
    EXPECT_EQ(queue.Total(), 2) << "a job that is still to be done has left the indicator";

    work();
    // The 1.5 seconds are counted anew from the end of the second job.
    clock.advance(1400ms);
    EXPECT_EQ(queue.Total(), 2);
    clock.advance(100ms);
    EXPECT_EQ(queue.Total(), 0);
}

TEST_F(FileQueue, AFolderGoesAfterItsContentsOnceTheOperatorAgrees)
{
    record("a.tvk");
    record("sub/b.tvk");
    record("z.tvk");
    // Button 3 declines the deletion and button 1, used further down, agrees to it.
    int answer = 3;
    files.OperatorPrompt().setPopupHandler([&](const PopupSettings& popup) {
        EXPECT_TRUE(popup.IsValid() && popup.Default == 2 && popup.Message.endsWith("Bolt Holes/Wing"));
        // The answer goes in as a parameter because a coroutine copies its parameters into its own
        // frame. A capture would live in the temporary lambda, which is gone by the time a
        // suspended task resumes.
        return [](int button) -> QCoro::Task<int> { co_return button; }(answer);
    });
    await(queue.Delete(stored, true, false));
    EXPECT_EQ(queue.Remain(), 0);

    answer = 1;
    await(queue.Delete(stored, true, false));
    // Three files and two folders, sub and Wing, are a job each. A folder must come after what it
    // holds, or it could not be removed.
    EXPECT_EQ(queue.Total(), 5);
    work();
    EXPECT_FALSE(fs::exists(stored));
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(FileQueue, DiscreetJobsAreDoneButNotShown)
{
    record("a.tvk");
    queue.DeleteFolderContents(stored, false);
    // One job for a.tvk and one for the folder itself, which goes as well.
    EXPECT_EQ(queue.Remain(), 2);
    EXPECT_FALSE(queue.InfoAvailable());
    work();
    EXPECT_FALSE(fs::exists(stored));
}

TEST_F(FileQueue, AFileThatWaitsToBeCopiedIsNotDeleted)
{
    const Path wanted = record("a.tvk");
    queue.Export(wanted, false, false);
    queue.Delete(record("b.tvk"), false, true);
    // Covers a.tvk, which is refused because its copy is pending, and b.tvk, which is already
    // queued. Only the folder adds a job, so copy, b.tvk and folder make 3.
    queue.Delete(stored, false, true);
    EXPECT_EQ(queue.Remain(), 3) << "b.tvk is queued once";
    work();

    // The second problem follows from the first: a.tvk was kept, so the folder is not empty when
    // its turn comes.
    EXPECT_THAT(problems(), ElementsAre("Cannot delete a.tvk\nIt is scheduled for copying",
                                        "Cannot delete folder Wing\nIt is not empty"));
    EXPECT_THAT(namesIn(stored), ElementsAre("a.tvk"));
    EXPECT_THAT(namesIn(exported), ElementsAre("a.tvk"));
    ASSERT_FALSE(queue.Messages().empty());
    queue.RemoveMessage(queue.Messages().front());
    EXPECT_THAT(problems(), ElementsAre("Cannot delete folder Wing\nIt is not empty"));
}

TEST_F(FileQueue, ExportsMirrorTheStoredFolders)
{
    // This folder's own name is dropped on export: Tarvo/Tools/menu.jpg becomes
    // Tarvik/Pictures/Tools/menu.jpg.
    const Path screenshots = places().pictures / "Tarvo";
    writeFile(screenshots / "Tools/menu.jpg", "x");
    writeFile(screenshots / "Bolt Holes/Wing/crack.jpg", "x");
    // Lies in neither the documents nor the pictures, so there is no folder on the drive to mirror
    // it to.
    writeFile(places().local / "a/b/stray.txt", "x");
    queue.Export(screenshots, false, false);
    queue.Export(places().local / "a/b/stray.txt", false, false);
    work();

    EXPECT_TRUE(fs::exists(drive / "Tarvik/Pictures/Tools/menu.jpg"));
    EXPECT_TRUE(fs::exists(drive / "Tarvik/Pictures/Bolt Holes/Wing/crack.jpg"));
    EXPECT_THAT(problems(), ElementsAre("Cannot copy stray.txt\nThe destination cannot be created"));
}

TEST_F(FileQueue, ATechniqueNamedLikeOneOfTheUnitsOwnFoldersIsExportedUnderItsApplication)
{
    const Path screenshots = places().pictures / "Tarvo";
    // Here these names stand one level below Bolt Holes. They must stay there and not be taken for
    // folders at the top, as Tools directly under the pictures is.
    for (const char* technique : {"Applications", "ProbeInfo", "Tools"}) {
        writeFile(screenshots / "Bolt Holes" / technique / "crack.jpg", "x");
        writeFile(stored.parent_path() / technique / "run.tvk", "x");
    }
    queue.Export(screenshots, false, false);
    queue.Export(stored.parent_path(), false, false);
    work();

    EXPECT_THAT(problems(), IsEmpty());
    for (const char* technique : {"Applications", "ProbeInfo", "Tools"}) {
        EXPECT_TRUE(fs::exists(drive / "Tarvik/Pictures/Bolt Holes" / technique / "crack.jpg")) << technique;
        EXPECT_TRUE(fs::exists(exported.parent_path() / technique / "run.tvk")) << technique;
    }
}

TEST_F(FileQueue, AnotherFileOfTheSameNameIsReportedAndOnlyForceReplacesIt)
{
    // Same name and same content as the recording, so it is passed over without a problem.
    writeFile(exported / "same.tvk", "samples");
    writeFile(exported / "yesterday.tvk", "SAMPLES"); // Of the same size, as recordings with a full buffer all are.
    writeFile(exported / "other.tvk", "older");
    record("same.tvk");
    record("yesterday.tvk");
    const Path other = record("other.tvk");
    queue.Export(stored, false, false);
    work();
    EXPECT_THAT(problems(), ElementsAre("Cannot copy other.tvk:\nA different file of that name exists.",
                                        "Cannot copy yesterday.tvk:\nA different file of that name exists."));
    EXPECT_EQ(contentOf(exported / "yesterday.tvk"), "SAMPLES");
    queue.ClearMessages();

    unit.settings().set("storage/usb_free_bytes", "13"); // Twice the size is asked for.
    queue.Export(other, false, true);
    work();
    EXPECT_THAT(problems(), ElementsAre("Cannot copy other.tvk:\nThere is not enough space left on the USB device."));
    // A forced copy that is refused for lack of space must leave the older file as it was.
    EXPECT_EQ(contentOf(exported / "other.tvk"), "older");

    // Needed are 2 x 7 = 14 bytes, so 13 was one too few and exactly 14 is enough.
    unit.settings().set("storage/usb_free_bytes", "14");
    queue.Export(other, false, true);
    work();
    EXPECT_EQ(contentOf(exported / "other.tvk"), "samples");
    EXPECT_THAT(namesIn(exported), ElementsAre("other.tvk", "same.tvk", "yesterday.tvk"));
}

TEST_F(FileQueue, APulledDriveLosesNothingAndDoesNotComeBack)
{
    for (const char* name : {"a.tvk", "b.tvk", "c.tvk"})
        record(name, QByteArray(3'000'000, 's'));
    // With true as its second argument the export starts without Kickoff; the wait below already
    // sees jobs finish.
    queue.Export(stored, true, false);
    // Ends once at least one file is done, so the drive is pulled with up to two jobs left.
    ASSERT_TRUE(runUntil([&] { return queue.Remain() < 3; }));
    fs::rename(drive, root / "pulled/STICK");
    work();

    // A copy that created its missing target folders would bring the drive's path back as an
    // ordinary folder.
    EXPECT_FALSE(fs::exists(drive));
    EXPECT_THAT(namesIn(stored), ElementsAre("a.tvk", "b.tvk", "c.tvk"));
    for (const Path& file : Utilities::filesIn(stored)) {
        const bool arrived =
            contentOf(root / "pulled/STICK/Tarvik/Data Files/Bolt Holes/Wing" / file.filename()) == contentOf(file);
        const bool reported = std::ranges::count(queue.Messages(), file, &Utilities::FileManagementProblem::Item) == 1;
        // Each file has either arrived whole or been reported once, never both and never neither.
        // Comparing contents makes a partly written copy count as not arrived.
        EXPECT_NE(arrived, reported) << file;
    }
    // At least one copy must have failed, or the drive was pulled too late to test anything.
    EXPECT_THAT(problems(), testing::Not(IsEmpty()));
}

TEST_F(FileQueue, JobsLeftOnAPulledDriveAreNotDoneOnAnotherPutInItsPlace)
{
    Utilities::SystemOptions system(unit.storage(), files);
    // Here the watcher has to notice the pulled drive and tell the queue; the test never calls
    // ForgetDrive itself.
    system.StartUsbWatcher();
    const Path techniques = drive / "Tarvik/Techniques/Bolt Holes/Wing";
    writeFile(techniques / "Wing.xml", "the drive's");
    writeFile(drive / "Tarvik/old.tvk", "the drive's");
    const Path technique = record("Wing.xml", "the unit's");
    // An older problem whose destination is on the drive. It keeps its text when the drive goes
    // but must lose that destination.
    queue.AddMessage({"Cannot copy Wing.xml:\nA different file of that name exists.", true, technique, techniques});
    queue.Export(record("a.tvk"), false, false);
    queue.QueueCopy(technique, techniques, true); // In place of the drive's copy.
    queue.Delete(drive / "Tarvik/old.tvk", false, true);
    EXPECT_EQ(queue.Remain(), 3);

    pullDrive();
    // The same paths now hold another drive's files, so a job that went by path alone would
    // overwrite or delete them.
    for (const Path& file : {techniques / "Wing.xml", drive / "Tarvik/old.tvk"})
        writeFile(file, "another drive's");
    clock.advance(500ms);
    work();
    EXPECT_THAT(namesIn(drive / "Tarvik"), ElementsAre("Techniques", "old.tvk"));
    EXPECT_EQ(contentOf(techniques / "Wing.xml"), "another drive's");
    // The older problem stays first, and the three jobs follow in the order in which they were
    // queued.
    EXPECT_THAT(problems(), ElementsAre("Cannot copy Wing.xml:\nA different file of that name exists.",
                                        "Cannot copy a.tvk:\nExternal Storage Device unplugged",
                                        "Cannot copy Wing.xml:\nExternal Storage Device unplugged",
                                        "Cannot delete old.tvk:\nExternal Storage Device unplugged"));
    EXPECT_THAT(queue.Messages(), testing::Each(testing::Field(&Utilities::FileManagementProblem::Dest, std::nullopt)))
        << "none sends a copy again to where that drive was";
    EXPECT_THAT(queue.Messages(), ElementsAre(testing::Field(&Utilities::FileManagementProblem::DriveGone, false),
                                              testing::Field(&Utilities::FileManagementProblem::DriveGone, false),
                                              testing::Field(&Utilities::FileManagementProblem::DriveGone, false),
                                              testing::Field(&Utilities::FileManagementProblem::DriveGone, true)))
        << "only the deletion named a file of that drive";
}

TEST_F(FileQueue, AJobUnderWayWhenItsDriveIsPulledFailsAsTheDriveGone)
{
    queue.Delete(drive / "Tarvik/gone.tvk", true, true); // Starts at once, and fails: there is no such file.
    // Comes before work() takes up the result, so the failure is put down to the drive and not to
    // the missing file.
    queue.ForgetDrive(drive);
    work();
    ASSERT_THAT(problems(), ElementsAre("Cannot delete gone.tvk:\nExternal Storage Device unplugged"));
    EXPECT_TRUE(queue.Messages().front().DriveGone);
}

} // namespace
