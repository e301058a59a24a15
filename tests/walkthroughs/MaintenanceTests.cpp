/*
 * Covers upkeep in separate tests: networks, self tests, an import that runs out of room, and
 * copying and deleting a recording. They reach their tools by choosing rows from the tools list
 * and set up faults through the simulated unit's settings. Most results are checked in the files
 * that are left on the unit or the drive, not just on the screen.
 */
#include "Walkthrough.h"

#include "CoreTarvik/Model/TarvoTechnique.h"
#include "support/Support.h"

using testing::Contains;
namespace fs = std::filesystem;

namespace {

struct Maintenance : Walkthrough {
    void openTool(const QStringList& rows)
    {
        openToolsList();
        for (const QString& row : rows)
            chooseRow(row);
    }

    void fillIn(const QString& row, const QString& text)
    {
        chooseRow(row);
        enter(text);
    }

    void finishFileWork()
    {
        // The count may also be 0 before the work has begun, so some time passes before it is
        // trusted.
        wait(3s);
        ASSERT_TRUE(runUntil([] { return controller().Files().Processor().Remain() == 0; }));
        wait(100ms);
    }

    /// A technique file that reads as one, told from others by `mark`.
    static QByteArray technique(const QByteArray& mark)
    {
        // The mark follows as an XML comment: the bytes differ, while the technique that is read
        // stays the same.
        return TarvoTechnique().saveTechnique() + "<!-- " + mark + " -->\n";
    }
};

TEST_F(Maintenance, TheUnitIsPutOnTheWiredAndTheWirelessNetwork)
{
    openTool({"Connectivity", "Network:", "Wired IPv4 Settings"});
    fillIn("IP Address", "10.1.2.3");
    chooseRow("Apply");
    EXPECT_TRUE(contentOf(places().local / "networking.txt").contains("10.1.2.3|255.255.255.0|10.1.2.1"));

    change("Wifi", "Wifi Radio Enabled");
    wait(10s);
    chooseRow("Hangar 3");
    // The wrong key comes first, so the second round also shows that its message goes away and
    // that the network can still be joined.
    for (const auto& [key, accepted] : {std::pair{"guess", false}, std::pair{"eddycurrent", true}}) {
        fillIn("Security Key", key);
        chooseRow("Connect");
        wait(10s);
        EXPECT_EQ(controller().System().WifiInfo().contains("Could not connect"), !accepted);
        EXPECT_EQ(rowLabels(window()).contains("Hangar 3"), accepted);
    }
}

TEST_F(Maintenance, ASeriesOfSelfTestsEndsWithTheReportOfItsFailure)
{
    unit.settings().set("instrument/failing_test", "3");
    openTool({"Diagnostics", "More Iterations", "More Iterations", "Start"});
    wait(60s);
    // The Start row is back once the series has ended.
    EXPECT_THAT(rowLabels(window()), Contains("Start"));
    const std::vector<fs::path> reports = Utilities::filesIn(places().documents / "diag");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(contentOf(reports.front()).toLower().contains("fail"));
}

TEST_F(Maintenance, AnImportWithoutRoomIsCompletedFromTheErrorsScreen)
{
    // The same relative path on the unit and on the drive makes the import meet a file that is
    // already there.
    const fs::path file = "Sub-Surface/Mine/Mine.xml", own = places().documents / "Applications" / file;
    writeFile(own, technique("old"));
    writeFile(plugDrive() / "Tarvik/Techniques" / file, technique("new"));
    // Too little for the new file; the old one must survive the failed import whole.
    unit.settings().set("storage/free_bytes", "1000");
    openTool({"File Management", "Technique Manager", "Import To Tarvik", "Import All"});
    finishFileWork();
    EXPECT_EQ(contentOf(own), technique("old"));

    unit.settings().set("storage/free_bytes", "9000000000");
    // Takes up the failed import again from the list of errors, now that there is room.
    change("File Management Errors", "Overwrite");
    finishFileWork();
    EXPECT_EQ(contentOf(own), technique("new"));
}

TEST_F(Maintenance, ARecordingIsCopiedToADriveAndDeleted)
{
    const fs::path drive = plugDrive() / "Tarvik", folder = "Data Files/Surface Cracks/Aluminum 200 kHz";
    chooseTechnique("Surface Cracks", "Aluminum 200 kHz");
    start();
    wait(1s);
    stop();
    openPanel(PanelFunction::Tools);
    press("Save File");
    // Accepts the name that is offered, which is why it is read from the highlighted row further
    // down.
    press(Select);
    EXPECT_TRUE(takeMessage().contains("Saved file as"));

    openTool({"File Management", "Tarvik File Manager", "Data Files"});
    press("Copy To USB");
    finishFileWork();
    const fs::path name = highlightedLabel(window()).toStdString();
    const fs::path file = *controller().Files().DatafilesLibrary() / folder / name;
    // Two empty contents would also be equal, so the original is checked first.
    EXPECT_FALSE(contentOf(file).isEmpty());
    EXPECT_EQ(contentOf(drive / folder / name), contentOf(file));
    press("Delete");
    press(Btn1);
    EXPECT_FALSE(exists(file));
}

} // namespace
