/*
 * Checks how recordings, exports, screenshots, reports and setups reach the disk, using real files
 * in the fixture's folders. Trouble is staged by pulling the card or drive, lowering the reported
 * free space, limiting the size of files, or holding back the workers that write pictures. Most
 * tests compare both the message and the folder's listing, since a write that fails must say so
 * and leave nothing behind. The constructor prepares one technique, simulated data and a picture,
 * from which each test starts.
 */
#include "StoreFixture.h"

#include "Base/SafeFile.h"
#include "CoreTarvik/Data/ECData.h"

#include <QFile>
#include <QImage>

#include <csignal>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

/// While it lives, every write past the first kilobyte of a file fails, as on a device that has filled up.
class FullDevice {
public:
    FullDevice()
    {
        // The signal is already ignored here, because member initializers run before this body.
        // The limit holds for the whole process, so objects of this class should live in the
        // smallest possible scope.
        getrlimit(RLIMIT_FSIZE, &before);
        // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again,
        // and the destructor could then not restore it.
        const rlimit tight{1024, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FullDevice()
    {
        // The limit is lifted before the handler comes back, so no write can meet the limit with
        // the signal active.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }

private:
    rlimit before{};
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the tested code can report.
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

struct Recordings : StoreFixture {
    explicit Recordings(Card card = Card::Absent) : StoreFixture(card)
    {
        // Enough for saves to go ahead. The test of failing saves lowers it to 1024999999, which
        // is refused.
        unit.settings().set("storage/free_bytes", "2000000000");
        // Application and technique name become the two folder levels, so they must match the
        // paths in folder and onDrive below.
        technique.setApplication("Surface Cracks");
        technique.setName("Rib");
        data.init(technique, TarvoProbeInfo());
        data.simulator().simulateData(300);
        picture.fill(Qt::darkBlue);
    }

    FileOutcome save(const QString& name) { return files.SaveDataFile(system, data, name); }

    QString screenshot(const QString& app, const QString& tech, const QString& name)
    {
        return await(files.SaveImageToFile(system, picture, app, tech, name));
    }

    TarvoTechnique technique;
    ECData data;
    QImage picture{48, 80, QImage::Format_RGB32};
    const fs::path folder = places().documents / "Data Files/Surface Cracks/Rib";
    const fs::path onDrive = root / "usb/STICK/Tarvik/Data Files/Surface Cracks/Rib";
};

struct RecordingsOnTheCard : Recordings {
    RecordingsOnTheCard() : Recordings(Card::Present) {}

    const fs::path card = places().documents / "SDCARD";
};

TEST_F(RecordingsOnTheCard, WhileTheCardIsOutEverySaveFailsAndNothingIsWrittenWhereItWas)
{
    ASSERT_TRUE(save("run").succeeded);
    for (const bool mountPointStays : {false, true}) {
        SCOPED_TRACE(mountPointStays ? "an empty mount point stays" : "the mount point goes");
        // Renaming stands for pulling the card: its contents survive elsewhere and can be put back
        // at the end of the pass.
        fs::rename(card, root / "pulled card");
        if (mountPointStays)
            fs::create_directory(card);
        // Tries twice, because a first failure that created the missing folders would let the
        // second save succeed in the wrong place.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(save("run").message, "Unable to access raw data directory.");
        EXPECT_EQ(screenshot("Surface Cracks", "Rib", "shot"),
                  "Failed to save file.\nThere is not enough space left on the Tarvik device.");
        EXPECT_EQ(fs::exists(card), mountPointStays);
        EXPECT_TRUE(!mountPointStays || fs::is_empty(card));
        // Clears the mount point for the card's return. In the pass without one there is nothing
        // to remove, which is no error.
        fs::remove_all(card);
        fs::rename(root / "pulled card", card);
    }
    // The card is back with its first recording, so the name is taken and the new one gets number
    // 1.
    EXPECT_TRUE(save("run").message.endsWith("run (1).tvk"));
    EXPECT_THAT(namesIn(card / "Data Files/Surface Cracks/Rib"), ElementsAre("run (1).tvk", "run.tvk"));
}

TEST_F(Recordings, ASecondSaveIsNumberedAndEitherCanBeReviewed)
{
    EXPECT_EQ(save("run").message, "Saved file as:\n\nSurface Cracks/\nRib/\nrun.tvk");
    // Repeated endings are stripped down to "run", which is taken by now, so this becomes "run
    // (1).tvk".
    EXPECT_TRUE(save("run.tvk.tvk").succeeded);
    EXPECT_THAT(namesIn(folder), ElementsAre("run (1).tvk", "run.tvk"));

    ECData reviewed;
    // Nothing has been loaded yet, so there is no recording beside which the review setup could be
    // stored.
    EXPECT_FALSE(files.SaveReviewSetup(reviewed));
    ASSERT_TRUE(files.LoadDataFile(folder / "run (1).tvk", reviewed).succeeded);
    EXPECT_EQ(reviewed.Technique().Name(), "Rib");
    EXPECT_EQ(reviewed.AvailableSlices(), data.AvailableSlices());
    // Refused because no review setup has been saved in this folder so far.
    EXPECT_FALSE(files.LoadReviewSetup(reviewed));
    EXPECT_TRUE(files.SaveReviewSetup(reviewed) && files.LoadReviewSetup(reviewed));
    EXPECT_TRUE(fs::exists(folder / "review_datasetup.xml"));

    fs::resize_file(folder / "run.tvk", 100);
    EXPECT_EQ(files.LoadDataFile(folder / "run.tvk", reviewed).message,
              "Unexpected error encountered attempting to load data file.");
    // The failed load of the shortened file must leave the recording loaded before it in place,
    // its path included.
    EXPECT_EQ(reviewed.ReviewPath, folder / "run (1).tvk");
}

TEST_F(Recordings, ASaveThatFailsSaysWhyAndLeavesTheFolderAsItWas)
{
    ASSERT_TRUE(save("kept").succeeded);
    // Without its ending this name is empty.
    EXPECT_EQ(save(".tvk").message, "No file name selected.");
    EXPECT_EQ(save("../run").message, "Unable to create data file:\n../run.tvk");
    {
        // The block ends the limit before the free space is tested, so that each failure has a
        // single cause.
        const FullDevice full;
        const FileOutcome cutShort = save("run");
        EXPECT_TRUE(!cutShort.succeeded && cutShort.message == "Unable to create data file:\nrun.tvk");
    }
    unit.settings().set("storage/free_bytes", "1024999999");
    EXPECT_EQ(save("run").message, "Failed to save file.\nThere is not enough space left on the Tarvik device.");
    EXPECT_THAT(namesIn(folder), ElementsAre("kept.tvk"));
    // A name that climbed out of the folder would have put its file here, beside "Rib".
    EXPECT_THAT(namesIn(folder.parent_path()), ElementsAre("Rib"));
}

TEST_F(Recordings, TheLastCopyIsNumber999)
{
    // Upper case on purpose: it must count as "run.tvk" being taken, even where the file system
    // tells the two apart.
    writeFile(folder / "RUN.tvk", "");
    // Fills numbers 1 to 998. The next save takes 999, the last one allowed, and the one after
    // that finds no name left.
    for (int copy = 1; copy < 999; ++copy)
        writeFile(folder / ("run (" + std::to_string(copy) + ").tvk"), "");
    EXPECT_TRUE(save("run").message.endsWith("run (999).tvk"));
    EXPECT_EQ(save("run").message, "Too many copies of run.\nPlease try another name.");
}

TEST_F(Recordings, AMissingDriveFailsTheSaveAndOffersInternalStorage)
{
    system.setWriteToUsb(true);
    plugDrive();
    EXPECT_TRUE(save("run").succeeded);
    EXPECT_THAT(namesIn(onDrive), ElementsAre("run.tvk"));

    pullDrive();
    EXPECT_EQ(save("run").message, "Unable to access raw data directory.");
    ASSERT_EQ(popups.size(), 1U);
    // The third button moves saving to internal storage and writes that choice to the options
    // file, so the next save needs no drive.
    popups[0].Btn3Handler();
    EXPECT_TRUE(contentOf(cache / "system_options.xml").contains(R"(write_to_usb="False")"));
    EXPECT_TRUE(save("run").succeeded);
    // Not numbered, since the earlier "run.tvk" went to the drive and names are counted per
    // folder.
    EXPECT_THAT(namesIn(folder), ElementsAre("run.tvk"));
}

TEST_F(Recordings, AnExportGoesOnlyToTheDrive)
{
    // No recording is saved at this path. The export draws on the data in memory and turns the
    // name into "run.csv".
    const fs::path run = folder / "run.tvk";
    EXPECT_EQ(files.SaveCsvDataFile(data, run).message, "Unable to access raw data directory.");
    // Unlike a save, an export does not offer internal storage when the drive is missing.
    EXPECT_THAT(popups, IsEmpty());
    plugDrive();
    {
        const FullDevice full;
        EXPECT_EQ(files.SaveCsvDataFile(data, run).message, "Unable to create data file:\nrun.csv");
    }
    // The export that was cut short must not leave a partial file that passes for a finished one.
    EXPECT_FALSE(files.CheckCsvExists(run));
    EXPECT_TRUE(files.SaveCsvDataFile(data, run).succeeded);
    EXPECT_TRUE(files.CheckCsvExists(run));
    EXPECT_THAT(namesIn(onDrive), ElementsAre("run.csv"));
}

TEST_F(Recordings, ScreenshotsAreJpegsThatNeverReplaceEachOther)
{
    // Not awaited yet, but its name is already claimed, so the second screenshot becomes number 1
    // although it is awaited first.
    QCoro::Task<QString> first = files.SaveImageToFile(system, picture, "Tools", "", "menu.jpg");
    EXPECT_EQ(screenshot("Tools", "", "menu"), "Saved screenshot as:\n\nTools/\nmenu (1).jpg");
    EXPECT_EQ(await(std::move(first)), "Saved screenshot as:\n\nTools/\nmenu.jpg");

    const QImage saved = QImage::fromData(contentOf(places().pictures / "Tarvo/Tools/menu.jpg"), "JPEG");
    EXPECT_EQ(saved.size(), picture.size());
    // JPEG stores the density in whole numbers, so 96 dots per inch comes back only nearly exact.
    // For example, 3780 dots per metre times 0.0254 gives 96.01.
    EXPECT_NEAR(saved.dotsPerMeterX() * 0.0254, 96, 0.5);

    picture = QImage();
    EXPECT_EQ(screenshot("Tools", "", "empty"), "Failed to create screenshot file.");
    EXPECT_THAT(namesIn(places().pictures / "Tarvo/Tools"), ElementsAre("menu (1).jpg", "menu.jpg"));
}

TEST_F(Recordings, AScreenshotGivenUpLeavesNoFileWhetherItsPictureWasWrittenOrNot)
{
    // Hides the fixture's member of the same name, which points at the recordings.
    const fs::path folder = places().pictures / "Tarvo/Tools";
    struct Case {
        const char* stop;
        bool beforeTheWorker;
        std::vector<std::string> leftByTheWorker;
    };
    for (const auto& [stop, beforeTheWorker, leftByTheWorker] : {
             Case{"before the worker takes it up", true, {}},
             Case{"after the worker has put the picture in place", false, {"menu.jpg"}},
         }) {
        SCOPED_TRACE(stop);
        std::stop_source timeOut;
        HeldWorkers workers;
        QCoro::Task<QString> saving = files.SaveImageToFile(system, picture, "Tools", "", "menu", timeOut.get_token());
        // The name is held by a temporary file from the moment of the call, before any worker has
        // run.
        ASSERT_THAT(namesIn(folder), ElementsAre("menu_TMP_.jpg"));
        if (beforeTheWorker)
            timeOut.request_stop();
        workers.release();
        // Stopped beforehand, the worker leaves nothing; otherwise "menu.jpg" is already in place.
        // The listing is read straight after release(), so the worker must have finished when that
        // call returns.
        EXPECT_EQ(namesIn(folder), leftByTheWorker);

        // Has no effect in the first case, where the stop was already requested. In the second it
        // comes after the picture was written, and the saving task must then remove the finished
        // file.
        timeOut.request_stop();
        EXPECT_EQ(await(std::move(saving)), "Failed to create screenshot file.");
        EXPECT_THAT(namesIn(folder), IsEmpty());
    }
}

TEST_F(Recordings, ASaveTakesTheNextNameWhileAnotherWriterHasThatFileUnderWay)
{
    system.setWriteToUsb(true);
    plugDrive();
    fs::create_directories(onDrive);
    {
        // As the queue's copy of another "run.tvk" to the drive does, half way through.
        Base::SafeFile copying(onDrive / "run.tvk");
        ASSERT_TRUE(copying.write(Base::bytesOf(std::string_view("another run"))));
        // The other file has not been committed, yet its name already counts as taken. Without
        // that, one of the two writers would replace the other's file.
        EXPECT_EQ(save("run").message, "Saved file as:\n\nSurface Cracks/\nRib/\nrun (1).tvk");
        ASSERT_TRUE(copying.write(Base::bytesOf(std::string_view(", copied whole"))));
        EXPECT_TRUE(copying.commit());
    }
    EXPECT_EQ(contentOf(onDrive / "run.tvk"), "another run, copied whole");
    ECData reviewed;
    EXPECT_TRUE(files.LoadDataFile(onDrive / "run (1).tvk", reviewed).succeeded);
    EXPECT_EQ(reviewed.AvailableSlices(), data.AvailableSlices());
}

TEST_F(Recordings, ACopyThatMeetsAScreenshotUnderWayFailsAndLeavesItWhole)
{
    system.setWriteToUsb(true);
    const fs::path pictures = plugDrive() / "Tarvik/Pictures/Tools";
    const fs::path older = places().pictures / "Tarvo/Tools/menu.jpg";
    // Lies in internal storage under the name that the held screenshot has claimed on the drive,
    // so the queue's copy must run into it.
    writeFile(older, "an older picture");
    Utilities::BackgroundFileProcessor& queue = files.Processor();

    HeldWorkers workers;
    QCoro::Task<QString> saving = files.SaveImageToFile(system, picture, "Tools", "", "menu");
    queue.Export(older, true, false);
    // The queue runs dry while the screenshot is still held back, so the copy meets a file that is
    // not finished.
    ASSERT_TRUE(runUntil([&] { return queue.Remain() == 0; }));
    workers.release();

    EXPECT_EQ(await(std::move(saving)), "Saved screenshot as:\n\nTools/\nmenu.jpg");
    ASSERT_EQ(queue.Messages().size(), 1U);
    EXPECT_EQ(queue.Messages()[0].Message, "Cannot copy menu.jpg:\nA different file of that name exists.");
    // The size shows that the file is the new picture, not the older text and not a mixture of
    // both.
    EXPECT_EQ(QImage::fromData(contentOf(pictures / "menu.jpg"), "JPEG").size(), picture.size());
    EXPECT_THAT(namesIn(pictures), ElementsAre("menu.jpg"));
}

TEST_F(Recordings, AScreenshotAsksForItsDriveUntilItIsThereOrNobodyAnswers)
{
    system.setWriteToUsb(true);
    EXPECT_EQ(screenshot("", "", "shot"), "Failed to save file.\nThere is not enough space left on the USB device.");
    EXPECT_EQ(popups.size(), 1U);

    operatorAnswer = [&] {
        // Popups add up over the test. One came from the unanswered attempt above, so the drive
        // appears at the second question of this screenshot: the first answer of 1 asks again in
        // vain, the next one finds the drive.
        if (popups.size() == 3)
            fs::create_directory(root / "usb/STICK");
        return 1;
    };
    EXPECT_EQ(screenshot("", "", "shot"), "Saved screenshot as:\n\nshot.jpg");
    EXPECT_THAT(namesIn(root / "usb/STICK/Tarvik/Pictures"), ElementsAre("shot.jpg"));

    fs::remove_all(root / "usb/STICK");
    // Answer 3 chooses internal storage, like the third button in the test of the missing drive,
    // and the screenshot then goes there.
    operatorAnswer = [] { return 3; };
    screenshot("", "", "shot");
    EXPECT_FALSE(system.WriteToUsb());
    EXPECT_THAT(namesIn(places().pictures / "Tarvo"), ElementsAre("shot.jpg"));
}

TEST_F(Recordings, ReportsAreBackedUpUnderTheTimeTheyWereWritten)
{
    ASSERT_TRUE(files.SaveDiagnostics("<html/>", "report.html") && files.SaveDiagnostics("text", "notes.txt"));
    EXPECT_EQ(await(files.BackupDiagnostics()), "Failed to access Tarvik/diagnostics folder on USB drive");

    ASSERT_TRUE(unit.calendar().setTimeZone("Asia/Tokyo"));
    QFile report(places().documents / "diag/report.html");
    // The file must be open for its time to be set, and appending opens it without emptying it.
    ASSERT_TRUE(report.open(QIODevice::Append));
    // Tokyo is nine hours ahead of UTC, so 06:07:08 becomes 15:07:08. The name carries the hour on
    // a twelve-hour clock, hence "03-07-08" below.
    report.setFileTime(QDateTime({2025, 3, 4}, {6, 7, 8}, Qt::UTC), QFileDevice::FileModificationTime);
    const fs::path drive = plugDrive();
    await(files.BackupDiagnostics());
    EXPECT_EQ(await(files.BackupDiagnostics()), "Backup complete");
    // The second backup gets a number and does not replace the first. The text file is not copied;
    // only the HTML report is.
    EXPECT_THAT(namesIn(drive / "Tarvik/diagnostics"),
                ElementsAre("report_2025-03-04--03-07-08 (1).html", "report_2025-03-04--03-07-08.html"));
}

TEST_F(Recordings, ASetupWhoseFolderWentBehindTheProgramsBackIsSavedWholeAndSaysSo)
{
    const fs::path setups = cache / "Applications/Surface Cracks/Rib";
    // The setup is filed under the technique as stored, so the technique has to count as saved
    // first.
    data.Technique().markSaved();
    ASSERT_TRUE(files.SaveSetup(data));
    // Removes the technique's own folder, then the application's folder above it. Each time a
    // single save must bring back the missing folders and the technique's file, not just the
    // setup.
    for (const fs::path& removed : {setups, setups.parent_path()}) {
        SCOPED_TRACE(removed);
        fs::remove_all(removed);
        EXPECT_TRUE(files.SaveSetup(data));
        EXPECT_THAT(namesIn(setups), ElementsAre("Rib.xml", "datasetup.xml"));
    }
}

TEST_F(Recordings, SetupAndUnderlayBelongToTheirTechniqueAsStored)
{
    const fs::path setups = cache / "Applications/Surface Cracks/Rib";
    data.Technique().markSaved();
    ASSERT_TRUE(files.SaveSetup(data) && files.SaveUnderlayData(data, false));
    EXPECT_THAT(namesIn(setups), ElementsAre("Rib.xml", "datasetup.xml", "underlay.dat"));
    EXPECT_TRUE(files.LoadSetup(data) && files.LoadUnderlayData(data));
    EXPECT_FALSE(data.underlayData(0).empty());

    // A name that is typed and not saved takes the files nowhere; once it is saved, they are another technique's.
    data.Technique().setName("Spar");
    EXPECT_TRUE(files.LoadSetup(data) && files.LoadUnderlayData(data));
    data.Technique().markSaved();
    EXPECT_FALSE(files.LoadSetup(data) || files.LoadUnderlayData(data));
    // A load that finds no file also empties the underlay in memory, so the curves of "Rib" cannot
    // appear under "Spar".
    EXPECT_TRUE(data.underlayData(0).empty());

    data.Technique().setName("Rib");
    data.Technique().markSaved();
    // Works by the stored name as well, which is why "Rib" was saved again first. The setup beside
    // the underlay stays.
    files.RemoveUnderlayData(data);
    EXPECT_THAT(namesIn(setups), ElementsAre("Rib.xml", "datasetup.xml"));

    // Calibration points do not go into the technique's folder but into a common one, so the file
    // name has to carry the technique.
    EXPECT_TRUE(files.SaveConductivityCalibration(data, 0));
    EXPECT_THAT(namesIn(places().documents / "TarvInfo"), ElementsAre("Rib calpts400kHz.xml"));
}

} // namespace
