/*
 * Follows one edited technique and a few settings through backup, deletion, import, file sharing,
 * an update and a factory reset. The steps share the unit, the drive and the chosen language, so
 * their order matters: the drive is plugged in for the backup and used again for the update, and
 * the language chosen on the way is compared after both restart and reset.
 */
#include "Walkthrough.h"
#include "support/Unit/TestPc.h"

using testing::Contains;
using testing::Not;
namespace fs = std::filesystem;

namespace {

const QString application = "Surface Cracks", original = "Aluminum 200 kHz", copy = "Copy of " + original;

struct Housekeeping : Walkthrough {
    // Texts go through the translation because this is called again after the language has
    // changed. It starts from the original technique, which is there whether or not the copy is.
    QStringList listTechniques()
    {
        chooseTechnique(Aapp::Translate(application), original);
        press(Aapp::Translate("List") + "...");
        return rowLabels(window());
    }

    void copyAndEditATechnique()
    {
        listTechniques();
        press("Copy");
        chooseRow(copy);
        press("Edit");
        chooseRow("Frequency");
        chooseRow("Custom");
        // Entered in kHz; the technique keeps 333'000 Hz, which later steps look for to recognise
        // this edit.
        enter("333");
        press("Save");
        look("saved");
        EXPECT_FALSE(technique().Modified());
    }

    void expectTheEditedCopy()
    {
        chooseTechnique(application, copy);
        EXPECT_EQ(technique().GetChan(0)->Freq(), 333'000);
    }

    void transferTechniques(const QString& direction, const QString& which)
    {
        openToolsList();
        chooseRow("File Management");
        change("Technique Manager", direction);
        look("transfer");
        chooseRow(which);
        finishFileWork();
    }

    void finishFileWork()
    {
        // Without a limit, runUntil leaves the clock where it is, so the condition itself waits 20
        // ms each time for the work to go on.
        ASSERT_TRUE(runUntil([&] {
            wait(20ms);
            return controller().Files().Processor().Remain() == 0;
        }));
    }

    void backUpDeleteAndImportIt()
    {
        drive = plugDrive();
        transferTechniques("Backup To USB", "Backup All");

        listTechniques();
        goToRow(copy);
        press("Delete");
        chooseRow("Yes");
        // The list is opened afresh, so this shows what is stored and not merely what the screen
        // still held.
        EXPECT_THAT(listTechniques(), Not(Contains(copy)));

        transferTechniques("Import To Tarvik", "Import All 1");
        expectTheEditedCopy();
    }

    // One pixel near the page's corner stands for the background of the whole theme.
    [[nodiscard]] bool isLight() { return page().grab().toImage().pixelColor(2, 2) == Qt::white; }

    void shareFilesWithAPc()
    {
        TestPc::giveOwnAddress(*this);
        openToolsList();
        change("Connectivity", "Network:");
        change("File Sharing", "On");
        look("sharing");
        EXPECT_TRUE(TestPc(*this, "browse_and_transfer").succeeds());
    }

    void changeThemeAndLanguage()
    {
        openToolsList();
        change("Display Theme", "Light");
        EXPECT_TRUE(isLight());
        const auto english = Aapp::CurrentLanguage();
        chooseRow("System Language");
        // Moves one row on from the highlighted language, whichever that is; the check below only
        // asks for a different one.
        press(Down);
        press(Select);
        other = Aapp::CurrentLanguage();
        EXPECT_NE(other, english);
        look("language");
    }

    void updateAndRestart()
    {
        // Needs the drive that the backup plugged in. The update is listed by its file name
        // without the extension.
        writeFile(drive / "Tarvik/Updates/New.install", contentOf(testSource("CoreTarvik/Store/sample.install")));
        openToolsList();
        // From here on the unit speaks the other language, so row and key texts have to be
        // translated first.
        change(Aapp::Translate("System Updates"), Aapp::Translate("Update Software And Firmware"));
        wait(1s);
        chooseRow("New");
        press(Aapp::Translate("Ok"));
        // The unit only asks for a restart through its power output; switching off and on is left
        // to the test.
        ASSERT_TRUE(runUntil([&] {
            wait(20ms);
            return output("power") == "restart";
        }));
        look("updated");
        switchOff();
        switchOn();
    }

    void expectEverythingKept()
    {
        look("restarted");
        EXPECT_TRUE(isLight());
        EXPECT_EQ(Aapp::CurrentLanguage(), other);
        EXPECT_TRUE(state().System().ServeFiles());
        // The copy was the last technique chosen before the update, and is expected to be open
        // again.
        EXPECT_EQ(technique().Name(), copy);
        EXPECT_EQ(technique().GetChan(0)->Freq(), 333'000);
    }

    void resetToTheFactorysState()
    {
        openToolsList();
        change(Aapp::Translate("System Updates"), Aapp::Translate("Factory Reset"));
        look("reset");
        chooseRow(Aapp::Translate("Perform Factory Reset"));
        ASSERT_TRUE(runUntil([] { return state().TechniqueState() == TechFunction::AppList; }, 20s));
        wait(1s);
        look("as-new");
        EXPECT_FALSE(isLight());
        EXPECT_EQ(Aapp::CurrentLanguage(), other) << "whoever reset the unit can still read it";
        EXPECT_THAT(listTechniques(), Not(Contains(copy)));
        // Opens the technique that the list highlights, to show that the unit can still be run
        // after the reset.
        press(Select);
        start();
    }

    fs::path drive;
    decltype(Aapp::CurrentLanguage()) other{};
};

} // namespace

TEST_F(Housekeeping, TechniquesAndSettingsOutliveAnUpdateButNotAFactoryReset)
{
    copyAndEditATechnique();
    backUpDeleteAndImportIt();
    shareFilesWithAPc();
    changeThemeAndLanguage();
    updateAndRestart();
    expectEverythingKept();
    resetToTheFactorysState();
    EXPECT_EQ(faults(), QStringList());
}
