#include "Tarvik/Widgets/Pads/KeyBoard.h"
#include "support/App/TestApp.h"

#include <QTest>

using testing::IsEmpty;

namespace {

using Waiting = AppTest;

TEST_F(Waiting, UnderTheWaitFrameAKeyOnlyDismissesAFaultAsATouchDoes)
{
    const QString before = highlightedLabel(window());
    controller().ShowWaitFrame();
    for (const ButtonType key : {ButtonType::Down, ButtonType::Select, ButtonType::Btn3, ButtonType::LeftHold})
        press(key);
    wait(1s);
    EXPECT_EQ(highlightedLabel(window()), before);
    EXPECT_EQ(state().ActivePanel(), PanelFunction::Technique);
    EXPECT_EQ(state().TechniqueState(), TechFunction::AppList);
    EXPECT_FALSE(state().IsAcquiring());

    controller().ShowFault("under the wait");
    press(ButtonType::Down);
    EXPECT_THAT(faults(), IsEmpty());
    EXPECT_EQ(highlightedLabel(window()), before);

    // A run key that was down when the wait began starts nothing when it comes up.
    controller().HideWaitFrame();
    QTest::keyPress(&window(), Qt::Key_F9);
    controller().ShowWaitFrame();
    QTest::keyRelease(&window(), Qt::Key_F9);
    wait(1s);
    EXPECT_FALSE(state().IsAcquiring());

    controller().HideWaitFrame();
    press(ButtonType::Down);
    EXPECT_NE(highlightedLabel(window()), before) << "the keys act again";
}

TEST_F(Waiting, TheNameKeyboardOfARecordingGoesWhenItsDataSetIsReplaced)
{
    controller().StartAcquisition();
    wait(300ms);
    controller().HaltAcquisition();
    openPanel(PanelFunction::Tools);
    press("Save File");
    ASSERT_TRUE(visible<KeyBoard>(window()));

    controller().SelectTechnique(technique());
    wait(200ms);
    EXPECT_FALSE(visible<KeyBoard>(window()));
    EXPECT_FALSE(state().ShowingFilenameSetter()) << "the soft keys act again";
}

} // namespace
