/*
 * Exercises the store on real folders: techniques and their set-ups, the copies of the last used
 * technique, run times, display options and the filter table. Most tests save or cache a technique
 * through the file handler, then compare what it loads back with what lies on disk. Techniques
 * live under the documents folder; set-ups and last used copies live under the cache, where both
 * may share a folder. That sharing is why several tests check which files survive a rename, a
 * delete or a forget.
 */
#include "StoreFixture.h"

#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/Model/TarvoTechnique.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// Starts with a technique called Rib, gain 20, which exists in memory alone until a test saves it.
struct Techniques : StoreFixture {
    Techniques()
    {
        technique.setApplication("Surface Cracks");
        technique.setName("Rib");
        technique.setGain(20);
    }

    // Goes through GetApplicationFolder, which creates the application's folder if need be. The
    // result is null when no such technique is stored.
    std::unique_ptr<TarvoTechnique> load(const QString& name)
    {
        return files.LoadTechnique(files.GetApplicationFolder("Surface Cracks", false), "Surface Cracks", name, false);
    }

    TarvoTechnique technique;
    const fs::path stored = places().documents / "Applications/Surface Cracks";
};

TEST_F(Techniques, EditsCountAsSavedOnlyOnceTheFileIsInPlace)
{
    // Writing a file below Rib.xml turns Rib.xml into a folder, so the technique's file can't be
    // put in its place and the save must fail.
    writeFile(stored / "Rib/Rib.xml/in the way", "");
    EXPECT_FALSE(files.SaveTechnique(technique));
    EXPECT_TRUE(technique.Modified());

    fs::remove_all(stored / "Rib/Rib.xml");
    EXPECT_TRUE(files.SaveTechnique(technique));
    EXPECT_FALSE(technique.Modified());
    // Nothing else may be left beside the file, neither from the failed save nor from the good
    // one.
    EXPECT_THAT(namesIn(stored / "Rib"), ElementsAre("Rib.xml"));
    // Asked for in capitals on purpose: names match whatever their case.
    EXPECT_EQ(load("RIB")->Gain(), 20);
}

TEST_F(Techniques, LookingForAMissingOneCreatesNothing)
{
    EXPECT_FALSE(files.TechniqueExists("Surface Cracks", "Ghost"));
    EXPECT_TRUE(files.GetTechniqueNames("Surface Cracks").isEmpty());
    EXPECT_EQ(files.GetCachedTechnique("Surface Cracks"), nullptr);
    EXPECT_EQ(files.LoadBalanceInfo(technique), std::nullopt);
    // Must come before load(), which creates the application's folder by itself.
    EXPECT_TRUE(fs::is_empty(places().documents / "Applications") && fs::is_empty(cache));
    EXPECT_EQ(load("Ghost"), nullptr);
    EXPECT_TRUE(fs::is_empty(stored));
}

TEST_F(Techniques, TheLastUsedSettingsAreLaidOverTheStoredTechnique)
{
    ASSERT_TRUE(files.SaveTechnique(technique));
    technique.setGain(33);
    ASSERT_TRUE(files.CacheTechnique(technique));
    EXPECT_TRUE(fs::exists(cache / "Last Used/Last Used.xml"));

    // The empty name asks for the unit's last used technique, the other for that application's.
    // One CacheTechnique call serves both.
    for (const char* app : {"", "Surface Cracks"}) {
        const std::unique_ptr<TarvoTechnique> resumed = files.GetCachedTechnique(app);
        ASSERT_NE(resumed, nullptr);
        EXPECT_TRUE(resumed->Name() == "Rib" && resumed->Gain() == 33 && resumed->Modified());
        // Modified compares with the stored values: the copy's 33 differs from the stored 20, and
        // setting 20 again clears it.
        resumed->setGain(20);
        EXPECT_FALSE(resumed->Modified());
    }

    ASSERT_TRUE(files.DeleteTechnique("Surface Cracks", "Rib"));
    // The last used copy is complete in itself and outlives the stored technique.
    EXPECT_EQ(files.GetCachedTechnique("")->Gain(), 33);
    EXPECT_FALSE(files.TechniqueExists("Surface Cracks", "Rib"));
}

TEST_F(Techniques, ATechniqueForgottenTakesAlongOnlyTheLastUsedCopiesStoredAsIt)
{
    TarvoTechnique spar;
    spar.setApplication("Bolt Holes");
    spar.setName("Spar");
    // Cached first, so that the unit's copy is then replaced by the one of Surface Cracks, while
    // Bolt Holes keeps its own.
    ASSERT_TRUE(files.SaveTechnique(spar) && files.CacheTechnique(spar));
    // The copies of the unit and of Surface Cracks are of Rib, with a name typed and not saved.
    ASSERT_TRUE(files.SaveTechnique(technique));
    // The name is changed after saving: the technique is still stored as Rib but calls itself
    // Wing.
    technique.setName("Wing");
    ASSERT_TRUE(files.CacheTechnique(technique));
    const fs::path copyFolder = cache / "Applications/Surface Cracks/Last Used";
    writeFile(copyFolder / "datasetup.xml", "of a technique once stored as Last Used");
    const auto givenBack = [this](const char* app) {
        const std::unique_ptr<TarvoTechnique> given = files.GetCachedTechnique(app);
        return given ? given->Application() + '/' + given->Name() : QString("nothing");
    };

    // Copies are matched by the name they are stored under. Wing is just typed, so forgetting it
    // succeeds and removes nothing; forgetting Rib below removes both copies.
    EXPECT_TRUE(files.ForgetCachedTechnique("Surface Cracks", "Wing"));
    EXPECT_EQ(givenBack(""), "Surface Cracks/Wing");
    EXPECT_TRUE(files.ForgetCachedTechnique("Surface Cracks", "Rib"));
    EXPECT_EQ(givenBack(""), "nothing");
    EXPECT_EQ(givenBack("Surface Cracks"), "nothing");
    EXPECT_EQ(givenBack("Bolt Holes"), "Bolt Holes/Spar");
    // The copy's own files go, but the set-up file that shares their folder stays.
    EXPECT_THAT(namesIn(copyFolder), ElementsAre("datasetup.xml"));
}

TEST_F(Techniques, TheFilterSharpnessIsKeptByTheFileAndByTheLastUsedCopy)
{
    const auto sharpen = [this](int sharpness) {
        // The settings are changed in a local copy and take effect through assignFilterParams.
        FilterSettings filters = technique.GetChan(0)->Filters();
        filters.hilobp_sharpness = sharpness;
        technique.GetChan(0)->assignFilterParams(filters);
    };
    sharpen(1);
    ASSERT_TRUE(files.SaveTechnique(technique));
    EXPECT_EQ(load("Rib")->GetChan(0)->Filters().hilobp_sharpness, 1);

    sharpen(2);
    ASSERT_TRUE(files.CacheTechnique(technique));
    const std::unique_ptr<TarvoTechnique> resumed = files.GetCachedTechnique("Surface Cracks");
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->GetChan(0)->Filters().hilobp_sharpness, 2);
    // The file holds 1 and the last used copy 2, so a difference in sharpness alone counts as an
    // edit.
    EXPECT_TRUE(resumed->Modified());
}

// The copy of the last used technique lies where the set-up of a technique of its name would.
TEST_F(Techniques, NoneIsStoredUnderTheNameOfTheLastUsedCopy)
{
    // Stored with gain 20 and cached with 33, so the last check can tell that the copy survived
    // the refused saves.
    ASSERT_TRUE(files.SaveTechnique(technique));
    technique.setGain(33);
    ASSERT_TRUE(files.CacheTechnique(technique));

    // Folders are found whatever the case of their names.
    for (const QString name : {"Last Used", "last used"}) {
        SCOPED_TRACE(name.toStdString());
        TarvoTechnique named;
        named.setApplication("Surface Cracks");
        named.setName(name);
        EXPECT_FALSE(files.SaveTechnique(named));
        EXPECT_FALSE(files.TechniqueExists("Surface Cracks", name));
        // What deleting it, once listed, would take along.
        if (files.TechniqueExists("Surface Cracks", name)) {
            EXPECT_TRUE(files.DeleteTechnique("Surface Cracks", name));
        }
    }
    const std::unique_ptr<TarvoTechnique> resumed = files.GetCachedTechnique("Surface Cracks");
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(resumed->Name() == "Rib" && resumed->Gain() == 33);
}

// A unit may hold one from before the name was refused. Its set-up folder is that copy's folder.
TEST_F(Techniques, OneNamedAsTheLastUsedCopyTakesOnlyItsOwnSetUpAlong)
{
    ASSERT_TRUE(files.SaveTechnique(technique));
    technique.setGain(33);
    ASSERT_TRUE(files.CacheTechnique(technique));
    const fs::path setup = cache / "Applications/Surface Cracks/Last Used";
    const fs::path wing = cache / "Applications/Surface Cracks/Wing";

    // Folders are found whatever the case of their names.
    for (const QString name : {"Last Used", "last used"}) {
        for (const bool renamed : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (renamed ? ", renamed" : ", deleted"));
            TarvoTechnique named;
            named.setApplication("Surface Cracks");
            named.setName(name);
            // Marks the technique as stored without SaveTechnique, which refuses this name. The
            // file is then written straight to disk.
            named.markSaved();
            writeFile(stored / name.toStdString() / (name + ".xml").toStdString(), named.saveTechnique());
            for (const char* file : {"datasetup.xml", "balance_info.dat", "underlay.dat"})
                writeFile(setup / file, "of the technique");
            // A name that can't be saved is still found when its file exists, so that it can be
            // renamed or deleted.
            ASSERT_TRUE(files.TechniqueExists("Surface Cracks", name));
            // Leaving it writes its set-up, with a copy of the technique that would lie where the last used one does.
            EXPECT_TRUE(files.SaveSetupTechnique(named));

            if (renamed) {
                // Moves the three set-up files to Wing, so the delete that follows finds none of
                // them in the shared folder.
                EXPECT_TRUE(files.RenameSetupDir("Surface Cracks", name, "Wing"));
            }
            EXPECT_TRUE(files.DeleteTechnique("Surface Cracks", name));
            EXPECT_FALSE(files.TechniqueExists("Surface Cracks", name));
            // The two files of the last used copy remain in every pass, whether the set-up was
            // moved or deleted.
            EXPECT_THAT(namesIn(setup), ElementsAre("Last Used.xml", "Stored As.txt"));
            const std::vector<std::string> setUp{"balance_info.dat", "datasetup.xml", "underlay.dat"};
            EXPECT_EQ(namesIn(wing), renamed ? setUp : std::vector<std::string>());
            // Clears the way for the next pass, whose check of a plain delete expects nothing
            // under Wing.
            fs::remove_all(wing);
            const std::unique_ptr<TarvoTechnique> resumed = files.GetCachedTechnique("Surface Cracks");
            ASSERT_NE(resumed, nullptr);
            EXPECT_TRUE(resumed->Name() == "Rib" && resumed->Gain() == 33);
        }
    }
}

// Each pair would lead to a folder other than a technique's own. For example, ".." with
// "Applications" resolves to the whole store, and "../Surface Cracks" to the application's folder.
TEST_F(Techniques, NamesFromAFileCannotReachOutsideTheirFolder)
{
    ASSERT_TRUE(files.SaveTechnique(technique));
    for (const auto& [app, name] : {std::pair{"Surface Cracks", ".."},
                                    {"Surface Cracks", ""},
                                    {"..", "Applications"},
                                    {"", "Applications"},
                                    {"Surface Cracks", "../Surface Cracks"}})
        EXPECT_FALSE(files.DeleteTechnique(app, name)) << app << '|' << name;
    EXPECT_TRUE(files.TechniqueExists("Surface Cracks", "Rib"));

    EXPECT_FALSE(files.SaveTechnique(technique, "..", "Out", false, false));
    EXPECT_FALSE(files.SaveTechnique(technique, "Surface Cracks", "../../Out", false, false));
    // Both saves above would have ended up at this one path, so a single check covers them.
    EXPECT_FALSE(fs::exists(places().documents / "Out"));
}

TEST_F(Techniques, DefaultsReplaceTheirNamesakesAndAreListedLast)
{
    writeFile(root / "templates/damaged.xml", "<TarvoTechnique");
    // The template is written while the gain is 20. The stored techniques get 21, so the final 20
    // shows that the template replaced Rib.
    writeFile(root / "templates/sound.xml", technique.saveTechnique());
    technique.setGain(21);
    for (const char* name : {"Zulu", "yankee", "Rib"})
        ASSERT_TRUE(files.SaveTechnique(technique, "Surface Cracks", name, false, false));

    files.installDefaultsFrom(root / "templates");
    // The damaged template is passed over. The reserved name is that of the technique, not of its
    // file, sound.xml.
    EXPECT_THAT(files.ReservedTechs(), ElementsAre("Rib"));
    // Sorted without regard to case, which puts yankee before Zulu; the reserved Rib follows
    // although R sorts first.
    EXPECT_THAT(files.GetTechniqueNames("Surface Cracks"), ElementsAre("yankee", "Zulu", "Rib"));
    EXPECT_EQ(load("Rib")->Gain(), 20);
}

TEST_F(Techniques, OnlyOfferedApplicationsAreListed)
{
    for (const char* app : {"Tubing", "Surface Array", "Bolt Holes"})
        ASSERT_TRUE(files.GetApplicationFolder(app, false));
    EXPECT_THAT(files.GetApplicationNames(true), ElementsAre("Bolt Holes", "Surface Array"));
    // All three folders exist. Tubing is in neither list, and Surface Array appears just when the
    // argument is true.
    EXPECT_THAT(files.GetApplicationNames(false), ElementsAre("Bolt Holes"));
}

TEST_F(Techniques, ASetupFollowsARenameAndTheOldNameCanBeUsedAgain)
{
    technique.markSaved();
    ASSERT_TRUE(files.SaveBalanceInfo(technique, BalanceInfo()));
    ASSERT_TRUE(files.CopySetupDir("Surface Cracks", "Rib", "Copy"));
    ASSERT_TRUE(files.RenameSetupDir("Surface Cracks", "Rib", "Spar"));
    // The rename took the set-up away from Rib, so the technique, still named Rib, has none until
    // it is saved again.
    EXPECT_FALSE(files.LoadBalanceInfo(technique).has_value());
    EXPECT_TRUE(files.SaveBalanceInfo(technique, BalanceInfo()));
    for (const char* name : {"Copy", "Spar", "Rib"}) {
        technique.setName(name);
        // Together with setName, makes the technique count as stored under each name in turn, so
        // that name's set-up is looked up.
        technique.markSaved();
        EXPECT_TRUE(files.LoadBalanceInfo(technique).has_value()) << name;
    }
    EXPECT_FALSE(files.CopySetupDir("Surface Cracks", "Ghost", "Other"));
}

TEST_F(Techniques, AFileIsStoredUnderItsFoldersNamesWhateverItSays)
{
    ASSERT_TRUE(files.SaveTechnique(technique));
    // The technique calls itself Rib but is stored as Spar. On loading, the folder's name wins and
    // doesn't count as an edit.
    ASSERT_TRUE(files.SaveTechnique(technique, "Surface Cracks", "Spar", false, false));
    const std::unique_ptr<TarvoTechnique> spar = load("Spar");
    EXPECT_EQ(spar->Name(), "Spar");
    EXPECT_FALSE(spar->NameModified());
    ASSERT_TRUE(files.SaveBalanceInfo(*spar, BalanceInfo()));
    // Had the loaded Spar kept the name Rib, its balance would have landed in Rib's set-up.
    EXPECT_FALSE(files.LoadBalanceInfo(*load("Rib")).has_value());
}

TEST_F(Techniques, ACopiedSetupReplacesWhateverTheNewNameHadBefore)
{
    const fs::path setups = cache / "Applications/Surface Cracks";
    technique.markSaved();
    ASSERT_TRUE(files.SaveBalanceInfo(technique, BalanceInfo()));
    writeFile(setups / "Copy/underlay.dat", "left by a technique of that name");
    // A subfolder as well as a stray file, since both must be gone after the copy.
    writeFile(setups / "Copy/old/datasetup.xml", "");

    ASSERT_TRUE(files.CopySetupDir("Surface Cracks", "Rib", "Copy"));
    EXPECT_THAT(namesIn(setups / "Copy"), ElementsAre("balance_info.dat"));
    // The two names differ in case alone and mean one folder. Emptying the target first would
    // destroy the source, so the contents must be unchanged.
    EXPECT_TRUE(files.CopySetupDir("Surface Cracks", "Copy", "copy"));
    EXPECT_THAT(namesIn(setups / "Copy"), ElementsAre("balance_info.dat"));

    EXPECT_FALSE(files.CopySetupDir("Surface Cracks", "Ghost", "Copy"));
    // With no set-up to copy the call fails, yet the target is cleared, so the new name doesn't
    // inherit an old set-up.
    EXPECT_FALSE(fs::exists(setups / "Copy"));
    EXPECT_FALSE(files.CopySetupDir("Surface Cracks", "Rib", "../Rib"));
    EXPECT_TRUE(fs::exists(setups / "Rib/balance_info.dat"));
}

struct UnitRecords : StoreFixture {};

TEST_F(UnitRecords, RunTimesAreTwoLittleEndianCounts)
{
    const fs::path file = places().documents / "TarvInfo/runtimes.dat";
    RunTimes times{1s, 1s};
    // A missing file counts as zero and succeeds; the 1s set beforehand shows that the value is
    // really overwritten.
    EXPECT_TRUE(files.LoadRunTimes(times) && times.run == 0s);

    ASSERT_TRUE(files.SaveRunTimes({258s, 3s}));
    // 258 is 0x0102, stored low byte first as 02 01 00 00, followed by 3 as 03 00 00 00.
    EXPECT_EQ(contentOf(file).toHex(), "0201000003000000");
    EXPECT_TRUE(files.LoadRunTimes(times) && times.run == 258s && times.acquisition == 3s);

    fs::resize_file(file, 4);
    EXPECT_FALSE(files.LoadRunTimes(times));
    // Four bytes hold just the first count: it is used, the second becomes zero, and the call
    // reports failure.
    EXPECT_TRUE(times.run == 258s && times.acquisition == 0s);
}

TEST_F(UnitRecords, DisplayOptionsComeBackFromTheCache)
{
    DisplayOptions saved;
    DisplayOptions loaded;
    EXPECT_FALSE(files.LoadOptions(loaded));
    // Flipped away from the default, so that equal values afterwards can't come from a load that
    // did nothing.
    saved.setContinuousMode(!saved.ContinuousMode());
    ASSERT_TRUE(files.SaveOptions(saved));
    EXPECT_THAT(namesIn(cache), ElementsAre("display_options.xml"));
    EXPECT_TRUE(files.LoadOptions(loaded));
    EXPECT_EQ(loaded.ContinuousMode(), saved.ContinuousMode());
}

TEST_F(UnitRecords, TheFilterTableGivesTwoStraightLines)
{
    CalibrationCurve lowPass;
    CalibrationCurve highPass;
    // Without its header this table has a single row, and one point gives no line.
    EXPECT_FALSE(files.readFilterCalibration("1,2,3\n10,100,10\n", lowPass, highPass))
        << "the first line is the header";
    ASSERT_TRUE(
        files.readFilterCalibration("head\r\n 10 , 100,10\r\n15,1,1,1\nx,1,1\n20,+300,20.0\r\n", lowPass, highPass));
    // The rows with four fields and with x are skipped. The line through (10, 100) and (20, 300)
    // gives 200 at 15; the high pass runs from (10, 10) to (20, 20) and gives 15.
    EXPECT_NEAR(lowPass.getAnswer(15), 200, 1e-6);
    EXPECT_NEAR(highPass.getAnswer(15), 15, 1e-6);

    ASSERT_TRUE(files.LoadFilterCalibration(lowPass, highPass));
    EXPECT_GT(lowPass.getAnswer(20), highPass.getAnswer(20));
}

} // namespace
