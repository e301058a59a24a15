/*
 * Runs software updates on the simulated unit and checks that scanning stays off until the
 * restart, that a request to end the program waits for the commit, and that a refused restart or
 * switch-off is reported and can be tried again. The fixture puts a package on the plug drive and
 * walks through the menus to install it. The tests then poll the text on the screen for a phrase
 * that marks the stage they need, act, and read the outcome from the faults, the unit's power
 * output and hasEnded. That polling matters, because an action sent at the wrong stage would test
 * something else.
 */
#include "Tarvik/Shell/Overlays/Frames.h"
#include "Tarvik/Tools/Common/TextPane.h"
#include "support/App/TestApp.h"

#include <zip.h>

namespace {

using enum ButtonType;

struct Updating : AppTest {
    // package is declared further down but is ready here, since members are initialized before the
    // constructor's body runs.
    Updating() { writeFile(package, contentOf(testSource("CoreTarvik/Store/sample.install"))); }

    /// Takes the simulated tool a little under a second an item to stage, and a second an item to commit.
    void packItems(int count)
    {
        // ZIP_TRUNCATE discards the sample package that the constructor wrote, so the archive
        // holds only the items added here.
        zip_t* const archive = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        // Numbers are padded to two digits, giving Item01.cab to Item40.cab for a count of 40. The
        // last argument of zip_source_buffer is 0 so that libzip does not try to free the literal.
        for (int item = 1; item <= count; ++item)
            zip_file_add(archive, fmt::format("Item{:02}.cab", item).c_str(), zip_source_buffer(archive, "cab", 3, 0),
                         0);
        // libzip reads the sources and writes the file only on closing, so the literal must live
        // until now and this result covers the whole package.
        ASSERT_EQ(zip_close(archive), 0);
    }

    [[nodiscard]] QString shown() const
    {
        const TextPane* const pane = visible<TextPane>(page());
        return pane ? pane->text() : "no update on the screen";
    }

    void startTheUpdate()
    {
        openPanel(PanelFunction::Tools);
        press("Tools...");
        chooseRow("System Updates");
        chooseRow("Update Software And Firmware");
        // The companion declines it first.
        ASSERT_TRUE(runUntil([&] { return rowLabels(page()).contains("UPDATE"); }, 1s));
        chooseRow("UPDATE");
        // Confirms the choice. The update then runs by itself, and the caller has to wait for the
        // stage it wants.
        press("Ok");
    }

    const std::filesystem::path package = plugDrive() / "Tarvik/Updates/UPDATE.INSTALL";
    const QString installing =
        "An update is being installed. Scanning can start again after the restart that completes it.";
};

/// The ways in which the program ends itself.
enum class Ending { PowerKey, ScreenPowerButton, FlatBattery, Quit };

struct EndingAnUpdate : Updating, testing::WithParamInterface<Ending> {
    /// Asks for the ending, and waits for as long as it takes to come.
    void end()
    {
        switch (GetParam()) {
        case Ending::PowerKey:
            // A hold of more than a second begins the countdown, and the 3.1 s after it give it
            // time to run.
            holdPowerButton(1100ms);
            wait(3100ms);
            break;
        case Ending::ScreenPowerButton: emit window().powerButtonHeld(); break;
        case Ending::FlatBattery:
            unit.settings().set("power/mains", "false");
            wait(6s); // The gauge is not read for a while after the mains has gone.
            unit.settings().set("power/battery", "0");
            // With the 6 s above this makes 39 s, so the update under test has to last longer than
            // that.
            wait(33s);
            break;
        case Ending::Quit: emit window().closeRequested(); break;
        }
        wait(100ms);
    }
};

std::string nameOf(const testing::TestParamInfo<Ending>& info)
{
    constexpr std::array names{"PowerKey", "ScreenPowerButton", "FlatBattery", "Quit"};
    // The names follow the order of the enumerators. at() throws if one is added without a name,
    // where plain indexing would read past the array.
    return names.at(std::size_t(info.param));
}

INSTANTIATE_TEST_SUITE_P(, EndingAnUpdate,
                         testing::Values(Ending::PowerKey, Ending::ScreenPowerButton, Ending::FlatBattery,
                                         Ending::Quit),
                         nameOf);

} // namespace

TEST_F(Updating, AnUpdateIsTheOneModeUntilItsRestartAndComingBackShowsIt)
{
    startTheUpdate();
    ASSERT_TRUE(runUntil([&] { return shown().contains("Staging Drivers"); }, 5s)) << shown().toStdString();

    // Leaves the update's screen before trying to scan, which shows that the refusal does not
    // depend on that screen being in front.
    openPanel(PanelFunction::Technique);
    press(LeftHold);
    wait(100ms);
    EXPECT_FALSE(state().IsAcquiring()) << "a scan that the restart would cut short";
    EXPECT_THAT(faults(), testing::ElementsAre(installing));
    press(Down);

    openPanel(PanelFunction::Tools);
    press("Tools...");
    wait(100ms);
    // The transcript is shown from its beginning on coming back, not just from the lines added
    // since.
    EXPECT_TRUE(shown().startsWith("Un-zipping")) << shown().toStdString();
    ASSERT_TRUE(runUntil([&] { return shown().contains("The update is committed."); }, 10s)) << shown().toStdString();
    EXPECT_EQ(shown().count("Staging Tarvik.cab"), 1);
    EXPECT_TRUE(rowLabels(page()).contains("Close"));

    // The commit has ended but the restart has not come, and a scan begun in between would be lost
    // just the same.
    press(LeftHold);
    wait(100ms);
    EXPECT_FALSE(state().IsAcquiring()) << "the restart is still to come";
    wait(5s);
    EXPECT_TRUE(hasEnded);
}

TEST_P(EndingAnUpdate, WaitsForTheCommitSayingSoAndThenGoesOn)
{
    // Forty items take nearly 40 s to stage and 40 s to commit, about 80 s in all. The slowest
    // ending, the flat battery, asks after some 39 s and so still finds the update running.
    packItems(40);
    startTheUpdate();
    ASSERT_TRUE(runUntil([&] { return shown().contains("Staging Item01"); }, 5s)) << shown().toStdString();
    end();
    EXPECT_FALSE(hasEnded);
    EXPECT_EQ(unit.outputs().value("power"), "on");
    EXPECT_TRUE(visible<WaitFrame>(page())) << "the screen says to wait";
    // The message speaks of the unit switching off, which Quit does not ask for.
    if (GetParam() != Ending::Quit) {
        EXPECT_TRUE(faults().contains("The unit switches off once the update has been committed."))
            << faults().join("|").toStdString();
        const WaitFrame& frame = inFront<WaitFrame>(page());
        // Each card area is in its own widget's coordinates, so both are moved by their widget's
        // position before they are compared.
        EXPECT_FALSE(frame.cardArea()
                         .translated(frame.pos())
                         .intersects(page().faults().cardArea().translated(page().faults().pos())))
            << "\"Please wait...\" is not hidden";
    }

    const SystemOptions& system = controller().System();
    // Quit ends the program without a shutdown, hence the two conditions. The limit of 90 s leaves
    // room for the 80 s or so of the update.
    ASSERT_TRUE(runUntil([&] { return hasEnded || unit.outputs().value("power") == "shutdown"; }, 90s));
    EXPECT_TRUE(system.SoftwareUpdateTranscript().endsWith("Installing Item40.cab\nThe update is committed.\n"))
        << system.SoftwareUpdateTranscript().toStdString();
    // The power output can read shutdown a moment before the program itself has ended.
    wait(200ms);
    EXPECT_TRUE(hasEnded);
}

TEST_F(Updating, ACountdownCancelledDuringTheCommitEndsNothing)
{
    // Six items last about 12 s, so the key that cancels, some 4.2 s after the first is staged,
    // comes well before the end.
    packItems(6);
    startTheUpdate();
    ASSERT_TRUE(runUntil([&] { return shown().contains("Staging Item01"); }, 5s)) << shown().toStdString();
    holdPowerButton(1100ms);
    wait(3100ms);
    press(Down);
    ASSERT_TRUE(runUntil([&] { return shown().contains("The update is committed."); }, 20s));
    wait(100ms);
    EXPECT_FALSE(visible<WaitFrame>(page()));
    EXPECT_THAT(faults(), testing::IsEmpty());
    EXPECT_EQ(unit.outputs().value("power"), "restart") << "as the update asked";
}

TEST_F(Updating, ASwitchOffRefusedOnceTheCommitHasEndedLeavesNoWordOfWaitingAndOffersTheRestart)
{
    // Set before the update starts, so that the switch-off is refused whenever the commit lets it
    // through.
    unit.settings().set("power/refuse_shutdown", "true");
    startTheUpdate();
    ASSERT_TRUE(runUntil([&] { return shown().contains("Staging Drivers"); }, 5s)) << shown().toStdString();
    emit window().powerButtonHeld();
    ASSERT_TRUE(runUntil([&] { return shown().contains("The update is committed."); }, 10s)) << shown().toStdString();
    wait(1s);
    EXPECT_FALSE(hasEnded);
    EXPECT_THAT(faults(), testing::ElementsAre("The system refused to shut down."));

    // The switch-off closed the screen as it suspended the program.
    press(Down);
    openPanel(PanelFunction::Technique);
    openPanel(PanelFunction::Tools);
    press("Tools...");
    wait(100ms);
    EXPECT_TRUE(shown().endsWith("The system refused to shut down.\n")) << shown().toStdString();
    EXPECT_TRUE(rowLabels(page()).contains("Reboot")) << "the restart that the update asked for was replaced";
}

TEST_F(Updating, ARefusedRestartIsOfferedAgainAndScanningSaysWhyItWaits)
{
    unit.settings().set("power/refuse_shutdown", "true");
    const auto run = [&] {
        // Limited to five presses, so that a message which will not go fails the test instead of
        // hanging it.
        for (int presses = 0; presses < 5 && !faults().isEmpty(); ++presses)
            press(Down); // A key takes a message away, and does nothing else.
        press(LeftHold);
        EXPECT_FALSE(state().IsAcquiring());
        // Read before the next Down, which takes the message away and leaves none for the
        // following call.
        const QString said = faults().join("|");
        press(Down);
        return said;
    };
    startTheUpdate();
    ASSERT_TRUE(runUntil([&] { return shown().contains("The update is committed."); }, 10s)) << shown().toStdString();
    openPanel(PanelFunction::Technique);
    EXPECT_EQ(run(), installing);
    // Gives the restart time to be asked for and refused, after which the reason for not scanning
    // changes.
    wait(6s);
    EXPECT_EQ(
        run(),
        "The update is committed and waits for the unit to restart. Choose Reboot on the Software Update screen.");

    openPanel(PanelFunction::Tools);
    press("Tools...");
    wait(100ms);
    EXPECT_TRUE(shown().endsWith("The system refused to restart.\n")) << shown().toStdString();
    ASSERT_TRUE(rowLabels(page()).contains("Reboot")) << "coming back to the screen";
    unit.settings().set("power/refuse_shutdown", "false");
    chooseRow("Reboot");
    wait(11s);
    EXPECT_TRUE(hasEnded);
}
