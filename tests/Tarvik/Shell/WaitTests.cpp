/*
 * Checks what is held back while the wait frame or the keyboard for a recording's name is up.
 * Under the frame, keys and scanner buttons must start nothing, though a key still dismisses a
 * fault, and the wait card has to make room for the fault banner. The keyboard must stay through
 * the start key, the scanner's buttons and a remote viewer's visit, yet go when its data set is
 * replaced. Several tests look again after the frame has gone, to show that input was dropped and
 * not merely delayed.
 */
#include "Tarvik/Shell/Overlays/FaultBanner.h"
#include "Tarvik/Shell/Overlays/Frames.h"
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
    // A second's wait catches anything a key might have set off late.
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
    // Press and release are sent separately, so that the wait begins between the two. press()
    // would have finished both before it.
    QTest::keyPress(&window(), Qt::Key_F9);
    controller().ShowWaitFrame();
    QTest::keyRelease(&window(), Qt::Key_F9);
    wait(1s);
    EXPECT_FALSE(state().IsAcquiring());

    controller().HideWaitFrame();
    // Shows that the highlight can move at all, without which the unchanged label above would
    // prove little.
    press(ButtonType::Down);
    EXPECT_NE(highlightedLabel(window()), before) << "the keys act again";
}

TEST_F(Waiting, TheWaitCardAndTheBannerOverItCanBothBeRead)
{
    struct Banner {
        const char* shows;
        std::vector<std::pair<QString, QString>> messages; ///< With their tags.
    };
    const Banner banners[] = {
        {"a countdown held by the wait",
         {{"Shutting down:\nTouch screen or press any button to cancel.", "shut_down"}}},
        {"an update's commit", {{"The unit switches off once the update has been committed.", "update_wait"}}},
        {"three at once", {{"one", ""}, {"two", ""}, {"three", ""}}},
        {"a probe that does not fit", {{"The probe does not match the technique.", AppState::probeMismatchTag}}},
    };
    controller().ShowWaitFrame();
    const WaitFrame& frame = inFront<WaitFrame>(window());
    const FaultBanner& banner = page().faults();
    const QPoint centre = frame.rect().center();
    EXPECT_EQ(frame.cardArea().center(), centre) << "alone, in the middle";
    for (const Banner& shown : banners) {
        // A banner's messages are all added before anything is measured, so the case of three is
        // judged at its full height.
        for (const auto& [message, tag] : shown.messages)
            page().faults().addFaultDisplay(message, tag);
        wait(100ms);
        // Both areas are moved from their widgets' own coordinates into those of the page, where
        // they can be compared.
        const QRect card = frame.cardArea().translated(frame.pos());
        const QRect message = banner.cardArea().translated(banner.pos());
        EXPECT_FALSE(message.isEmpty()) << shown.shows;
        EXPECT_FALSE(card.intersects(message)) << shown.shows;
        EXPECT_TRUE(page().rect().contains(card)) << shown.shows;
        // Dismisses one message after another until none is left, so that the next banner starts
        // from an empty one.
        while (page().faults().FaultHandlerDismissed())
            ;
    }
    EXPECT_EQ(frame.cardArea().center(), centre) << "back in the middle once the banner has gone";
    controller().HideWaitFrame();
}

/// A short recording made, and its name asked for.
void askForARecordingsName(TestApp& app)
{
    // The short run gives the recording something to save, and Save File then brings up the
    // keyboard.
    TestApp::controller().StartAcquisition();
    app.wait(300ms);
    TestApp::controller().HaltAcquisition();
    app.openPanel(PanelFunction::Tools);
    app.press("Save File");
}

TEST_F(Waiting, TheNameKeyboardOfARecordingGoesWhenItsDataSetIsReplaced)
{
    askForARecordingsName(*this);
    ASSERT_TRUE(visible<KeyBoard>(window()));

    // Choosing the technique already in use is enough: it still replaces the data set whose name
    // was being asked for.
    controller().SelectTechnique(technique());
    wait(200ms);
    EXPECT_FALSE(visible<KeyBoard>(window()));
    EXPECT_FALSE(state().ShowingFilenameSetter()) << "the soft keys act again";
}

TEST_F(Waiting, UnderTheWaitTheScannersButtonsDoWhatTheKeysDoThereNothing)
{
    controller().ShowWaitFrame();
    pushScannerButton("scanner_start");
    wait(1s);
    EXPECT_FALSE(state().IsAcquiring());
    controller().HideWaitFrame();
    // A second look after the frame has gone, since a press that had been queued would start the
    // scan only now.
    wait(1s);
    EXPECT_FALSE(state().IsAcquiring()) << "the press is dropped, not kept for the end of the wait";
}

TEST_F(Waiting, TheNameKeyboardHoldsUnderTheScannersStartAndAViewersVisitAsUnderTheStartKey)
{
    askForARecordingsName(*this);
    ASSERT_TRUE(visible<KeyBoard>(window()));

    press(ButtonType::LeftHold);
    pushScannerButton("scanner_start");
    EXPECT_TRUE(visible<KeyBoard>(window()));
    EXPECT_FALSE(state().IsAcquiring());

    unit.settings().set("instrument/remote_viewer", "true");
    controller().System().setNapiActive(true);
    // The buttons below have to be pushed while the viewer is connected, so the test waits for the
    // connection and not for a fixed time.
    ASSERT_TRUE(runUntil([] { return controller().IsDesktopConnected(); }, 5s));
    pushScannerButton("scanner_start");
    pushScannerButton("scanner_balance");
    unit.settings().set("instrument/remote_viewer", "false");
    // Covers the viewer's leaving too, which must not take the keyboard away either.
    wait(2s);
    EXPECT_TRUE(visible<KeyBoard>(window()));
    EXPECT_TRUE(state().ShowingFilenameSetter());
    EXPECT_FALSE(state().IsAcquiring());
}

} // namespace
