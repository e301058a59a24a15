/*
 * Drives the unit's keys on a stepped clock and checks what a tap, a hold and a release each
 * cause. ButtonPress and ButtonRelease leave a key down for as long as a test needs, while press
 * and hold go through a whole stroke by key or by label. Effects are read from counted signals,
 * from the key table in state and from the active panel. The meaning of a key depends on the
 * panel, on acquisition and on temporary overrides, so most tests first bring the unit into the
 * right state.
 */
#include "support/Instrument/TestInstrument.h"

using enum ButtonType;

namespace {

struct Keys : testing::Test, TestInstrument {};

TEST_F(Keys, AHeldArrowRepeatsAfter420msWithAGrowingStep)
{
    const SignalCount ups(state, &AppState::appListUpAction);
    state.ButtonPress(Up);
    // One millisecond short of the repeat delay, so the press itself is all that has been counted.
    clock.advance(419ms);
    EXPECT_EQ(ups(), 1);
    EXPECT_FALSE(state.IsHeld());

    // 419 + 41 = 460 ms after the press, by which time three repeats have joined the first signal.
    clock.advance(41ms);
    EXPECT_EQ(ups(), 4);
    EXPECT_TRUE(state.IsHeld());
    EXPECT_EQ(state.other_scroll_amt(), 4);

    clock.advance(10s);
    EXPECT_EQ(state.cursor_scroll_amt(), 1'000'000);
    // The release puts both steps back to 1, so the next press starts small again.
    state.ButtonRelease(Up);
    EXPECT_EQ(state.cursor_scroll_amt(), 1);
    EXPECT_EQ(state.other_scroll_amt(), 1);
}

TEST_F(Keys, ATapThatABusyInterfaceSeesReleasedLateDoesNotRepeat)
{
    const SignalCount ups(state, &AppState::appListUpAction);
    state.ButtonPress(Up);
    // The interface is busy through the hold and through the first repeat; the release waits behind them.
    clock.stall(600ms);
    // Adds no time of its own. 600 + 200 = 800 ms have gone by since the press, well past the
    // delay of 420 ms, and still no repeat may have been sent.
    clock.advance(0ms);
    clock.stall(200ms);
    clock.advance(0ms);
    EXPECT_EQ(ups(), 1);
    EXPECT_FALSE(state.IsHeld());

    // Had the key still been down, it would go on repeating once the interface is free.
    clock.advance(20ms);
    // One repeat, not a burst that makes up for the 800 ms of stalling.
    EXPECT_EQ(ups(), 2);
    state.ButtonRelease(Up);
    clock.advance(1s);
    EXPECT_EQ(ups(), 2);
}

TEST_F(Keys, ASecondKeyIsIgnoredWhileTheFirstIsDown)
{
    const SignalCount ups(state, &AppState::appListUpAction);
    const SignalCount downs(state, &AppState::appListDownAction);
    state.ButtonPress(Up);
    // Up is still down here. Its own repeat at 420 ms must come as if Down had not been touched,
    // hence two ups below.
    press(Down);
    clock.advance(420ms);
    EXPECT_EQ(downs(), 0);
    EXPECT_EQ(ups(), 2);
}

TEST_F(Keys, ClearActsOnReleaseAndHoldingItOpensThePersistenceSetter)
{
    // Btn2 is the Clear key while acquiring, so the run has to be started first.
    controller.StartAcquisition();
    const SignalCount clears(state, &AppState::clearAction);
    const SignalCount setters(state, &AppState::adjustLissPersistenceAction);

    state.ButtonPress(Btn2);
    EXPECT_EQ(clears(), 0);
    EXPECT_EQ(state.Keys().state(Btn2), BtnState::Down);
    state.ButtonRelease(Btn2);
    EXPECT_EQ(clears(), 1);

    hold(Btn2, 600ms);
    // The count stays at 1 from the tap before: a hold that opened the setter must not clear as
    // well when it ends.
    EXPECT_EQ(clears(), 1);
    EXPECT_EQ(setters(), 1);
    EXPECT_EQ(state.Keys().state(Btn2), BtnState::Up);
}

TEST_F(Keys, RunStopTogglesAcquisitionWhenTappedAndTakesAScreenshotWhenHeld)
{
    const SignalCount screenshots(state, &AppState::takeScreenshot);
    // The hold takes the picture and uses up the stroke, so its release does not start
    // acquisition.
    hold(LeftHold, 500ms);
    EXPECT_EQ(screenshots(), 1);
    EXPECT_FALSE(state.IsAcquiring());

    press(RightHold);
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_EQ(state.ActivePanel(), PanelFunction::Calibration);
}

TEST_F(Keys, WhileAVideoPlaysRunStopIsSelect)
{
    press("Tools...");
    state.setWatchingVideo(true);
    const SignalCount selects(state, &AppState::toolsViewSelectAction);
    // The key that otherwise starts acquisition sends a select here, which is why acquisition is
    // checked as well.
    press(LeftHold);
    EXPECT_EQ(selects(), 1);
    EXPECT_FALSE(state.IsAcquiring());
}

TEST_F(Keys, TypingANameOrAPopupTakesTheArrows)
{
    const SignalCount rerouted(state, &AppState::standaloneDownAction);
    const SignalCount listed(state, &AppState::appListDownAction);

    // None of the three keys may do its usual work: Btn3 does not leave the panel, LeftHold does
    // not start a run, and Down goes to the standalone action.
    state.setShowingFilenameSetter(true);
    for (const ButtonType key : {Btn3, LeftHold, Down})
        press(key);
    EXPECT_EQ(state.ActivePanel(), PanelFunction::Technique);
    EXPECT_FALSE(state.IsAcquiring());
    state.setShowingFilenameSetter(false);

    state.TogglePopupMode(true);
    state.updateAppState();
    press(Down);
    state.TogglePopupMode(false);
    press(Down);
    // One rerouted Down came from the filename setter and one from the popup; the Down after the
    // popup closed reached the list.
    EXPECT_EQ(rerouted(), 2);
    EXPECT_EQ(listed(), 1);
    // Popup mode is already off, and switching it off twice throws.
    EXPECT_THROW(state.TogglePopupMode(false), std::logic_error);
}

TEST_F(Keys, ABorrowedKeyComesBackUnlessTheTableWasRefreshedMeanwhile)
{
    // The handler gives back the very key that is running it.
    const auto answered = std::make_shared<int>(0);
    // Overrides stack up on a key. This one, given without a text, leaves the key blank and lies
    // beneath the Ok that follows.
    state.addTempOverride(Btn3);
    state.addTempOverride(Btn3, "Ok", [this, answered] {
        // The handler goes on to use its captures after this, so it has to stay alive although its
        // own override is gone.
        state.popOverride(Btn3);
        ++*answered;
    });
    press("Ok");
    EXPECT_EQ(*answered, 1);
    EXPECT_EQ(state.Keys().text(Btn3), "");
    state.popOverride(Btn3);
    // One pop more than there were overrides; it must leave the key's own text alone.
    state.popOverride(Btn3);
    EXPECT_EQ(state.Keys().text(Btn3), "Tools...");

    state.addTempOverride(Btn3);
    // Changing the panel fills the key table anew and drops the override. The pop that follows
    // must not bring back Tools..., which belonged to the former panel.
    state.setActivePanel(PanelFunction::Display);
    state.popOverride(Btn3);
    EXPECT_EQ(state.Keys().text(Btn3), "Adjust Position");
}

TEST_F(Keys, LocksCycleAndOnlyOneKeyIsLockedAtATime)
{
    technique.setProbe(ProbeType::SurfaceArray);
    controller.SelectTechnique(technique);
    state.setActivePanel(PanelFunction::Display);

    press(Btn2);
    EXPECT_EQ(state.Keys().state(Btn2), BtnState::Locked);
    EXPECT_EQ(state.HelpText(), "⇆ to adjust axial cursor, ⇅ to adjust transverse cursor.\nClick again to unlock.");
    // The second press moves on to the key's next lock with a new text, and does not unlock it
    // yet.
    press(Btn2);
    EXPECT_EQ(state.Keys().state(Btn2), lockBits);
    EXPECT_EQ(state.Keys().text(Btn2), "Adjust Data Window");

    // Locking Btn3 releases Btn2, which was still locked. The two presses take Btn3 to its second
    // function, Adjust Orientation.
    press(Btn3, 2);
    EXPECT_EQ(softKeyTexts(), QStringList({"Display Mode", "Adjust Cursor", "Adjust Orientation"}));
    EXPECT_EQ(state.Keys().state(Btn2), BtnState::Up);
    EXPECT_TRUE(state.AdjustingCscanPosition());
    state.addTempOverride(Btn3);
    // An override covers the lock with a plain key, and the pop brings the lock back, so that the
    // next press can end the cycle.
    EXPECT_EQ(state.Keys().state(Btn3), BtnState::Up);
    state.popOverride(Btn3);

    press(Btn3);
    EXPECT_EQ(state.Keys().state(Btn3), BtnState::Up);
    EXPECT_FALSE(state.AdjustingDisplayPosition());
}

TEST_F(Keys, SelectZoomsAndHoldingItShowsDetailsOrTogglesLiveCalibration)
{
    const SignalCount details(state, &AppState::mainPageShowChannelInfo);
    state.setActivePanel(PanelFunction::Calibration);
    press(Select);
    EXPECT_TRUE(options.Zoomed());
    // While idle, a hold shows the channel details and leaves the zoom of the tap as it was.
    hold(Select, 1s);
    EXPECT_TRUE(options.Zoomed());
    EXPECT_EQ(details(), 1);

    controller.StartAcquisition();
    EXPECT_EQ(state.HelpText(), "Hold ▣ to enter live calibration mode");
    // While acquiring, the same hold enters live calibration, and the next one leaves it again.
    hold(Select, 1s);
    EXPECT_EQ(softKeyTexts(), QStringList({"Adjust Rotation", "Adjust Scale", "Adjust Position"}));
    hold(Select, 1s);
    EXPECT_EQ(softKeyTexts(), QStringList({"Display Null", "Clear", "Instrument Null"}));
    EXPECT_FALSE(options.Zoomed());
}

TEST_F(Keys, TheKeyThatOpensLiveScalingDoesNotClearOnItsRelease)
{
    controller.StartAcquisition();
    hold(Select, 500ms);
    // Counting starts after live calibration was entered, so just the stroke on Adjust Scale can
    // show up here.
    const SignalCount clears(state, &AppState::clearAction);
    press("Adjust Scale");
    // Clear now sits on the middle key, where Adjust Scale was when the stroke began. The release
    // of that stroke must not count as a Clear.
    EXPECT_EQ(softKeyTexts(), QStringList({"Auto Scale Defect", "Clear", "Done"}));
    EXPECT_EQ(clears(), 0);
}

} // namespace
