/*
 * Drives the file management pages over real folders below the fixture's `root`, and judges them
 * by the bytes that end up on disk. Choosing a row or a soft key queues work in
 * `files.Processor()`, `finishFileJobs` carries it out, and what fails is kept in `Messages()` and
 * listed under "File Management Errors". The USB stick is the folder usb/STICK, which lies under
 * `pulled` while it is out. Files written to the same path after `pullDrive` therefore stand for
 * another drive, and several tests check that nothing meant for the first one touches them.
 */
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "CoreTarvik/Store/Serving/ServingHost.h"
#include "CoreTarvik/Store/Serving/SharedFolders.h"
#include "Tarvik/Tools/Files/BrowserBars.h"
#include "Tarvik/Tools/Media/PictureView.h"
#include "Tarvik/Widgets/Screen/TitleBar.h"
#include "ToolsTest.h"

#include <ranges>

namespace fs = std::filesystem;

namespace {

struct FileScreens : ToolsTest {
    // The members below are initialised before this body runs, so the stick is already plugged in
    // when the watcher starts.
    FileScreens() { system.StartUsbWatcher(); }

    void browse(const QString& manager, const QString& content)
    {
        open(Kind::FileManagement);
        selectRows({manager, content});
    }

    /// Pictures "0.jpg", "1.jpg" ..., each a pixel wider than the one before.
    static void addScreenshots(const fs::path& folder, int count)
    {
        // The widths, 480, 481, 482 and so on, let a test tell which picture is shown. The hue
        // limits `count` to six: index 5 gives 350, while index 6 would give 420, beyond the 359
        // that `fromHsv` accepts. A failed save ends only this helper, not the calling test.
        fs::create_directories(folder);
        for (int index = 0; index < count; ++index) {
            QImage image(480 + index, 800, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(70 * index, 160, 200));
            ASSERT_TRUE(image.save(Utilities::toText(folder / (std::to_string(index) + ".jpg"))));
        }
    }

    /// A technique file that reads as one, told from others by `mark`.
    static QByteArray technique(const QByteArray& mark)
    {
        // The mark goes into an XML comment after the document, so files with different marks
        // differ in their bytes and still read as the same technique.
        return TarvoTechnique().saveTechnique() + "<!-- " + mark + " -->\n";
    }

    void addTechnique(const fs::path& root, const std::string& name, const QByteArray& mark)
    {
        writeTechniqueFile(root, name, technique(mark));
    }

    static void writeTechniqueFile(const fs::path& root, const std::string& name, const QByteArray& content)
    {
        writeFile(root / "Sub-Surface" / name / (name + ".xml"), content);
    }

    // Initialising this member plugs the stick in, so deriving from this fixture is enough to have
    // a drive. The order of declaration counts as well: `screenshots` and `recordings` are built
    // from `techniqueFolder`.
    const fs::path drive = plugDrive() / "Tarvik";
    const fs::path techniqueFolder = "Surface Cracks/Default Pencil";
    const fs::path screenshots = *files.PicturesLibrary() / "Tarvo" / techniqueFolder;
    const fs::path recordings = *files.DatafilesLibrary() / "Data Files" / techniqueFolder;
};

using FileDriveGoes = WhenTheDriveGoes<FileScreens>;
INSTANTIATE_TEST_SUITE_P(, FileDriveGoes, testing::Bool(), FileDriveGoes::nameOf);

/// Techniques imported from the drive, or backed up to it.
struct TechniqueCopies : FileScreens, testing::WithParamInterface<bool> {
    // Without the installed ones, a backup lists only what a test stores.
    TechniqueCopies() { fs::remove_all(own); }

    // The parameter swaps the two ends, so one test body covers both directions: an import reads
    // from the drive and writes to `own`, a backup does the reverse.
    [[nodiscard]] bool importing() const { return GetParam(); }
    [[nodiscard]] fs::path from() const { return importing() ? drive / "Techniques" : own; }
    [[nodiscard]] fs::path to() const { return importing() ? own : drive / "Techniques"; }
    // Builds the label with its count at the end: `rowOf("New ", 1)` is "Import All New 1" or
    // "Backup All New 1". A `set` that isn't empty has to bring its own trailing space.
    [[nodiscard]] QString rowOf(const QString& set, int count) const
    {
        return (importing() ? "Import All " : "Backup All ") + set + QString::number(count);
    }

    const fs::path own = places().documents / "Applications";
};
INSTANTIATE_TEST_SUITE_P(, TechniqueCopies, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Import" : "Backup"; });

// Only renames the stick's folder. No frame runs in here, so whatever the caller does next meets a
// drive that is gone while the unit may still count on it.
void pullUnnoticed(FileScreens& unit)
{
    fs::create_directories(unit.root / "pulled");
    fs::rename(unit.root / "usb/STICK", unit.root / "pulled/STICK");
}

// The row is highlighted while the drive is still in, because a noticed loss could take the row
// away. Pressing comes straight after the rename, and the one frame lets the unit act on the
// press.
void sendFromTheRow(FileScreens& unit, const QString& label)
{
    unit.goTo(label);
    pullUnnoticed(unit);
    unit.screen->select();
    unit.runFrame();
}

// The path goes unused because the row exports whole folders; the parameter is there to fit
// `sendAsTheDriveGoes`.
void exportLogsAsTheDriveGoes(FileScreens& unit, const fs::path&)
{
    unit.open(Kind::FileManagement);
    sendFromTheRow(unit, "Export Logs To USB");
}

/// As "Copy To USB" and the picture viewer send it.
void exportAsTheDriveGoes(FileScreens& unit, const fs::path& source)
{
    pullUnnoticed(unit);
    unit.files.Processor().Export(source, true, false);
}

/// A copy to the drive, queued as the screen that sends it queues it.
struct SentToTheDrive {
    // Becomes the first part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* kind;
    // A function and not a path, because the table is built before any fixture exists whose
    // folders it could name.
    fs::path (*source)(FileScreens&);
    fs::path destination; ///< Below the drive's "Tarvik".
    bool recording;       ///< Sent to its counterpart on the drive, as "Copy To USB" sends it.
    /// Sends it by its screen, just as the drive goes, before the unit has noticed.
    void (*sendAsTheDriveGoes)(FileScreens&, const fs::path& source);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const SentToTheDrive& sent, std::ostream* out)
{
    *out << sent.kind;
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// the struct. Each destination must agree with the folder that the screen itself picks, since the
// tests look for the file there.
const SentToTheDrive sentToTheDrive[] = {
    {"Log", [](FileScreens& unit) { return *FileHandler::ChooseLogFolder(unit.places()) / "Log - 20230228.log"; },
     "Logs", false, exportLogsAsTheDriveGoes},
    {"CrashDump", [](FileScreens& unit) { return unit.places().local / "CrashDump/core"; }, "Logs", false,
     exportLogsAsTheDriveGoes},
    {"TechniqueBackup",
     [](FileScreens& unit) { return unit.places().documents / "Applications/Sub-Surface/Weld/Weld.xml"; },
     "Techniques/Sub-Surface/Weld", false,
     [](FileScreens& unit, const fs::path& source) {
         fs::remove_all(unit.places().documents / "Applications"); // Only this one is backed up.
         // Replaces the text that the test put there. A backup lists only files that read as a
         // technique, so "what was sent" would never get a row.
         writeFile(source, FileScreens::technique("weld"));
         unit.browse("Technique Manager", "Backup To USB");
         sendFromTheRow(unit, "Backup All 1");
     }},
    {"Recording", [](FileScreens& unit) { return unit.recordings / "a.tvk"; },
     "Data Files/Surface Cracks/Default Pencil", true, exportAsTheDriveGoes},
    {"Screenshot", [](FileScreens& unit) { return unit.screenshots / "0.jpg"; },
     "Pictures/Surface Cracks/Default Pencil", true, exportAsTheDriveGoes},
};

/// Each kind of copy, cut off by the drive that it was going to, or sent as it goes, and then tried again by "Retry
/// All" or "Overwrite All".
struct ACopyCutOffByAPulledDrive : FileScreens, testing::WithParamInterface<std::tuple<SentToTheDrive, const char*>> {
    [[nodiscard]] const SentToTheDrive& copy() const { return std::get<0>(GetParam()); }

    /// Queued and left waiting, as the jobs behind the one under way are when the drive goes.
    fs::path queueAndPull()
    {
        const fs::path source = copy().source(*this);
        writeFile(source, "what was sent");
        if (copy().recording) {
            // `Export` works out the place on the drive by itself, whereas `QueueCopy` is told the
            // folder, which is made beforehand while the drive is still in.
            files.Processor().Export(source, false, false);
        } else {
            fs::create_directories(drive / copy().destination);
            files.Processor().QueueCopy(source, drive / copy().destination, true);
        }
        pullDrive();
        return source;
    }

    // For tests that expect exactly one problem. Any other number yields a text that matches no
    // expectation, so the comparison fails readably instead of indexing an empty list.
    [[nodiscard]] QString detailOfTheProblem()
    {
        const QStringList details = detailsOfTheProblems();
        return details.size() == 1 ? details[0] : "not one problem";
    }

    [[nodiscard]] QStringList detailsOfTheProblems()
    {
        QStringList details;
        // The first line of a message says what failed and the rest says why. Only the rest is
        // kept, so kinds of copy with different first lines can be compared with one text.
        for (const Utilities::FileManagementProblem& problem : files.Processor().Messages())
            details << problem.Message.section(u'\n', 1);
        return details;
    }

    // Works with the drive in or out. When it is out, the hub opens with a chooser in front, which
    // has to be closed before the hub's own rows can be reached.
    void tryAgain()
    {
        open(Kind::FileManagement);
        if (!system.UsbAvailable())
            screen->arrowLeft(); // Without a drive, the kinds of internal files are offered at once.
        selectRows({"File Management Errors", std::get<1>(GetParam())});
        finishFileJobs();
    }
};
// Five kinds of copy times two buttons make ten cases for each test of this fixture.
INSTANTIATE_TEST_SUITE_P(, ACopyCutOffByAPulledDrive,
                         testing::Combine(testing::ValuesIn(sentToTheDrive),
                                          testing::Values("Retry All", "Overwrite All")),
                         [](const auto& info) {
                             // Names a case "LogRetried" or "LogOverwritten", going by the first
                             // letter of the button's label. The label itself can't be used, as
                             // test names may not contain its space.
                             return std::string(std::get<0>(info.param).kind) +
                                    (std::get<1>(info.param)[0] == 'R' ? "Retried" : "Overwritten");
                         });

} // namespace

TEST_P(ACopyCutOffByAPulledDrive, IsDeliveredWhereItWasGoingOnceTheDriveIsBack)
{
    const fs::path source = queueAndPull();
    EXPECT_EQ(detailOfTheProblem(), "External Storage Device unplugged");
    // What the copy under way as the drive went left there, longer than the file, as the next copy finds it.
    const fs::path pulled = root / "pulled/STICK/Tarvik" / copy().destination;
    // This lies inside the pulled stick's folder, so the leftover comes back with the stick when
    // it is plugged in again.
    fs::create_directories(pulled);
    writeFile(Base::temporaryNameOf(pulled / source.filename()), "half of an older copy, and then some more");
    plugDrive();
    open(Kind::FileManagement);
    selectRows({"File Management Errors", std::get<1>(GetParam())});
    finishFileJobs();
    // "what was sent" has 13 bytes and the leftover has more. Had the copy written over the
    // leftover without emptying it first, the tail of the old text would still follow.
    EXPECT_EQ(contentOf(drive / copy().destination / source.filename()), "what was sent");
    EXPECT_FALSE(fs::exists(Base::temporaryNameOf(drive / copy().destination / source.filename())));
    EXPECT_THAT(files.Processor().Messages(), testing::IsEmpty());
}

// The retry must fail for the same reason and replace its problem, not add a second one:
// `detailOfTheProblem` returns the reason only while exactly one is listed.
TEST_P(ACopyCutOffByAPulledDrive, TriedAgainWhileTheDriveIsStillOutIsStillListedAsUnplugged)
{
    queueAndPull();
    open(Kind::FileManagement);
    screen->arrowLeft(); // Without a drive, the kinds of internal files are offered at once.
    selectRows({"File Management Errors", std::get<1>(GetParam())});
    finishFileJobs();
    EXPECT_EQ(detailOfTheProblem(), "External Storage Device unplugged");
}

TEST_P(ACopyCutOffByAPulledDrive, SentAsTheDriveGoesIsListedAsUnpluggedUntilItIsBackAndThenDelivered)
{
    const fs::path source = copy().source(*this);
    writeFile(source, "what was sent");
    copy().sendAsTheDriveGoes(*this, source);
    // Read after sending, not before, because the technique backup puts its own content into the
    // source file.
    const QByteArray sent = contentOf(source);
    finishFileJobs();
    clock.advance(500ms);
    const QStringList unplugged = detailsOfTheProblems();
    // `Each` also holds for an empty list, so the list must be shown to have entries first. There
    // may be several, as the log row sends more than a single file.
    ASSERT_THAT(unplugged, Not(testing::IsEmpty()));
    EXPECT_THAT(unplugged, testing::Each(QString("External Storage Device unplugged")));

    tryAgain();
    EXPECT_EQ(detailsOfTheProblems(), unplugged) << "tried again with the drive still out";
    EXPECT_FALSE(fs::exists(root / "usb/STICK")) << "a pulled drive's folders are not made again";

    plugDrive();
    tryAgain();
    EXPECT_EQ(contentOf(drive / copy().destination / source.filename()), sent);
    EXPECT_THAT(files.Processor().Messages(), testing::IsEmpty());
}

TEST_F(FileScreens, AnImportThatRunsOutOfRoomKeepsTheOldTechniqueAndCanBeCompleted)
{
    const fs::path own = places().documents / "Applications";
    const fs::path old = own / "Sub-Surface/Changed/Changed.xml";
    addTechnique(own, "Same", "same");
    addTechnique(own, "Changed", "old");
    // Set back by an hour so that the drive's copy is clearly the newer one, whatever the
    // resolution of the file system's time stamps.
    fs::last_write_time(old, fs::last_write_time(old) - 1h);
    for (const auto& [name, content] : {std::pair{"One", "1"}, {"Two", "2"}, {"Same", "same"}, {"Changed", "new"}})
        addTechnique(drive / "Techniques", name, content);

    browse("Technique Manager", "Import To Tarvik");
    // "One" and "Two" are missing on the unit and count as new, "Changed" is newer on the drive,
    // which makes 3 in all. "Same" has equal bytes on both sides, so it is in no count and only
    // the note mentions it.
    EXPECT_THAT(rowLabels(page), ElementsAre("Import All 3", "Import All New 2", "Import All Newer 1"));
    EXPECT_FALSE(texts().contains("Same"));
    EXPECT_TRUE(texts().contains("1 Identical Techniques not shown"));
    picture("techniques");

    unit.settings().set("storage/free_bytes", "1000");
    selectRows({"Import All 3"});
    finishFileJobs();
    // With 1000 bytes free the import fails, and the old file must still be whole: a copy may not
    // touch its target before the new content is complete.
    EXPECT_EQ(contentOf(old), technique("old"));
    picture("hub");

    unit.settings().set("storage/free_bytes", "9000000000");
    selectRows({"File Management Errors"});
    picture("errors");
    selectRows({"Overwrite All"});
    finishFileJobs();
    EXPECT_EQ(contentOf(old), technique("new"));
    EXPECT_EQ(contentOf(own / "Sub-Surface/Two/Two.xml"), technique("2"));
    // Leads back to the hub, whose errors row is there only as long as problems are listed.
    screen->arrowLeft();
    EXPECT_THAT(rowLabels(page), Not(Contains("File Management Errors")));
}

TEST_P(FileDriveGoes, ADriveSwappedUnderTheTechniqueManagerClosesItBeforeAnythingIsImported)
{
    addTechnique(drive / "Techniques", "One", "1");
    browse("Technique Manager", "Import To Tarvik");
    ASSERT_EQ(front().title(), "Technique Management");
    pullDrive();
    // Written to the same path after the pull, this is a second drive with a technique of the same
    // name. It is there before the unit gets any time to react, so the path alone can't reveal the
    // swap.
    addTechnique(drive / "Techniques", "One", "another drive's technique of that name");
    runFor(500ms);
    EXPECT_EQ(popups, QStringList{"External Storage Device unplugged"});
    EXPECT_EQ(front().title(), "File Management / USB Drive");
    // What the operator would have pressed on the list of that drive's techniques.
    screen->select();
    finishFileJobs();
    EXPECT_FALSE(exists(places().documents / "Applications/Sub-Surface/One"));
}

TEST_F(FileScreens, AnImportBringsATechniqueOnlyUnderANameThatTheUnitKeeps)
{
    // The list would show the first three trimmed, under another name than their folders'; the set-up of the last
    // would lie in the folder of the unit's copy of the last used technique.
    const std::vector<std::string> refused{" Wing", "Wing\u3000", "\u00a0Wing", "Last Used"};
    // "Keel" is the control: one good name among the refused ones shows that they are turned down
    // singly and the import still goes ahead.
    addTechnique(drive / "Techniques", "Keel", "technique");
    for (const std::string& name : refused)
        addTechnique(drive / "Techniques", name, "technique");

    browse("Technique Manager", "Import To Tarvik");
    EXPECT_THAT(rowLabels(page), ElementsAre("Import All 1"));
    // The three are a leading plain space, a trailing ideographic space and a leading no-break
    // space, so the check has to know more than the ASCII space.
    EXPECT_TRUE(texts().contains("3 Techniques not shown: a name may not begin or end with a space"));
    EXPECT_TRUE(texts().contains("1 Techniques not shown: the name Last Used is kept for the last technique used"));
    selectRows({"Import All 1"});
    finishFileJobs();
    const std::vector<std::string> stored = namesIn(places().documents / "Applications/Sub-Surface");
    // `Contains` and not an exact list, because the unit's own installed techniques lie in the
    // same folder.
    EXPECT_THAT(stored, Contains("Keel"));
    for (const std::string& name : refused)
        EXPECT_THAT(stored, Not(Contains(name)));
}

TEST_P(TechniqueCopies, AFileThatDoesNotReadAsATechniqueIsListedAsSuchAndCopiedByNoRow)
{
    const QByteArray whole = technique("damaged");
    addTechnique(to(), "Cut", "good");
    addTechnique(to(), "Changed", "old");
    // Both targets are made older, so by its date alone the damaged "Cut" would count as newer and
    // replace the good one.
    for (const char* name : {"Cut", "Changed"}) {
        const fs::path file = to() / "Sub-Surface" / name / (std::string(name) + ".xml");
        fs::last_write_time(file, fs::last_write_time(file) - 1h);
    }
    // Half of the file leaves the XML unclosed, as a copy that was broken off would.
    writeTechniqueFile(from(), "Cut", whole.first(whole.size() / 2));
    addTechnique(from(), "Changed", "new");
    addTechnique(from(), "Good", "good");

    browse("Technique Manager", importing() ? "Import To Tarvik" : "Backup To USB");
    // "Good" is new and "Changed" is newer, which gives 2 in all. "Cut" adds to no count; it gets
    // a row of its own that says why.
    EXPECT_THAT(rowLabels(page), ElementsAre(rowOf("", 2), rowOf("New ", 1), rowOf("Newer ", 1)));
    EXPECT_EQ(row("Sub-Surface/Cut").value, "Cannot Be Read, Not Copied");
    picture(importing() ? "damaged-import" : "damaged-backup");
    selectRows({rowOf("", 2)});
    finishFileJobs();
    EXPECT_EQ(contentOf(to() / "Sub-Surface/Cut/Cut.xml"), technique("good"));
    EXPECT_EQ(contentOf(to() / "Sub-Surface/Changed/Changed.xml"), technique("new"));
    EXPECT_EQ(contentOf(to() / "Sub-Surface/Good/Good.xml"), technique("good"));
    // Leaving out the damaged file is not a failed job, so nothing may be listed as a problem.
    EXPECT_THAT(files.Processor().Messages(), testing::IsEmpty());
}

TEST_F(FileScreens, ARecordingIsReviewedCopiedExportedAndDeleted)
{
    state.setTechniqueState(TechFunction::TechView);
    record(1s);
    const fs::path file = saveDataFile("run");

    browse("Tarvik File Manager", "Data Files");
    // The browser opens in the folder of the live technique. Two levels up is the list of
    // applications, from which the walk back down starts.
    press("Up One Level");
    press("Up One Level");
    selectRows({"Surface Cracks", "Default Pencil"});
    picture("browser");
    selectRows({"run.tvk"});
    EXPECT_TRUE(state.ReviewMode());

    open(Kind::FileManagement, true);
    EXPECT_EQ(highlightedLabel(page), "run.tvk");
    press("Copy To USB");
    screen->arrowLeft();
    runFor(2600ms);
    finishFileJobs();
    EXPECT_EQ(contentOf(drive / "Data Files" / techniqueFolder / "run.tvk"), contentOf(file));

    browse("Export Data as CSV to USB", "Data Files");
    EXPECT_EQ(row("run.tvk").value, "Export");
    selectRows({"run.tvk"});
    runFor(100ms);
    EXPECT_EQ(row("run.tvk").value, "Exported");
    EXPECT_FALSE(contentOf(drive / "Data Files" / techniqueFolder / "run.csv").isEmpty());

    // `button` is the answer given to the question that "Delete" asks: 3 leaves the file alone, 1
    // deletes it.
    button = 3;
    press("Delete");
    EXPECT_TRUE(exists(file));
    button = 1;
    press("Delete");
    EXPECT_FALSE(exists(file));
    EXPECT_EQ(texts(), "No Files Found");
    // The controller's cached paths must drop the deleted file as well, or it would go on being
    // offered from there.
    EXPECT_TRUE(controller.cached_filepaths().empty());
}

TEST_F(FileScreens, WhatIsWrittenOnTheDateSetIsDatedByItWhereverItIsRead)
{
    // The zone is fixed because the time is late in the day: two hours further east, 22:46:54 on
    // 28 February would already be 00:46:54 on 1 March, and the comparison of dates would fail.
    ASSERT_TRUE(unit.calendar().setTimeZone("Etc/UTC"));
    ASSERT_TRUE(unit.calendar().setDateTime(QDateTime(QDate(2023, 2, 28), QTime(22, 46, 54), Qt::UTC)));
    record(1s);
    saveDataFile("run");
    ASSERT_TRUE(files.SaveDiagnostics("<html></html>", "100427_DiagInt.html"));

    // Each reader returns the date as it shows it, in its own format. When it doesn't find exactly
    // one file, the PC link or the drive returns a text without a date, which fails the check
    // below and appears in its message.
    const std::vector<std::pair<const char*, std::function<QString()>>> readers = {
        {"the file manager",
         [&] {
             browse("Tarvik File Manager", "Data Files");
             return row("run.tvk").detail;
         }},
        {"a report's copy on the drive",
         [&] {
             EXPECT_EQ(await(files.BackupDiagnostics()), "Backup complete");
             const std::vector<std::string> copies = namesIn(drive / "diagnostics");
             return copies.size() == 1 ? QString::fromStdString(copies[0]) : "not one copy";
         }},
        {"the PC link",
         [&] {
             PcLink::FileTransfer::TarvFileId folder;
             folder.set_filecategory(PcLink::FileTransfer::DataFiles);
             folder.set_application("Surface Cracks");
             folder.set_technique("Default Pencil");
             const auto listing = SharedFolders(std::make_shared<ServingHost>(unit, files)).listing(folder);
             if (listing.files_size() != 1)
                 return QString("nothing listed");
             const auto dated = PcLink::FileTransfer::fromSurrogate(listing.files(0).datemodified());
             const auto seconds = std::chrono::floor<std::chrono::seconds>(dated.moment).time_since_epoch().count();
             return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
         }},
    };
    for (const auto& [reader, dateShown] : readers) {
        const QString shown = dateShown();
        EXPECT_TRUE(shown.contains("2/28/2023") || shown.contains("2023-02-28"))
            << reader << ": " << shown.toStdString();
    }
}

TEST_F(FileScreens, EachRecordingIsExportedAndJudgedInTheFoldersOfItsOwnTechniqueWhicheverIsLive)
{
    struct Place {
        const char* application;
        const char* technique;
    };
    const Place live{"Surface Cracks", "Aluminum 500 kHz with Alarm"};
    const Place places[] = {live, {"Surface Cracks", "Aluminum 200 kHz"}, {"Sub-Surface", "Spot Probe 20 kHz"}};
    const auto exportOf = [&](const Place& place) {
        return drive / "Data Files" / place.application / place.technique / "run (2).csv";
    };
    // Goes backwards so that `live` is selected last and is still the live technique for the rest
    // of the test.
    for (const Place& place : places | std::views::reverse) {
        selectTechnique(place.application, place.technique);
        record(1s);
        // Saving one name three times makes the unit number the files, so "run (2)" exists under
        // all three techniques and only the folder tells them apart.
        for (const QString name : {"run", "run", "run"})
            saveDataFile(name);
    }
    const fs::path liveRun =
        *files.DatafilesLibrary() / "Data Files" / live.application / live.technique / "run (2).tvk";
    ASSERT_TRUE(exists(liveRun));
    // Only the live technique's recording is exported beforehand. A row judged by its file name in
    // the live folder would then say "Exported" for the other two as well.
    controller.SaveCSVDataFile(liveRun);
    const QByteArray liveExport = contentOf(exportOf(live));
    ASSERT_FALSE(liveExport.isEmpty());

    for (const Place& place : places) {
        SCOPED_TRACE(place.technique);
        // Compares addresses, so `place` must remain a reference into the array. `live` itself
        // would not do, because the array holds a copy of it.
        const bool own = &place == &places[0];
        browse("Export Data as CSV to USB", "Data Files");
        press("Up One Level");
        press("Up One Level");
        selectRows({place.application, place.technique});
        goTo("run (2).tvk");
        EXPECT_EQ(row("run (2).tvk").value, own ? "Exported" : "Export");
        if (own)
            continue;
        // Emptied so that the comparison below sees this export's message alone.
        faults.clear();
        selectRows({"run (2).tvk"});
        runFor(100ms);
        EXPECT_FALSE(state.ReviewMode());
        EXPECT_EQ(faults, QStringList(Utilities::format("Saved file as:\n\n{0}/\n{1}/\nrun (2).csv", place.application,
                                                        place.technique)));
        EXPECT_TRUE(contentOf(exportOf(place)).startsWith(QByteArray("Technique: ") + place.technique + ','));
        EXPECT_EQ(row("run (2).tvk").value, "Exported");
        // The live folder must still hold its one file with unchanged bytes, which shows that the
        // other technique's export did not land there under the same name.
        EXPECT_EQ(namesIn(exportOf(live).parent_path()), std::vector<std::string>{"run (2).csv"});
        EXPECT_EQ(contentOf(exportOf(live)), liveExport);
    }
}

TEST_F(FileScreens, AnExportIsOfferedAgainWhenAnotherDriveTakesTheUsedOnesPlace)
{
    record(1s);
    saveDataFile("run");
    plugDrive("ZIP");
    browse("Export Data as CSV to USB", "Data Files");
    selectRows({"run.tvk"});
    runFor(100ms);
    EXPECT_EQ(row("run.tvk").value, "Exported");
    pullDrive();
    // "Exported" is judged on the drive in use. ZIP has no such file yet, so once STICK is out the
    // same row offers the export again, and the next one goes to ZIP.
    EXPECT_EQ(row("run.tvk").value, "Export");
    selectRows({"run.tvk"});
    runFor(100ms);
    EXPECT_FALSE(contentOf(root / "usb/ZIP/Tarvik/Data Files" / techniqueFolder / "run.csv").isEmpty());
}

TEST_F(FileScreens, AnExportChosenAsTheToolsCloseIsStillCarriedOutAndSaid)
{
    record(1s);
    saveDataFile("run");
    browse("Export Data as CSV to USB", "Data Files");
    goTo("run.tvk");
    faults.clear();
    // No frame runs between this press and the dismissal, so the export is still pending when its
    // screen goes. It must not depend on that screen for its work or its message.
    screen->select();
    // As a lost link or a start takes the tools away, before the export's frame.
    screen->dismiss();
    runFor(100ms);
    EXPECT_FALSE(contentOf(drive / "Data Files" / techniqueFolder / "run.csv").isEmpty());
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith("Saved file as:"));
}

TEST_F(FileScreens, TheViewerStepsZoomsAndDeletes)
{
    addScreenshots(screenshots, 3);
    browse("Tarvik File Manager", "Screenshots");
    // The thumbnails arrive some time after the rows do, so the test waits until no row has an
    // empty picture.
    ASSERT_TRUE(runUntil([&] { return std::ranges::none_of(list().rows(), &QImage::isNull, &Row::picture); }));
    // The first tap only moves the highlight; a second tap on the highlighted row opens the
    // viewer.
    tapRow(page, "1.jpg");
    picture("thumbnails");
    EXPECT_FALSE(visible<PictureView>(page));
    tapRow(page, "1.jpg");
    const PictureView& view = inFront<PictureView>(page);
    // 481 is the width of "1.jpg" alone. When it is deleted the viewer moves on to the next
    // picture, 482 wide, which is "2.jpg".
    ASSERT_TRUE(runUntil([&] { return view.picture().width() == 481; }));
    picture("viewer");
    screen->select();
    EXPECT_EQ(view.zoomFactor(), 2);

    press("Delete");
    EXPECT_TRUE(runUntil([&] { return view.picture().width() == 482; }));
    press("Close Viewer");
    EXPECT_THAT(rowLabels(page), ElementsAre("0.jpg", "2.jpg"));
    EXPECT_EQ(highlightedLabel(page), "2.jpg");

    // Opens the viewer on "2.jpg". The first "Delete" leaves "0.jpg" in view and the second leaves
    // nothing, so the viewer has to give way to the empty browser and its soft keys.
    screen->select();
    press("Delete");
    press("Delete");
    EXPECT_EQ(texts(), "No Files Found");
    EXPECT_THAT(softKeyTexts(), ElementsAre("Copy To USB", "Delete", "Up One Level"));
}

TEST_P(FileDriveGoes, ADriveSwappedDuringADeleteQuestionEndsItAndTheBrowserWithNothingDeleted)
{
    const fs::path folder = drive / "Pictures" / techniqueFolder;
    for (const bool inTheViewer : {false, true}) {
        SCOPED_TRACE(inTheViewer ? "asked by the picture viewer" : "asked by the list");
        addScreenshots(folder, 1);
        browse("USB File Manager", "Screenshots");
        if (inTheViewer)
            screen->select();
        ASSERT_EQ(visible<PictureView>(page) != nullptr, inTheViewer);
        popups.clear();
        // The answer comes only after ten seconds, which keeps the question open while the drive
        // is swapped underneath it.
        thinkingTime = 10s;
        press("Delete");
        pullDrive();
        writeFile(folder / "0.jpg", "another drive's picture of that name");
        runFor(500ms);
        EXPECT_TRUE(popups.value(0).startsWith("Are you sure you want to permanently delete"));
        EXPECT_EQ(popups.value(1), "External Storage Device unplugged") << "at once";

        // Well past the ten seconds, so a late Yes would have taken effect by now on the other
        // drive's file of the same path.
        runFor(21s);
        EXPECT_EQ(contentOf(folder / "0.jpg"), "another drive's picture of that name");
        EXPECT_EQ(front().title(), "File Management / USB Drive");
        EXPECT_EQ(popups.size(), 2);
        thinkingTime = 0s;
        // The second round pulls the stick again and must not find the first round's one still
        // lying there.
        fs::remove_all(root / "pulled");
    }
}

TEST_F(FileScreens, ADeleteQuestionGoesWithTheBrowserThatAskedIt)
{
    const fs::path folder = drive / "Pictures" / techniqueFolder;
    addScreenshots(folder, 1);
    browse("USB File Manager", "Screenshots");
    thinkingTime = 10s;
    press("Delete");
    // As a lost link or a start takes the tools away while the operator reads the question.
    screen->dismiss();
    runFor(500ms);
    // The question has to be taken back when its browser goes, not left to be answered. The long
    // run below then shows that no answer arrives late either.
    EXPECT_EQ(withdrawals, 1) << "the question outlived the browser, and a Yes would do nothing";
    runFor(21s);
    EXPECT_TRUE(fs::exists(folder / "0.jpg"));
    EXPECT_EQ(popups.size(), 1);
}

TEST_F(FileScreens, WhenTheDriveGoesTheFirstRowTakesTheHighlight)
{
    open(Kind::FileManagement);
    goTo("USB File Manager");
    pullDrive();
    // The highlighted row exists only with a drive, so the highlight has to move to a row that
    // remains, and pressing must act on that one.
    EXPECT_EQ(highlightedLabel(page), "Tarvik File Manager");
    screen->select();
    EXPECT_EQ(front().title(), "Internal Files To Manage");
}

TEST_F(FileScreens, AChooserHalfwayDownHidesNoRowByHalf)
{
    open(Kind::FileManagement);
    RowList& hub = list();
    for (const QString place : {"USB File Manager", "Export Data as CSV to USB", "Technique Manager"}) {
        goTo(place);
        screen->select();
        // The chooser and the hub's rows have different parents, so both are mapped to the
        // coordinates of `page` before they are compared. A row may lie wholly under the chooser
        // or wholly clear of it, but not in between.
        const QRect chooser(front().mapTo(&page, QPoint()), front().size());
        for (int row = 0; row < hub.count(); ++row) {
            const QRect shown = hub.rowRect(row).translated(hub.mapTo(&page, QPoint()));
            EXPECT_TRUE(!shown.intersects(chooser) || chooser.contains(shown))
                << place.toStdString() << ": " << hub.rows()[row].label.toStdString();
        }
        // Closes the chooser, so that the next round's `goTo` acts on the hub again.
        screen->arrowLeft();
    }
}

TEST_F(FileScreens, AHeldKeyGathersSpeedThroughThousandsOfFiles)
{
    // Starting at 10000 gives all the names five digits, so sorting them as text or as numbers
    // comes to the same order.
    for (int index = 0; index < 5000; ++index)
        writeFile(recordings / (std::to_string(10'000 + index) + ".tvk"), "");
    browse("Tarvik File Manager", "Data Files");
    ASSERT_EQ(list().count(), 5000);

    state.ButtonPress(ButtonType::Down);
    ASSERT_TRUE(runUntil([&] { return state.IsHeld(); }, 2s));
    const auto repeat = [&](int times) {
        while (times-- > 0)
            screen->arrowDownAsync();
        return list().current();
    };
    // The first row takes ten repeats: nine leave the highlight at 0 and the tenth moves it to 1.
    EXPECT_EQ(repeat(9), 0);
    EXPECT_EQ(repeat(1), 1);
    // Each further row takes one repeat less, from 9 down to 4: 39 repeats for six rows, from 1 to
    // 7.
    EXPECT_EQ(repeat(9 + 8 + 7 + 6 + 5 + 4), 7);
    // By now seven repeats cover another six rows, from 7 to 13. After the release, one call moves
    // a single row, to 14.
    EXPECT_EQ(repeat(3 + 2 + 2), 13);
    state.ButtonRelease(ButtonType::Down);
    EXPECT_EQ(repeat(1), 14);
}

TEST_F(FileScreens, AnUnlistedApplicationIsNotRememberedAsATechnique)
{
    const fs::path root = *files.DatafilesLibrary() / "Data Files";
    fs::create_directories(root / "Stray");
    browse("Tarvik File Manager", "Data Files");
    tapAt(inFront<PathBar>(page), {10, 20});
    selectRows({"Stray"});
    browse("Tarvik File Manager", "Data Files");
    // Had "Stray" been remembered as a technique, opening the browser again would have left a
    // folder of that name beside "Default Pencil".
    EXPECT_THAT(namesIn(root / "Surface Cracks"), ElementsAre("Default Pencil"));
}

TEST_F(FileScreens, TheSoftKeysActOnTheHighlightedProblemOnly)
{
    writeFile(recordings / "a.tvk", "a");
    files.Processor().AddMessage({"first", false, recordings / "a.tvk"});
    files.Processor().AddMessage({"second", false, recordings / "b.tvk"});
    open(Kind::FileManagement);
    selectRows({"File Management Errors"});
    press("Clear Selected");
    goTo("first");
    press("Overwrite Selected");
    // Neither key has changed the list. "Clear Selected" came before a problem was highlighted,
    // and "Overwrite Selected" has no meaning for a problem whose retry is a deletion.
    EXPECT_EQ(files.Processor().Messages().size(), 2u);

    press("Retry Selected");
    finishFileJobs();
    EXPECT_EQ(popups.size(), 1);
    // Only "first" was retried, after one question. "second" stays listed and takes the highlight.
    EXPECT_FALSE(exists(recordings / "a.tvk"));
    screen->arrowUpAsync();
    EXPECT_EQ(highlightedLabel(page), "second");
}

TEST_P(FileDriveGoes, ADriveSwappedDuringARetriedDeletionsQuestionDeletesNothingOnTheOther)
{
    const fs::path picture = drive / "Pictures" / techniqueFolder / "0.jpg";
    writeFile(picture, "kept once");
    files.Processor().AddMessage({"Cannot delete 0.jpg", false, picture});
    open(Kind::FileManagement);
    selectRows({"File Management Errors"});
    thinkingTime = 10s;
    selectRows({"Retry All"});
    // Makes sure that the question is open before the drive is swapped; otherwise the test would
    // pass without trying anything.
    ASSERT_EQ(popups.size(), 1);
    pullDrive();
    writeFile(picture, "another drive's picture of that name");
    runFor(21s);
    finishFileJobs();
    EXPECT_EQ(contentOf(picture), "another drive's picture of that name");
}

TEST_P(FileDriveGoes, AProblemWithAFileOfAPulledDriveIsNotTriedAgainOnAnotherPutInItsPlace)
{
    const fs::path picture = drive / "Pictures" / techniqueFolder / "0.jpg";
    writeFile(picture, "kept once");
    // The line break divides the message: the first line becomes the row's label, the second its
    // detail, which is expected to change further down.
    files.Processor().AddMessage({"Cannot delete 0.jpg:\nPermission denied", false, picture});
    pullDrive();
    // With the pulled stick's folder gone, `plugDrive` can't bring the same one back, so the next
    // drive is a different one at the same path.
    fs::remove_all(root / "pulled/STICK");
    plugDrive();
    writeFile(picture, "another drive's picture of that name");

    open(Kind::FileManagement);
    selectRows({"File Management Errors", "Retry All"});
    goTo("Cannot delete 0.jpg:");
    press("Retry Selected");
    finishFileJobs();
    // Neither "Retry All" nor "Retry Selected" may even ask, as the question would be about a file
    // of the wrong drive.
    EXPECT_THAT(popups, testing::IsEmpty());
    EXPECT_EQ(contentOf(picture), "another drive's picture of that name");
    EXPECT_EQ(row("Cannot delete 0.jpg:").detail, "External Storage Device unplugged") << "still listed, and why";
}

TEST_F(FileScreens, ADeletedFolderLeavesTheListWhenTheQueueIsDone)
{
    writeFile(recordings / "a.tvk", "a");
    browse("Tarvik File Manager", "Data Files");
    press("Up One Level");
    // One level up the highlight is on the folder just left, so this deletes "Default Pencil" with
    // all that it holds. The deletion is a queued job, and the list is right only after the queue
    // has run.
    press("Delete");
    finishFileJobs();
    EXPECT_FALSE(exists(recordings));
    EXPECT_EQ(texts(), "No Files Found");
}

TEST_F(FileScreens, TheLogsAndCrashDumpsGoToTheDrive)
{
    writeFile(*FileHandler::ChooseLogFolder(places()) / "today.log", "lines");
    writeFile(places().local / "CrashDump/core", "dump");
    open(Kind::FileManagement);
    selectRows({"Export Logs To USB"});
    finishFileJobs();
    EXPECT_THAT(namesIn(drive / "Logs"), ElementsAre("core", "today.log"));
}

TEST_F(FileScreens, TheLogsOfTheCardAndOfTheUnitBothGoToTheDriveWithoutOverwritingEachOther)
{
    // Both logs carry the same name on purpose: in one folder the second would replace the first,
    // so the unit's own go to "Logs2".
    const std::string today = "Log - 20240305.log";
    writeFile(places().local / FileHandler::LogFolderName / today, "while the card was out");
    const fs::path card = places().documents / "SDCARD";
    writeFile(card / "tarvo_sd.txt", "");
    writeFile(card / FileHandler::LogFolderName / today, "on the card");
    open(Kind::FileManagement);
    selectRows({"Export Logs To USB"});
    finishFileJobs();
    EXPECT_EQ(contentOf(drive / "Logs" / today), "on the card");
    EXPECT_EQ(contentOf(drive / "Logs2" / today), "while the card was out");
    EXPECT_THAT(files.Processor().Messages(), testing::IsEmpty());

    fs::rename(card, root / "pulled card");
    fs::create_directory(card); // The empty mount point.
    selectRows({"Export Logs To USB"});
    finishFileJobs();
    // The export is chosen once more with the card out. Looking for its logs must not create a
    // folder in the mount point, where files would seem to be on the card.
    EXPECT_TRUE(fs::is_empty(card)) << "a pulled card's log folder is not made again";
}

TEST_F(FileScreens, TheDiskBarIsRedBelowTenMebibytes)
{
    DiskSpaceBar bar;
    // Ten mebibytes are 10 * 1024 * 1024 = 10'485'760 bytes, so this is one byte short. From the
    // limit upwards the share decides: about 52 % free of 20 million is green-yellow, about 5 % of
    // 200 million is yellow.
    bar.setSpace({.free = 10'485'759, .capacity = 20'000'000});
    EXPECT_EQ(bar.DiskSpaceColor(), QColor("red"));
    bar.setSpace({.free = 10'485'760, .capacity = 20'000'000});
    EXPECT_EQ(bar.DiskSpaceColor(), QColor("greenyellow"));
    bar.setSpace({.free = 10'485'760, .capacity = 200'000'000});
    EXPECT_EQ(bar.DiskSpaceColor(), QColor("yellow"));
}

// Built on `ToolsTest` because `FileScreens` would plug a drive in, and then the hub would not
// offer this chooser at once.
TEST_F(ToolsTest, WithoutADriveTheKindsOfInternalFilesAreOfferedHalfwayDownOverTheDimmedHub)
{
    open(Kind::FileManagement);
    Screen& chooser = front();
    ASSERT_NE(&chooser, screen);
    EXPECT_EQ(rowLabels(chooser), (QStringList{"Screenshots", "Data Files"}));
    const QRect placed = chooser.geometry();
    // `QRect::bottom()` is the last row of pixels inside the rectangle, hence the extra 1.
    const int below = screen->height() - placed.bottom() - 1;
    EXPECT_GT(placed.top(), Theme::SelectedMenuItemHeight) << "the hub's own row stays in sight above it";
    const auto* const hubTitle = screen->findChild<TitleBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(hubTitle);
    // Halfway down means equal gaps: from the title's lower edge to the chooser, and from the
    // chooser to the end of the screen. One pixel is allowed for an odd remainder.
    EXPECT_NEAR(below, placed.top() - hubTitle->height(), 1);
}
