/*
 * Checks that the swept frequency, noise and isolated test modes borrow the unit without harming
 * the live technique, and that their keys stay within limits. Each test begins in the Tools panel
 * and enters a mode through its toggle action. Leaving, whether by changing the panel or through a
 * review, must bring back the technique, rotation and probe as they were, unsaved edits included.
 */
#include "support/Instrument/TestInstrument.h"

namespace {

struct Modes : testing::Test, TestInstrument {
    Modes() { state.setActivePanel(PanelFunction::Tools); }
};

TEST_F(Modes, ATestModeSetsTheLiveTechniqueAsideWithItsUnsavedEdits)
{
    for (const auto toggle : {&AppState::toggleSweptFrequencyAction, &AppState::toggleNoiseTestingAction,
                              &AppState::toggleIsoTestingAction}) {
        // The round before ended in the Display panel, so Tools has to be opened again.
        state.setActivePanel(PanelFunction::Tools);
        technique.setGain(31);
        controller.SetRotation(0, 77);
        (state.*toggle)();
        EXPECT_TRUE(state.inTestMode());
        EXPECT_EQ(data.Technique().Name(), "Default");

        // Merely changing the panel ends the test mode and brings the edited technique back.
        state.setActivePanel(PanelFunction::Display);
        EXPECT_FALSE(state.inTestMode());
        EXPECT_EQ(state.ToolsState(), ToolsFunction::Idle);
        EXPECT_EQ(technique.Name(), "Default Pencil");
        EXPECT_EQ(technique.Gain(), 31);
        EXPECT_TRUE(technique.Modified());
        EXPECT_EQ(controller.GetRotation(0), 77);
    }
}

TEST_F(Modes, AReviewEnteredFromAnyTestModeEndsOnTheLiveTechniqueAndProbe)
{
    // Recorded before any edit, so the file holds a gain of 10 and can be told from the live gain
    // of 31.
    record(200ms);
    const auto file = saveDataFile("run");
    for (const auto toggle : {&AppState::toggleSweptFrequencyAction, &AppState::toggleNoiseTestingAction,
                              &AppState::toggleIsoTestingAction}) {
        // The serial grows by one character in each round, so a value left over from an earlier
        // round cannot pass for the restored one.
        const QString serial = probe.DruvaSN() + "1";
        probe.setDruvaSN(serial);
        technique.setGain(31);
        (state.*toggle)();

        // The review starts straight from the test mode. What it returns to must be the live
        // technique, not the Default one that the test mode had put in its place.
        controller.SelectStoredDataFile(file);
        EXPECT_TRUE(state.ReviewMode());
        EXPECT_EQ(technique.Gain(), 10);
        controller.exitReviewMode();
        EXPECT_EQ(technique.Application(), "Surface Cracks");
        EXPECT_EQ(technique.Gain(), 31);
        EXPECT_EQ(probe.DruvaSN(), serial);
    }
}

TEST_F(Modes, TheSweptScaleStaysFiniteAndAboveItsFloor)
{
    state.toggleSweptFrequencyAction();
    record(200ms);
    controller.StartAcquisition();
    press(ButtonType::Up);
    // Up leaves the scale alone while acquiring with these keys; after the halt and Auto Scale On,
    // one tap makes it 1.02.
    EXPECT_EQ(state.SweptFreqScale(), 1);
    controller.HaltAcquisition();

    press("Auto Scale On");
    press(ButtonType::Up);
    EXPECT_DOUBLE_EQ(state.SweptFreqScale(), 1.02);
    // Steps grow during a hold, so this one runs long enough to reach an overflow if nothing
    // bounded the scale. An infinite scale could not be brought down again.
    hold(ButtonType::Up, 15s);
    EXPECT_TRUE(std::isfinite(state.SweptFreqScale()));
    hold(ButtonType::Down, 20s);
    EXPECT_EQ(state.SweptFreqScale(), 0.01);
}

TEST_F(Modes, TheIsoKeysStepWithinTheirLimitsAndTheTestAcquires)
{
    state.toggleIsoTestingAction();
    EXPECT_EQ(state.Keys().text(ButtonType::Btn1), "Select Test");
    technique.setIsoFreq(2'000'000);
    press(ButtonType::Up);
    EXPECT_EQ(technique.IsoFreq(), 10'000'000);
    // More taps than the range needs or just enough, the frequency ends at 10 and goes no lower.
    press(ButtonType::Down, 9);
    EXPECT_EQ(technique.IsoFreq(), 10);

    technique.setIsoTest(IsoFunction::OutputVoltage);
    // The test was changed on the technique directly, so the state is updated before the arrows
    // are used on the new setting.
    state.updateAppState();
    press(ButtonType::Right, 3);
    EXPECT_EQ(technique.IsoDrive(), 19);

    technique.setIsoTest(IsoFunction::GainAccuracy);
    // 12 is a starting value from which one tap to the left gives 10.
    technique.setIsoGain(12);
    state.updateAppState();
    press(ButtonType::Left);
    EXPECT_EQ(technique.IsoGain(), 10);
    EXPECT_EQ(AppState::isoTestName(technique.IsoTest()), "Gain Accuracy");

    technique.setIsoFreq(100'000);
    record(200ms);
    EXPECT_GT(data.AvailableSlices(), 0);
    EXPECT_TRUE(state.IsoTestMode());
    EXPECT_THAT(faults, testing::IsEmpty());
}

} // namespace
