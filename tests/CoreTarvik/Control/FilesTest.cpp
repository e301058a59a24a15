/*
 * Checks what reaches storage and what must not: set-ups during acquisition and review, names of
 * recordings and techniques, exports, a factory reset and the state carried over a restart. The
 * tests act through the controller, let simulated time pass because set-ups are written when the
 * unit is idle, and compare the live objects with what is read back from the files. The restart
 * tests run two instruments one after the other on the same unit, so that its files are what links
 * them.
 */
#include "support/Instrument/TestInstrument.h"

#include <QImage>

namespace {

struct Files : testing::Test, TestInstrument {
    /// Of the set-up that is stored for the live technique.
    float storedRotation()
    {
        // A separate data set shows what the file holds, not what is live. It has to be
        // initialised first, which ties it to the technique; with nothing stored the rotation
        // stays at the 0 it starts from.
        ECData stored;
        stored.init(technique, probe);
        files.LoadSetup(stored);
        return stored.geometry().RotationSetting(0);
    }

    /// Leaves the live set-up at 20 degrees and reviews a file that was recorded at 50, turned to 55.
    void reviewAnotherSetup()
    {
        // The 50 is set before recording so that the file contains it. The 20 follows after
        // saving, and no time runs before the file is opened, so its own save may still be waiting
        // when review begins.
        controller.SetRotation(0, 50);
        record(200ms);
        const auto file = saveDataFile("run");
        controller.SetRotation(0, 20);
        controller.SelectStoredDataFile(file);
        // Shows that the file's set-up has replaced the live 20 on screen; the turn below then
        // makes it 55.
        ASSERT_EQ(controller.GetRotation(0), 50);
        controller.RotateBy(5);
    }
};

TEST_F(Files, AdjustmentsAreSavedWhenIdleAndSurviveAQuickRestartOfAcquisition)
{
    controller.StartAcquisition();
    controller.SetRotation(0, 33);
    runFor(2s);
    // Two seconds were enough for an idle save, but acquisition is running, so storage still has
    // the starting value.
    EXPECT_EQ(storedRotation(), 0);
    // Halting and starting with no time between leaves no idle moment, so the 33 has to survive in
    // the live set-up alone.
    controller.HaltAcquisition();
    controller.StartAcquisition();
    EXPECT_EQ(controller.GetRotation(0), 33);

    controller.SetRotation(0, 44);
    controller.HaltAcquisition();
    runFor(1s);
    EXPECT_EQ(storedRotation(), 44);
}

TEST_F(Files, HoweverAReviewEndsItsSetupNeverReplacesTheTechniques)
{
    // Each entry leaves review by another way, and the loop opens a fresh review before calling
    // it.
    const std::function<void()> endings[] = {
        [&] { emit state.exitReviewModeAction(); },
        [&] { controller.SelectTechnique(TarvoTechnique()); },
        [&] {
            controller.HandleSuspension();
            controller.HandleResume();
        },
        [&] {
            // This connection stays for the rest of the test and refuses further starts, so an
            // entry that needs to record has to stand before this one. Even a refused start has to
            // end the review.
            QObject::connect(&state, &AppState::checkStartAcquire, [](bool& cancel) { cancel = true; });
            controller.StartAcquisition();
        },
    };
    for (const auto& end : endings) {
        reviewAnotherSetup();
        end();
        EXPECT_FALSE(state.ReviewMode());
        // Asks for a save of whatever is live now: had the review's 55 stayed behind, it would be
        // written over the technique's 20 here.
        controller.RequestSetupSave();
        runFor(1s);
        EXPECT_EQ(storedRotation(), 20);
    }
}

TEST_F(Files, MakeLiveAdoptsTheRecordingsSettingsAsEditsAndItsSetup)
{
    // Set before the recording is made, so the file carries a gain that the stored technique
    // lacks; that difference is what counts as an edit after Make Live.
    technique.setGain(14);
    reviewAnotherSetup();
    state.setActivePanel(PanelFunction::Technique);
    press("Make Live");
    runFor(1s);
    EXPECT_EQ(technique.Gain(), 14);
    EXPECT_TRUE(technique.Modified());
    // The recorded 50 plus the 5 turned in review, in place of the technique's 20.
    EXPECT_EQ(storedRotation(), 55);
}

TEST_F(Files, AReviewSetupIsKeptBesideTheFileAndCanBePutAside)
{
    reviewAnotherSetup();
    // Nothing has been saved beside the file yet, so the load has to fail with a message.
    EXPECT_FALSE(controller.LoadReviewSetup(ReviewSetupMode::FromReviewSetup, false));
    ASSERT_FALSE(faults.isEmpty());
    EXPECT_EQ(faults.last(), "Unable to find/load review setup");
    EXPECT_TRUE(controller.SaveReviewSetup(true));

    // Opening the file again prefers the saved review set-up of 55; the recorded 50 is still in
    // the file and can be asked for.
    controller.SelectStoredDataFile(controller.LastFileLoaded());
    EXPECT_EQ(controller.GetRotation(0), 55);
    EXPECT_TRUE(controller.LoadReviewSetup(ReviewSetupMode::FromDataFile, false));
    EXPECT_EQ(controller.GetRotation(0), 50);
}

TEST_F(Files, TheRunStopKeysStepThroughTheFolderAndDropABrokenFile)
{
    record(100ms);
    const auto first = saveDataFile("a");
    const auto broken = saveDataFile("b");
    const auto last = saveDataFile("c");
    // Spoilt after saving, so its name is in the list but opening it fails.
    writeFile(broken, "rubbish");
    controller.cached_filepaths() = {first, broken, last};
    controller.SelectStoredDataFile(first);
    faults.clear();

    // The step onto the broken file fails: the reviewed file stays open, one message appears and
    // the entry leaves the list.
    press(ButtonType::RightHold);
    EXPECT_EQ(state.ReviewFileName(), "a.tvk");
    EXPECT_EQ(faults.size(), 1);
    // The first press now reaches "c" directly, and the second runs past the end and gives the
    // message.
    press(ButtonType::RightHold, 2);
    EXPECT_EQ(state.ReviewFileName(), "c.tvk");
    ASSERT_FALSE(faults.isEmpty());
    EXPECT_EQ(faults.last(), "No more data files in this direction.\n\nTo exit review mode visit your Technique tab.");
    // One step back lands on the first file, because the broken one between them is gone from the
    // list.
    press(ButtonType::LeftHold);
    EXPECT_EQ(controller.LastFileLoaded(), first);
}

TEST_F(Files, TheRunStopKeysDoNotStepOntoAnotherDrivePutInThePlaceOfTheReviewedOne)
{
    namespace fs = std::filesystem;
    record(100ms);
    const std::vector saved{saveDataFile("a"), saveDataFile("b")};
    const auto copyOntoDrive = [&] {
        const fs::path folder = plugDrive() / "Tarvik/Data Files";
        fs::create_directories(folder);
        for (const fs::path& file : saved)
            fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
        return std::vector{folder / "a.tvk", folder / "b.tvk"};
    };
    controller.cached_filepaths() = copyOntoDrive();
    controller.SelectStoredDataFile(controller.cached_filepaths().front());
    pullDrive();
    // Empties the pulled drive, so that the files put in next are new copies under the old names,
    // which names alone cannot tell apart.
    fs::remove_all(root / "pulled/STICK");
    copyOntoDrive();
    faults.clear();

    press(ButtonType::RightHold);
    EXPECT_EQ(state.ReviewFileName(), "a.tvk");
    ASSERT_FALSE(faults.isEmpty());
    EXPECT_EQ(faults.last(), "No more data files in this direction.\n\nTo exit review mode visit your Technique tab.");
}

TEST_F(Files, LiveDataShowsNoRecordingsName)
{
    record(100ms);
    controller.SelectStoredDataFile(saveDataFile("a"));
    ASSERT_EQ(state.ReviewFileName(), "a.tvk");
    emit state.exitReviewModeAction();
    EXPECT_EQ(state.ReviewFileName(), "");

    // Reviewing again and then recording covers the second way out, where the start of a scan has
    // to clear the name.
    controller.SelectStoredDataFile(controller.LastFileLoaded());
    record(100ms);
    EXPECT_EQ(state.ReviewFileName(), "") << "a scan started from review";
}

TEST_F(Files, NoNameIsAskedForWithoutDataAndAnExportLeavesTheOpenDataAlone)
{
    const SignalCount asked(controller, &ECController::mainPageRequestSaveFileName);
    emit state.saveFileAction();
    EXPECT_EQ(asked(), 0);

    record(100ms);
    const auto file = saveDataFile("run");
    record(300ms);
    plugDrive();
    controller.SaveCSVDataFile(file);
    EXPECT_TRUE(controller.CheckCsvExists(file));
    // The count is that of the 300 ms recording; an export that loaded the shorter file into the
    // open data would change it.
    EXPECT_EQ(data.AvailableSlices(), 60);
}

TEST_F(Files, ARenamedOrMovedTechniqueNeverReplacesAnother)
{
    // Returns the name after saving, since the save itself may add a number to it.
    const auto saveAs = [&](const QString& application, const QString& name) {
        technique.setApplication(application);
        technique.setName(name);
        EXPECT_TRUE(controller.SaveTechnique());
        return technique.Name();
    };
    EXPECT_EQ(saveAs("Surface Cracks", "Wing"), "Wing");
    // Saving again under its own name overwrites itself and adds no number.
    EXPECT_EQ(saveAs("Surface Cracks", "Wing"), "Wing");
    EXPECT_EQ(saveAs("Sub-Surface", "Wing"), "Wing");
    // The move to the other application left the first "Wing" in place, so coming back finds the
    // name taken.
    EXPECT_EQ(saveAs("Surface Cracks", "Wing"), "Wing(1)");
    EXPECT_EQ(saveAs("Surface Cracks", "Other"), "Other");
    // "Wing(1)" is taken as well, and the number is counted up instead of a second one being
    // added.
    EXPECT_EQ(saveAs("Surface Cracks", "Wing(1)"), "Wing(2)");
}

TEST_F(Files, ANameThatEndsLikeATemporaryFileIsRefusedWhereverItWouldBecomeAFile)
{
    namespace fs = std::filesystem;
    record(100ms);
    const fs::path recordings = saveDataFile("run").parent_path();
    const fs::path screenshots = places().pictures / "Tarvo/Tools";
    const fs::path techniques = places().documents / "Applications" / Utilities::toPath(technique.Application());
    const fs::path drive = plugDrive() / "Tarvik";
    // Made before such names were refused; on a drive that ignores case it is the temporary file of "wing.tvk".
    fs::copy_file(recordings / "run.tvk", recordings / "wing_tmp_.tvk");
    // With no message the result is an empty string, so a case that is wrongly accepted fails the
    // comparison instead of reading from an empty list.
    const auto said = [&] { return faults.isEmpty() ? QString() : faults.last(); };
    const auto saveAs = [&](const QString& name) {
        emit state.saveFileAction();
        controller.FileNameEntryDone(name);
        return said();
    };
    const auto screenshot = [&](const QString& name) {
        QImage picture(48, 80, QImage::Format_RGB32);
        return await(files.SaveImageToFile(controller.System(), picture, "Tools", "", name));
    };
    struct Case {
        const char* kind;
        std::function<QString()> save;
    };
    const Case cases[] = {
        {"recording", [&] { return saveAs("wing_TMP_"); }},
        {"recording named with its extension", [&] { return saveAs("wing_TMP_.tvk"); }},
        {"recording in another case", [&] { return saveAs("wing_Tmp_"); }},
        {"screenshot", [&] { return screenshot("menu_TMP_"); }},
        {"screenshot named with its extension", [&] { return screenshot("menu_tmp_.jpg"); }},
        {"CSV export",
         [&] {
             // The recording exists under this name, so the refusal comes from the name and not
             // from an absent source.
             controller.SaveCSVDataFile(recordings / "wing_tmp_.tvk");
             return said();
         }},
        {"technique",
         [&] {
             technique.setName("Wing_TMP_");
             EXPECT_FALSE(controller.SaveTechnique());
             return said();
         }},
        {"copy to the drive",
         [&] {
             Utilities::BackgroundFileProcessor& queue = files.Processor();
             queue.Export(recordings / "wing_tmp_.tvk", true, false);
             // The export runs in the background, so its message can be read only once the queue
             // is empty.
             EXPECT_TRUE(runUntil([&] { return queue.Remain() == 0; }));
             return queue.Messages().empty() ? QString() : queue.Messages().back().Message;
         }},
    };
    for (const auto& [kind, save] : cases) {
        SCOPED_TRACE(kind);
        // Keeps the message of one case from passing for that of the next.
        faults.clear();
        const QString message = save();
        EXPECT_TRUE(message.endsWith("A name ending in _TMP_ is kept for files still being written."))
            << message.toStdString();
    }
    EXPECT_THAT(namesIn(recordings), testing::ElementsAre("run.tvk", "wing_tmp_.tvk"));
    EXPECT_THAT(namesIn(screenshots), testing::IsEmpty());
    EXPECT_FALSE(fs::exists(techniques / "Wing_TMP_"));
    // Folders may have been made on the drive, but no file may have arrived.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(drive))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST_F(Files, AnApplicationWithoutTechniquesGetsADefaultForItsProbe)
{
    controller.SelectApplication("Tubing");
    EXPECT_EQ(technique.Probe(), ProbeType::Bobbin);
    EXPECT_TRUE(files.TechniqueExists("Tubing", "Default"));
    EXPECT_EQ(state.TechniqueState(), TechFunction::TechList);

    // The label of an edited technique in the list carries a suffix, which selection has to cut
    // off to get "Wing".
    TarvoTechnique listed;
    listed.setName("Wing (modified)");
    controller.SelectTechnique(listed);
    EXPECT_EQ(technique.Name(), "Wing");
    EXPECT_EQ(state.TechniqueState(), TechFunction::TechView);
}

TEST_F(Files, AFactoryResetIsSilentAndLeavesOnlyTheDefaults)
{
    options.setLengthUnit(LengthUnit::MM);
    state.setActivePanel(PanelFunction::Tools);
    const SignalCount beeps(controller, &ECController::mainPagePlayBeep);
    // Beeps from within the reset, when the wait frame is shown; the count of 0 below proves that
    // it is kept silent.
    QObject::connect(&controller, &ECController::mainPageShowWaitFrame, [&] { controller.Beep(); });
    await(controller.System().PerformFactoryReset(), 5s);

    EXPECT_EQ(beeps(), 0);
    EXPECT_FALSE(files.TechniqueExists("Surface Cracks", "Default Pencil"));
    EXPECT_TRUE(files.TechniqueExists(technique.Application(), technique.Name()));
    EXPECT_EQ(options.LengthUnit(), LengthUnit::INCH);
    EXPECT_EQ(state.TechniqueState(), TechFunction::AppList);
}

TEST(Restart, BringsBackTheEditsTheSetupAndTheRunTimes)
{
    UnitWithPencilTechnique unit;
    {
        // The inner scope destroys the first instrument before the second is built on the same
        // unit.
        RunningInstrument first(unit);
        first.technique.setGain(17);
        first.runFor(2s);
        first.controller.StartAcquisition();
        first.runFor(3s);
        first.controller.SetRotation(0, 12);
        // The second suspension in a row must not count the running time twice.
        for (int twice = 0; twice < 2; ++twice)
            first.controller.HandleSuspension();
        first.runFor(60s);
        first.controller.HandleResume();
        first.runFor(1s);
        first.controller.HandleSuspension();
    }
    RunningInstrument second(unit);
    EXPECT_EQ(&ECController::me(), &second.controller);
    EXPECT_EQ(second.technique.Gain(), 17);
    EXPECT_TRUE(second.technique.Modified());
    EXPECT_EQ(second.controller.GetRotation(0), 12);
    // 2 s idle, 3 s acquiring and 1 s after resuming make 6; the 60 s of suspension do not count.
    EXPECT_EQ(second.controller.TotalRuntime(), 6s);
    EXPECT_EQ(second.controller.TotalAcqtime(), 3s);
}

TEST(Restart, KeepsANameTypedAndNotSavedAsAnEditOfTheTechniqueAsStored)
{
    UnitWithPencilTechnique unit;
    {
        RunningInstrument first(unit);
        TarvoTechnique wing;
        wing.setName("Wing");
        wing.setGain(14);
        first.files.SaveTechnique(wing);
        // Typed on the live technique but not saved, although a stored "Wing" with a gain of 14
        // exists.
        first.technique.setName("Wing");
        first.data.updateLiveTechParams(first.technique);
        first.controller.SetRotation(0, 20);
        first.controller.HandleSuspension();
    }
    RunningInstrument second(unit);
    EXPECT_EQ(second.technique.Name(), "Wing");
    EXPECT_EQ(second.technique.CachedName(), "Default Pencil");
    // The gain is still that of "Default Pencil", not the 14 of the stored "Wing": the typed name
    // must not pull in the other technique.
    EXPECT_EQ(second.technique.Gain(), 10);
    EXPECT_EQ(second.controller.GetRotation(0), 20);
}

} // namespace
