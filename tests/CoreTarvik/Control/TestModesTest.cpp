#include "support/Instrument/TestInstrument.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

constexpr auto cannotTest = "Lost Connection To Instrument, cannot test";
constexpr auto exitingTools = "Lost Connection To Instrument, exiting Tools";

struct Test {
    const char* name;
    void (AppState::*toggle)();
    bool (AppState::*on)() const;
};

void PrintTo(const Test& test, std::ostream* out)
{
    *out << test.name;
}

const Test tests[] = {
    {"SweptFrequency", &AppState::toggleSweptFrequencyAction, &AppState::SweptFreqMode},
    {"NoiseTest", &AppState::toggleNoiseTestingAction, &AppState::NoiseTestMode},
    {"IsoTest", &AppState::toggleIsoTestingAction, &AppState::IsoTestMode},
};

/// The tools of the live "Default Pencil", with a drive for the noise test's results.
struct Testing : testing::Test, TestInstrument {
    Testing()
    {
        plugDrive();
        state.setActivePanel(PanelFunction::Tools);
        faults.clear();
    }

    void set(const QString& key, const QString& value) { unit.settings().set("instrument/" + key, value); }
    void loseLink()
    {
        set("connected", "false");
        runFor(1100ms);
    }

    [[nodiscard]] std::vector<std::string> noiseResults()
    {
        const fs::path folder = root / "usb/STICK/Tarvik/NoiseTests";
        return fs::exists(folder) ? namesIn(folder) : std::vector<std::string>{};
    }
};

struct EachTest : Testing, testing::WithParamInterface<Test> {
    [[nodiscard]] bool inThisTest() const { return (state.*GetParam().on)(); }
    void toggle() { (state.*GetParam().toggle)(); }
};

TEST_P(EachTest, DoesNotStartOnASimulationThatStandsInForALostLink)
{
    loseLink();
    faults.clear();
    toggle();
    EXPECT_FALSE(state.inTestMode());
    EXPECT_EQ(state.ToolsState(), ToolsFunction::Idle);
    EXPECT_THAT(faults, ElementsAre(cannotTest));

    // Back with the link, and on a simulation that the operator chose, it runs.
    set("connected", "true");
    runFor(1100ms);
    toggle();
    EXPECT_TRUE(inThisTest());
    toggle();
    options.setAcquisitionMode(AcquisitionMode::Simulation);
    loseLink();
    toggle();
    EXPECT_TRUE(inThisTest());
}

TEST_P(EachTest, ALossWhileItRunsEndsItWithTheReasonAndKeepsNothingOfIt)
{
    toggle();
    ASSERT_TRUE(inThisTest());
    press(ButtonType::LeftHold);
    runFor(1500ms);
    ASSERT_TRUE(state.IsAcquiring());
    faults.clear();

    loseLink();
    runFor(8s);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_FALSE(state.inTestMode());
    EXPECT_EQ(state.ToolsState(), ToolsFunction::Idle);
    EXPECT_THAT(faults, ElementsAre(exitingTools));
    EXPECT_EQ(technique.Name(), "Default Pencil");
    EXPECT_EQ(data.Technique().Name(), "Default Pencil");
    EXPECT_THAT(noiseResults(), IsEmpty());
}

TEST_P(EachTest, AFactoryResetUnderItLeavesItForTheDefaultsAndNothingDeletedComesBack)
{
    toggle();
    ASSERT_TRUE(inThisTest());
    await(controller.System().PerformFactoryReset(), 5s);

    EXPECT_FALSE(state.inTestMode());
    EXPECT_EQ(state.ToolsState(), ToolsFunction::Idle);
    ASSERT_FALSE(files.TechniqueExists("Surface Cracks", "Default Pencil"));
    EXPECT_TRUE(files.TechniqueExists(technique.Application(), technique.Name())) << technique.Name().toStdString();
    EXPECT_EQ(data.Technique().Name(), technique.Name());

    // What is cached as last used, and so comes back after a restart, is one of the defaults too.
    controller.HandleSuspension();
    const auto lastUsed = files.GetCachedTechnique({});
    ASSERT_TRUE(lastUsed);
    EXPECT_TRUE(files.TechniqueExists(lastUsed->Application(), lastUsed->Name())) << lastUsed->Name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(, EachTest, testing::ValuesIn(tests),
                         [](const testing::TestParamInfo<Test>& info) { return info.param.name; });

TEST_F(Testing, ANoiseTestThatCannotGoOnToItsNextFrequencySavesNothingAndSaysSo)
{
    state.toggleNoiseTestingAction();
    technique.setSweptMax(70'000);
    press(ButtonType::LeftHold);
    set("refuses", "config");
    runFor(8s);

    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_THAT(noiseResults(), IsEmpty());
    EXPECT_THAT(faults, ElementsAre("The instrument cannot run this technique.\nCheck its settings and try again.\n\n"
                                    "The noise test did not finish.\nNoise results have not been saved."));
}

TEST_F(Testing, ANoiseTestStoppedPartOfTheWayStartsAgainAtTheBottomOfItsBand)
{
    state.toggleNoiseTestingAction();
    technique.setSweptMax(70'000);
    press(ButtonType::LeftHold);
    runFor(1500ms);
    press(ButtonType::LeftHold);
    ASSERT_FALSE(state.IsAcquiring());
    ASSERT_THAT(noiseResults(), IsEmpty());

    press(ButtonType::LeftHold);
    runFor(8s);
    const std::vector<std::string> saved = noiseResults();
    ASSERT_EQ(saved.size(), 1);
    const QStringList lines =
        QString(contentOf(root / "usb/STICK/Tarvik/NoiseTests" / saved[0])).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 4) << "the header and each of the three frequencies";
}

TEST_F(Testing, TheSelfTestsDoNotStartThroughALostLinkAndALossEndsThem)
{
    DiagReport report;
    DiagControl control;
    loseLink();
    faults.clear();
    EXPECT_FALSE(controller.StartDiagnostics(report, control));
    EXPECT_FALSE(controller.runningDiagnostics());
    EXPECT_THAT(faults, ElementsAre(cannotTest));

    set("connected", "true");
    runFor(1100ms);
    ASSERT_TRUE(controller.StartDiagnostics(report, control));
    runFor(2s);
    controller.UpdateDiag(control, report);
    ASSERT_TRUE(report.IsRunning());
    loseLink();
    EXPECT_FALSE(controller.runningDiagnostics());
    controller.UpdateDiag(control, report);
    EXPECT_TRUE(report.IsDone());
    EXPECT_EQ(report.GeneralMessage, "Diagnostics aborted");

    // On a simulation that the operator chose, they run.
    set("connected", "true");
    runFor(1100ms);
    options.setAcquisitionMode(AcquisitionMode::Simulation);
    loseLink();
    EXPECT_TRUE(controller.StartDiagnostics(report, control));
}

/// A change that the operator makes to an ISO test at rest, by one of its keys or in its "Select Test" setter, from the
/// test and frequency that it starts at.
struct IsoChange {
    const char* name;
    IsoFunction test;
    int hertz;
    void (*make)(AppState&, TarvoTechnique&);
    bool changes = true;
};

void PrintTo(const IsoChange& change, std::ostream* out)
{
    *out << change.name;
}

const IsoChange isoChanges[] = {
    {"FrequencyUp", IsoFunction::ExitationFreq, 1000,
     [](AppState& state, TarvoTechnique&) { state.incIsoFreqAction(); }},
    {"FrequencyDown", IsoFunction::ExitationFreq, 1000,
     [](AppState& state, TarvoTechnique&) { state.decIsoFreqAction(); }},
    {"DriveDown", IsoFunction::OutputVoltage, 1000,
     [](AppState& state, TarvoTechnique&) { state.decIsoDriveAction(); }},
    {"GainUp", IsoFunction::GainAccuracy, 1000, [](AppState& state, TarvoTechnique&) { state.incIsoGainAction(); }},
    {"SelectedTest", IsoFunction::ExitationFreq, 1000,
     [](AppState&, TarvoTechnique& technique) { technique.setIsoTest(IsoFunction::CommonModeRejection); }},
    {"SelectedFrequency", IsoFunction::ExitationFreq, 1000,
     [](AppState&, TarvoTechnique& technique) { technique.setIsoFreq(100'000); }},
    {"SelectedInput", IsoFunction::ExitationFreq, 1000,
     [](AppState&, TarvoTechnique& technique) { technique.setIsoInput(2); }},
    {"FrequencyAlreadyAtTheTop", IsoFunction::ExitationFreq, 10'000'000,
     [](AppState& state, TarvoTechnique&) { state.incIsoFreqAction(); }, false},
};

struct IsoSettings : Testing, testing::WithParamInterface<IsoChange> {
    void beginTest()
    {
        state.toggleIsoTestingAction();
        technique.setIsoTest(GetParam().test);
        technique.setIsoFreq(GetParam().hertz);
    }
    void change() { GetParam().make(state, technique); }

    /// The data set holds what the instrument measured at the settings that the technique names.
    void expectMeasuredAtTheSettings()
    {
        EXPECT_EQ(instrument.drivenFrequency(0), technique.IsoFreq());
        EXPECT_EQ(static_cast<int>(instrument.getDriveMode()), static_cast<int>(technique.Mode()));
        const TarvoTechnique& measured = data.Technique();
        EXPECT_EQ(measured.GetChan(0)->Freq(), technique.IsoFreq());
        EXPECT_EQ(measured.GetChan(0)->Drive(), technique.IsoDrive());
        EXPECT_EQ(measured.Gain(), technique.IsoGain());
        EXPECT_EQ(measured.Mode(), technique.Mode());
    }
};

TEST_P(IsoSettings, AtRestTheDataOfOtherSettingsIsDroppedAndTheNextRunIsAtTheNewOnes)
{
    beginTest();
    record(1s);
    ASSERT_GT(data.AvailableSlices(), 0);

    change();
    EXPECT_EQ(data.AvailableSlices() > 0, !GetParam().changes);
    record(500ms);
    expectMeasuredAtTheSettings();
    EXPECT_THAT(faults, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, IsoSettings, testing::ValuesIn(isoChanges),
                         [](const testing::TestParamInfo<IsoChange>& info) { return info.param.name; });

} // namespace
