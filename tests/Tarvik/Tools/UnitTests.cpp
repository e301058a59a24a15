/*
 * Runs the diagnostics, status, clock and update screens by keys on an instrument whose faults are
 * switched on through unit.settings(), often in the middle of a run. Time passes through runFor
 * and runUntil, so a test decides how far a job gets before its next key. The fixture answers
 * popups with button after thinkingTime, and both are read when a popup appears, so they are set
 * before the key that raises it. Results are read from the message, the text pane, the rows on
 * offer and the files left behind.
 */
#include "Tarvik/Tools/Common/TextPane.h"
#include "Tarvik/Tools/Unit/DiagnosticsControl.h"
#include "ToolsTest.h"

namespace {

struct UnitScreens : ToolsTest {
    [[nodiscard]] QString message() { return inFront<DiagnosticsControl>(page).GeneralMessage(); }
    [[nodiscard]] bool messageIsBad() { return inFront<DiagnosticsControl>(page).GeneralMessageIsBad(); }
    [[nodiscard]] QString paneText() { return inFront<TextPane>(page).text(); }
    // A run that ends without a result must leave this path empty, which is how the tests tell
    // that nothing was saved.
    [[nodiscard]] std::filesystem::path report() { return places().documents / "diag/100427_DiagInt.html"; }

    void runUntilMessage(const QString& part)
    {
        // ASSERT leaves only this function, so after a timeout the calling test still goes on to
        // its next line.
        ASSERT_TRUE(runUntil([&] { return message().contains(part); }, 120s)) << message().toStdString();
    }
};

using UpdateDriveGoes = WhenTheDriveGoes<UnitScreens>;
// Bool() yields false and then true, so each test runs once with the drive alone and once with a
// second drive plugged in.
INSTANTIATE_TEST_SUITE_P(, UpdateDriveGoes, testing::Bool(), UpdateDriveGoes::nameOf);

} // namespace

TEST_F(UnitScreens, ASeriesStopsAtTheRunThatFailsAndSavesItsReport)
{
    open(Kind::HardwareDiag);
    selectRows({"Iterations"});
    typeOnPad(page, "5");
    tapKey(page, "Enter");
    selectRows({"Start"});
    runUntilMessage("2 of 5");
    EXPECT_FALSE(exists(report()));
    // The fault is switched on while run 2 is shown, and the series must end with 3 of 5 on
    // display.
    unit.settings().set("instrument/failing_test", "3");
    runFor(2s);
    picture("diag-running");

    runUntilMessage("Failed tests = 1");
    // Long enough for a fourth run to show itself if the failure had not ended the series.
    runFor(30s);
    EXPECT_EQ(message(), "Failed tests = 1\nProcessing Diagnostics: 3 of 5");
    EXPECT_TRUE(messageIsBad());
    picture("diag-failed");
    selectRows({"View Report"});
    EXPECT_TRUE(paneText().contains("fail", Qt::CaseInsensitive));
    picture("diag-report");
    press("Close");

    const std::filesystem::path drive = plugDrive();
    selectRows({"Export Reports To USB"});
    ASSERT_TRUE(runUntil([&] { return message() == "Backup complete"; }));
    EXPECT_FALSE(messageIsBad()) << "the tests' failure is no longer what it says";
    // The series leaves one report to export, not one for each of its runs.
    EXPECT_EQ(namesIn(drive / "Tarvik/diagnostics").size(), 1u);
}

TEST_F(UnitScreens, AnExportThatFailsAfterAPassedRunIsToldAsAFailure)
{
    open(Kind::HardwareDiag);
    selectRows({"Start"});
    runUntilMessage("All tests passed");
    EXPECT_FALSE(messageIsBad());
    // No drive is plugged in, so the export fails, and its message must also turn the good state
    // left by the passed run into a bad one.
    selectRows({"Export Reports To USB"});
    ASSERT_TRUE(runUntil([&] { return message() == "Failed to access Tarvik/diagnostics folder on USB drive"; }))
        << message().toStdString();
    EXPECT_TRUE(messageIsBad());
}

TEST_F(UnitScreens, APausedRunResumesAndAnAbortedOneSavesNothing)
{
    open(Kind::HardwareDiag);
    selectRows({"Start", "Pause"});
    runFor(60s);
    EXPECT_TRUE(message().startsWith("Diagnostics paused"));
    // Looking at the report row in between must leave the run paused, with Resume still on offer.
    selectRows({"Diagnostics Report", "Resume"});
    EXPECT_TRUE(message().startsWith("Diagnostics running"));
    selectRows({"Abort"});
    runFor(60s);
    EXPECT_TRUE(message().startsWith("Diagnostics aborted"));
    EXPECT_FALSE(exists(report()));
}

TEST_F(UnitScreens, NoRunStartsThroughALostLinkAndALossEndsOneWithNothingSaved)
{
    open(Kind::HardwareDiag);
    unit.settings().set("instrument/connected", "false");
    // The loss gets a little over a second to take effect before Start is pressed.
    runFor(1100ms);
    selectRows({"Start"});
    runFor(30s);
    EXPECT_FALSE(message().startsWith("Diagnostics running")) << message().toStdString();
    EXPECT_FALSE(exists(report()));

    unit.settings().set("instrument/connected", "true");
    runFor(1100ms);
    selectRows({"Start"});
    runUntilMessage("Diagnostics running");
    runFor(3s);
    // This time the link goes during a run, which has to end it as an abort does, without a
    // report.
    unit.settings().set("instrument/connected", "false");
    runFor(60s);
    EXPECT_TRUE(message().startsWith("Diagnostics aborted")) << message().toStdString();
    EXPECT_FALSE(exists(report()));
}

TEST_F(UnitScreens, AReportThatCannotBeSavedIsOwnedUpTo)
{
    // A plain file takes the name of the reports' folder, so the folder cannot be made and saving
    // fails.
    writeFile(places().documents / "diag", "in the way");
    open(Kind::HardwareDiag);
    selectRows({"Start"});
    runUntilMessage("The report was not saved");
}

TEST_F(UnitScreens, FlippingTheScreenSwapsTheGenerationMarker)
{
    open(Kind::HardwareDiag);
    selectRows({"Flip Screen"});
    // ElementsAre matches the whole folder, so a flip must also remove the marker of the other
    // generation.
    EXPECT_THAT(namesIn(places().documents / "Ulmora"), ElementsAre("IsV2Hardware.txt"));
    selectRows({"Flip Screen"});
    EXPECT_THAT(namesIn(places().documents / "Ulmora"), ElementsAre("IsV1Hardware.txt"));
    EXPECT_EQ(context.IsV1Hardware, true);
}

TEST_F(UnitScreens, AboutShowsTheVersionsAndTheLicences)
{
    const std::filesystem::path request = plugDrive() / "Tarvik/LogInstalledPackages.txt";
    // The empty file on the drive serves as a request, which the status screen answers by writing
    // the installed packages into it.
    writeFile(request, "");
    open(Kind::AboutDevice);
    runFor(3s);
    EXPECT_TRUE(row("OS Version").value.endsWith(" FFU 1.4.2.0"));
    EXPECT_EQ(row("System Version").value, "1.3.1.0");
    EXPECT_TRUE(contentOf(request).contains("Sabrel,MainOS"));
    picture("about");

    screen->select();
    EXPECT_TRUE(paneText().contains("QCoro"));
    picture("licences");
    // The offset can only grow if the licences are longer than the pane is high.
    screen->arrowDownAsync();
    EXPECT_GT(inFront<TextPane>(page).scrollOffset(), 0);
    press("Close");
    EXPECT_EQ(front().title(), "Status and Information");
}

TEST_F(UnitScreens, AboutGivesATemperatureWithTheDecimalSignOfItsLanguage)
{
    using enum Aapp::Language;
    const std::pair<Aapp::Language, QString> signs[] = {{ENGLISH, "."},    {FRENCH, ","},  {GERMAN, ","},
                                                        {SPANISH, ","},    {CHINESE, "."}, {JAPANESE, "."},
                                                        {PORTUGUESE, ","}, {RUSSIAN, ","}};
    state.Temperatures().CPUTemp = 45.3;
    for (const auto& [language, sign] : signs) {
        Aapp::SetLanguage(language);
        open(Kind::AboutDevice);
        // The spaces on both sides make the number match as a whole, so 145.3 or 45.31 would not
        // pass for it.
        EXPECT_TRUE(texts().contains(" 45" + sign + "3 ")) << texts().toStdString();
    }
    Aapp::SetLanguage(ENGLISH);
}

TEST_F(UnitScreens, TheClockIsSetByKeys)
{
    ASSERT_TRUE(unit.calendar().setTimeZone("Europe/Paris"));
    QDateTime start = unit.calendar().localTime();
    start.setDate({2024, 1, 31});
    start.setTime({23, 10});
    ASSERT_TRUE(unit.calendar().setDateTime(start));

    open(Kind::Time);
    selectRows({"Date"});
    screen->arrowRight();
    // One step right reaches the month. January 31 becomes February, which has no 31st, so the day
    // falls back to the 29th, the last one in the leap year 2024.
    screen->arrowUpAsync();
    picture("date");
    screen->select();
    selectRows({"Time"});
    // The hour goes round from 23 to 0 without carrying into the date, which stays on February 29.
    screen->arrowUpAsync();
    screen->select();
    EXPECT_EQ(unit.calendar().localTime().toString("yyyy-MM-dd HH:mm"), "2024-02-29 00:10");

    selectRows({"Timezone"});
    screen->arrowDownAsync();
    const QString next = highlightedLabel(page);
    picture("zones");
    screen->arrowLeft();
    // The arrow has to have moved for the next check to prove that the zone was applied without
    // Select.
    EXPECT_NE(next, "Europe/Paris");
    EXPECT_EQ(unit.calendar().timeZone(), next);
}

TEST_F(UnitScreens, TheZoneInUseIsShownAmongTheZonesEvenWithoutAPlace)
{
    ASSERT_TRUE(unit.calendar().setTimeZone("Etc/UTC"));
    open(Kind::Time);
    selectRows({"Timezone"});
    RowList& zones = list();
    EXPECT_EQ(highlightedLabel(page), "Etc/UTC");
    // rowRect needs a real row, so the test stops here if no zone is highlighted.
    ASSERT_NE(zones.current(), RowList::none);
    EXPECT_TRUE(zones.rect().contains(zones.rowRect(zones.current()))) << "in sight";
}

TEST_F(UnitScreens, WithoutAPackageTheUpdateSaysSoAndCloses)
{
    open(Kind::SoftwareUpdates);
    // value(0) gives an empty string when no popup came up, so the check fails instead of reading
    // past the end of the list.
    EXPECT_TRUE(popups.value(0).startsWith("Did not find Tarvik update files"));
    EXPECT_TRUE(closed());
}

TEST_F(UnitScreens, OnlyOkStartsAnUpdate)
{
    const std::filesystem::path updates = plugDrive() / "Tarvik/Updates";
    writeFile(updates / "UPDATE.INSTALL", contentOf(testSource("CoreTarvik/Store/sample.install")));
    // Only names that end in .install count, in whatever case, so this one must stay out of the
    // list.
    writeFile(updates / "update.install.bak", "");
    button = 0;
    open(Kind::SoftwareUpdates);
    EXPECT_THAT(rowLabels(page), ElementsAre("UPDATE"));
    screen->select();
    EXPECT_TRUE(closed());

    button = 1;
    open(Kind::SoftwareUpdates);
    screen->select();
    // Once the installation is under way, Left must no longer close the screen.
    screen->arrowLeft();
    ASSERT_FALSE(closed());
    ASSERT_TRUE(runUntil([&] {
        runFor(100ms);
        return rowLabels(page).contains("Close");
    }));
    EXPECT_FALSE(paneText().isEmpty());
}

TEST_P(UpdateDriveGoes, ADriveSwappedBeforeOkEndsTheUpdateWithNothingInstalled)
{
    system.StartUsbWatcher();
    QStringList installing;
    // Any text put out here would mean that an installation had begun.
    QObject::connect(&system, &SystemOptions::Output, &page, [&](const QString& text) { installing << text; });
    const std::filesystem::path package = plugDrive() / "Tarvik/Updates/UPDATE.INSTALL";
    writeFile(package, contentOf(testSource("CoreTarvik/Store/sample.install")));
    open(Kind::SoftwareUpdates);
    thinkingTime = 10s;
    screen->select();
    pullDrive();
    // The path is valid again but leads to other content, so checking that the file exists would
    // not reveal the swap.
    writeFile(package, "another drive's package of that name");
    // Half a second is far below the ten of thinkingTime, so the second popup must come from the
    // pulled drive and not from an answer to the first.
    runFor(500ms);
    EXPECT_EQ(popups.value(1), "External Storage Device unplugged") << "at once";
    // Outlasts the reading time of two popups, 2 x 10 s, so a late answer to the first would have
    // taken effect by now.
    runFor(21s);
    EXPECT_TRUE(closed());
    EXPECT_EQ(popups.size(), 2);
    EXPECT_THAT(installing, testing::IsEmpty());
}

TEST_F(UnitScreens, APackageReplacedSinceItWasChosenIsNotInstalled)
{
    const std::filesystem::path package = plugDrive() / "Tarvik/Updates/UPDATE.INSTALL";
    writeFile(package, contentOf(testSource("CoreTarvik/Store/sample.install")));
    open(Kind::SoftwareUpdates);
    thinkingTime = 2s;
    screen->select();
    // The two seconds of thinkingTime leave the question open while the file is replaced under the
    // same path by a longer one.
    std::filesystem::remove(package);
    writeFile(package, contentOf(testSource("CoreTarvik/Store/sample.install")) + "and more");
    ASSERT_TRUE(runUntil([&] {
        runFor(100ms);
        return rowLabels(page).contains("Close");
    }));
    EXPECT_TRUE(paneText().endsWith("The package on the USB drive is no longer the one that was chosen.\n"
                                    "Failed to install update\n"))
        << paneText().toStdString();
}

TEST_F(UnitScreens, AMentionOfARebootDuringAnUpdateOffersItOnceTheCommitHasEnded)
{
    writeFile(plugDrive() / "Tarvik/Updates/UPDATE.install", contentOf(testSource("CoreTarvik/Store/sample.install")));
    open(Kind::SoftwareUpdates);
    screen->select();
    ASSERT_TRUE(runUntil([&] {
        runFor(100ms);
        return paneText().contains("Staging Drivers");
    }));
    // Stands in for the installer's own output. The offer has to wait, because the rows stay empty
    // until the commit has ended.
    emit system.Output("You may need to reboot\n");
    EXPECT_THAT(rowLabels(page), testing::IsEmpty());
    ASSERT_TRUE(runUntil([&] {
        runFor(100ms);
        return rowLabels(page).contains("Close");
    }));
    EXPECT_THAT(rowLabels(page), ElementsAre("Reboot", "Close"));
}

TEST_F(UnitScreens, AnUpdatesRestartThatTheSystemRefusesIsOfferedAgain)
{
    unit.settings().set("power/refuse_shutdown", "true");
    writeFile(plugDrive() / "Tarvik/Updates/UPDATE.install", contentOf(testSource("CoreTarvik/Store/sample.install")));
    open(Kind::SoftwareUpdates);
    screen->select();
    ASSERT_TRUE(runUntil([&] {
        runFor(100ms);
        return rowLabels(page).contains("Close");
    }));
    // Reboot is missing at first because the update restarts by itself. No key is pressed in the
    // next six seconds, and only the refusal brings the row up.
    EXPECT_THAT(rowLabels(page), ElementsAre("Close"));
    runFor(6s);
    EXPECT_TRUE(paneText().endsWith("The update is committed.\nThe system refused to restart.\n"))
        << paneText().toStdString();
    EXPECT_THAT(rowLabels(page), ElementsAre("Reboot", "Close"));
}

TEST_F(UnitScreens, AMentionOfARebootOffersOneThatCanBeCancelled)
{
    open(Kind::OSUpdates);
    ASSERT_TRUE(runUntil([&] { return paneText().contains("Check Complete"); }, 60s));
    // The bare word Reboot must not count as a request, while the sentence sent after it does.
    emit system.Output("Reboot\n");
    EXPECT_THAT(rowLabels(page), ElementsAre("Close"));
    emit system.Output("Please reboot\n");
    picture("update");

    const SignalCount restarts(unit.power(), &Platform::Power::goingDown);
    selectRows({"Reboot", "Cancel Reboot"});
    // The same eleven seconds bring a restart further down, so a count of zero here shows that the
    // cancellation worked.
    runFor(11s);
    EXPECT_EQ(restarts(), 0);
    selectRows({"Reboot"});
    runFor(11s);
    EXPECT_EQ(restarts(), 1);
}

TEST_F(UnitScreens, ARestartThatTheSystemRefusesIsToldAndOfferedAgain)
{
    unit.settings().set("power/refuse_shutdown", "true");
    open(Kind::OSUpdates);
    ASSERT_TRUE(runUntil([&] { return paneText().contains("Check Complete"); }, 60s));
    emit system.Output("Please reboot\n");
    selectRows({"Reboot"});
    runFor(11s);
    // The refusal replaces the whole text of the pane here, whereas after an installed update it
    // is added to the end.
    EXPECT_EQ(paneText(), "The system refused to restart.");
    EXPECT_THAT(rowLabels(page), ElementsAre("Reboot", "Close"));
}
