#include "Tarvik/Tools/Common/TextPane.h"
#include "support/App/TestApp.h"

namespace {

using enum ButtonType;

struct Updating : AppTest {
    Updating()
    {
        writeFile(plugDrive() / "Tarvik/Updates/UPDATE.INSTALL",
                  contentOf(testSource("CoreTarvik/Store/sample.install")));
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
        press("Ok");
    }
};

} // namespace

TEST_F(Updating, AnUpdateIsTheOneModeUntilItsRestartAndComingBackShowsIt)
{
    startTheUpdate();
    ASSERT_TRUE(runUntil([&] { return shown().contains("Staging Drivers"); }, 5s)) << shown().toStdString();

    openPanel(PanelFunction::Technique);
    press(LeftHold);
    wait(100ms);
    EXPECT_FALSE(state().IsAcquiring()) << "a scan that the restart would cut short";

    openPanel(PanelFunction::Tools);
    press("Tools...");
    wait(100ms);
    EXPECT_TRUE(shown().startsWith("Un-zipping")) << shown().toStdString();
    ASSERT_TRUE(runUntil([&] { return shown().contains("The update is committed."); }, 10s)) << shown().toStdString();
    EXPECT_EQ(shown().count("Staging Tarvik.cab"), 1);
    EXPECT_TRUE(rowLabels(page()).contains("Close"));

    press(LeftHold);
    wait(100ms);
    EXPECT_FALSE(state().IsAcquiring()) << "the restart is still to come";
    wait(5s);
    EXPECT_TRUE(hasEnded);
}
