/*
 * Exercises the test modes of the Tools panel and the self tests against a simulated instrument
 * whose link, configuration and clock the tests control. A mode is toggled on the state, its run
 * is started and stopped with a held key, and time moves on through the fixture; the outcome is
 * read from the state, the faults and the result files on a plugged drive. Tables of cases repeat
 * the same checks for the three modes, for techniques of the noise test and for changes of the ISO
 * settings. The noise tests also sample the instrument while it runs, to compare the saved lines
 * with what was measured.
 */
#include "support/Instrument/TestInstrument.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

constexpr auto cannotTest = "Lost Connection To Instrument, cannot test";
constexpr auto exitingTools = "Lost Connection To Instrument, exiting Tools";

// A test mode as a pair of member functions, one that enters or leaves it and one that tells
// whether it is on, so that one test body serves each mode.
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
    // The faults are emptied last, so that a test sees none that the setting up has caused.
    Testing()
    {
        plugDrive();
        state.setActivePanel(PanelFunction::Tools);
        faults.clear();
    }

    void set(const QString& key, const QString& value) { unit.settings().set("instrument/" + key, value); }
    // Writing the setting is not enough: time has to run on for the loss to be noticed. What
    // follows a call can rely on that having happened.
    void loseLink()
    {
        set("connected", "false");
        runFor(1100ms);
    }

    [[nodiscard]] std::vector<std::string> noiseResults()
    {
        const fs::path folder = root / "usb/STICK/Tarvik/NoiseTests";
        // A folder that does not exist counts as no results, so the absence of results can be
        // checked before anything has been saved.
        return fs::exists(folder) ? namesIn(folder) : std::vector<std::string>{};
    }
};

struct EachTest : Testing, testing::WithParamInterface<Test> {
    // The parentheses around `state.*` and its pointer are needed, as a call binds more tightly
    // than `.*`.
    [[nodiscard]] bool inThisTest() const { return (state.*GetParam().on)(); }
    void toggle() { (state.*GetParam().toggle)(); }
};

TEST_P(EachTest, DoesNotStartOnASimulationThatStandsInForALostLink)
{
    loseLink();
    faults.clear();
    toggle();
    // A refused toggle must leave nothing half entered, so both the mode and the state of the
    // tools are checked.
    EXPECT_FALSE(state.inTestMode());
    EXPECT_EQ(state.ToolsState(), ToolsFunction::Idle);
    EXPECT_THAT(faults, ElementsAre(cannotTest));

    // Back with the link, and on a simulation that the operator chose, it runs.
    set("connected", "true");
    runFor(1100ms);
    toggle();
    EXPECT_TRUE(inThisTest());
    // Leaves the mode again, so that the toggle after the next loss is an entry and not an exit.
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
    // Gives a test that had wrongly gone on the time to report more or to save results. The exact
    // match on the faults below also fails if the reason is given twice.
    runFor(8s);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_FALSE(state.inTestMode());
    EXPECT_EQ(state.ToolsState(), ToolsFunction::Idle);
    EXPECT_THAT(faults, ElementsAre(exitingTools));
    // The live technique and the data set's own copy are checked separately, as either could be
    // left with the settings of the test.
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
    // Shows that the technique in use before the reset is really gone. Without this the next check
    // could pass on the old technique's file.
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
    // The run is started before the refusal is set, so the first frequency is configured normally
    // and it is the change to the next one that fails.
    press(ButtonType::LeftHold);
    set("refuses", "config");
    runFor(8s);

    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_THAT(noiseResults(), IsEmpty());
    // The cause and the consequence are expected in a single fault; two separate messages would
    // not match.
    EXPECT_THAT(faults, ElementsAre("The instrument cannot run this technique.\nCheck its settings and try again.\n\n"
                                    "The noise test did not finish.\nNoise results have not been saved."));
}

TEST_F(Testing, ANoiseTestStoppedPartOfTheWayStartsAgainAtTheBottomOfItsBand)
{
    state.toggleNoiseTestingAction();
    technique.setSweptMax(70'000);
    press(ButtonType::LeftHold);
    runFor(1500ms);
    // The same held key stops the run, so the third press below is a new start.
    press(ButtonType::LeftHold);
    ASSERT_FALSE(state.IsAcquiring());
    ASSERT_THAT(noiseResults(), IsEmpty());

    press(ButtonType::LeftHold);
    runFor(8s);
    const std::vector<std::string> saved = noiseResults();
    ASSERT_EQ(saved.size(), 1);
    const QStringList lines =
        QString(contentOf(root / "usb/STICK/Tarvik/NoiseTests" / saved[0])).split('\n', Qt::SkipEmptyParts);
    // The band is stepped at 50, 60 and 70 kHz, which with the header makes 4 lines. Going on from
    // where the first run stopped would give fewer, and keeping that run's lines would give more.
    EXPECT_EQ(lines.size(), 4) << "the header and each of the three frequencies";
}

/// A technique for the noise test, made from the live one, the figures that each line of its results has, and how the
/// test is run over the band from 50 to 70 kHz.
struct NoiseCase {
    const char* name;
    std::function<void(TarvoTechnique&)> make;
    // Counts the measured values on a line, without the frequencies written beside them.
    int figuresPerLine;
    int step = 10'000;           ///< Hz
    bool stoppedPartWay = false; ///< and started again
};

// Shared by the bolt hole cases, which differ only in the number of frequencies and the
// multi-drive mode.
void twoDrives(TarvoTechnique& technique, int frequencies, MultiDriveConfigMode multiDrive)
{
    technique.setMotor(MotorType::Druva);
    technique.setProbe(ProbeType::RotatingScanner);
    technique.setMode(DriveMode::ReflectionPlusAbsolute);
    technique.setNumFreqs(frequencies, multiDrive);
}

void PrintTo(const NoiseCase& noiseCase, std::ostream* out)
{
    *out << noiseCase.name;
}

// The band is 20 kHz wide, so a step of 15 kHz fits once and leaves 5 kHz over. The test still
// wants at least three lines, so one more is expected after those at 50 and 65 kHz.
const NoiseCase noiseCases[] = {
    {"OneFrequencyPencil", [](TarvoTechnique&) {}, 1},
    {"OneFrequencyPencilOnAStepThatDoesNotDivideTheBand", [](TarvoTechnique&) {}, 1, 15'000},
    {"TwoFrequencyPencil", [](TarvoTechnique& t) { t.setNumFreqs(2); }, 2},
    {"TwoFrequencyPencilOnAStepThatDoesNotDivideTheBand", [](TarvoTechnique& t) { t.setNumFreqs(2); }, 2, 15'000},
    {"TwoDriveBoltHoleOnOneFrequency", [](TarvoTechnique& t) { twoDrives(t, 1, MultiDriveConfigMode::Normal); }, 1},
    {"TwoDriveBoltHoleOnTwoFrequencies", [](TarvoTechnique& t) { twoDrives(t, 2, MultiDriveConfigMode::Normal); }, 2},
    {"TwoDriveBoltHoleStoppedPartWay", [](TarvoTechnique& t) { twoDrives(t, 2, MultiDriveConfigMode::Normal); }, 2,
     10'000, true},
    {"TwoDriveBoltHoleABA", [](TarvoTechnique& t) { twoDrives(t, 2, MultiDriveConfigMode::ABA); }, 2},
    {"TwoDriveBoltHoleABB", [](TarvoTechnique& t) { twoDrives(t, 2, MultiDriveConfigMode::ABB); }, 2},
    {"DifferentialBobbinOnTwoFrequencies",
     [](TarvoTechnique& t) {
         t.setProbe(ProbeType::Bobbin);
         t.setMode(DriveMode::Differential);
         t.setNumFreqs(2);
     },
     2},
    {"ArrayOnTwoFrequencies",
     [](TarvoTechnique& t) {
         t.setProbe(ProbeType::SurfaceArray);
         t.setNumFreqs(2);
     },
     3},
};

// Keeps its own record of the noise test while it runs, one step for each line that the saved file
// should have, so that the file can be compared with the instrument line by line.
struct NoiseTestOf : Testing, testing::WithParamInterface<NoiseCase> {
    /// What the instrument drove each channel at, and what each coil of each channel gave, when the test took the
    /// figures of one line.
    struct Step {
        // Holds 0 for a channel that the instrument gives no driven frequency for.
        std::vector<int> tuned; ///< Hz, by raw channel
        struct Figure {
            double millivolts;
            int hertz;
        };
        std::vector<Figure> figures;
    };

    NoiseTestOf()
    {
        // The case's technique is selected first, and the band and step are set only once the test
        // mode has been entered, so they apply to the test's settings. The faults are emptied
        // after all of this.
        GetParam().make(technique);
        controller.SelectTechnique(technique);
        state.setActivePanel(PanelFunction::Tools);
        state.toggleNoiseTestingAction();
        technique.setSweptMax(70'000);
        technique.setNoiseInc(GetParam().step);
        faults.clear();

        // The figures of a line are taken before the next frequency is set, and those of the last before they are
        // saved.
        QObject::connect(&technique, &TarvoTechnique::propertyChanged, [this](TechniqueProperty property) {
            // A change of this property marks the move to another frequency. The fault signal
            // connected below covers the last line, after which no such move follows.
            if (property == TechniqueProperty::TestMode)
                takeStep();
        });
        QObject::connect(&state, &AppState::mainPageShowFault, [this] { takeStep(); });
    }

    void takeStep()
    {
        // Signals outside a run are ignored, and several at the same instant make one step. The
        // check for an empty list lets the first step through even if the clock still stands at
        // the initial value of `takenAt`.
        if (!state.IsAcquiring() || (!steps.empty() && takenAt == unit.clock().now()))
            return;
        takenAt = unit.clock().now();
        Step& step = steps.emplace_back();
        for (int chan = 0; chan < data.Technique().NumRawChans(); ++chan) {
            step.tuned.push_back(instrument.drivenFrequency(chan).value_or(0));
            for (int coil = 0; coil < instrument.getNumCoils(chan); ++coil) {
                const Measurement* noise =
                    data.measurer().gatherNoiseResults(data.Technique().SampleRate() / 4, chan, coil);
                // A coil without a result adds no figure. Otherwise the peak-to-peak value is
                // taken, or the maximum if there is none, and turned from volts into millivolts:
                // 0.0125 V becomes 12.5.
                if (noise)
                    step.figures.push_back(
                        {1000.0 * noise->VppVolts.value_or(noise->VMaxVolts.value_or(0)), step.tuned.back()});
            }
        }
    }

    /// The frequencies at which coils gave this figure, as it is written.
    [[nodiscard]] static std::set<int> madeAt(const Step& step, double millivolts)
    {
        std::set<int> hertz;
        // A measured 12.345 matches a written 12.35, being 0.005 away, while 12.34 does not, being
        // 0.01 away. Coils at different frequencies can match the same figure, which is why a set
        // is returned.
        for (const Step::Figure& figure : step.figures)
            if (std::abs(figure.millivolts - millivolts) < 0.0051)
                hertz.insert(figure.hertz);
        return hertz;
    }

    std::vector<Step> steps;
    Platform::Uptime takenAt{};
};

TEST_P(NoiseTestOf, NamesOnEachLineTheFrequenciesThatItsFiguresWereMeasuredAt)
{
    if (GetParam().stoppedPartWay) {
        press(ButtonType::LeftHold);
        runFor(2500ms);
        press(ButtonType::LeftHold);
        ASSERT_THAT(noiseResults(), IsEmpty());
        // The steps of the abandoned run have no lines in the file, and would shift the pairing of
        // lines with steps.
        steps.clear();
    }
    press(ButtonType::LeftHold);
    // Ends as soon as the run does, and after 20 seconds at the latest, so a test that never
    // finishes fails at the next assertion instead of hanging.
    for (int second = 0; second < 20 && state.IsAcquiring(); ++second)
        runFor(1s);
    ASSERT_FALSE(state.IsAcquiring());
    const std::vector<std::string> saved = noiseResults();
    ASSERT_EQ(saved.size(), 1) << faults.join("; ").toStdString();
    const QString text = contentOf(root / "usb/STICK/Tarvik/NoiseTests" / saved[0]);
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    // Without the header, line i belongs to step i.
    lines.removeFirst();
    ASSERT_EQ(lines.size(), steps.size()) << text.toStdString();
    ASSERT_GE(lines.size(), 3) << text.toStdString();

    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        const Step& step = steps[i];
        std::set<int> named;
        int beside = 0; // Hz: the frequency named before a figure
        int figures = 0;
        // A word without a point is a frequency and applies to the figures after it, until the
        // next one. For example, "50000 1.25 0.75 100000 2.50" checks 1.25 and 0.75 against 50000
        // and 2.50 against 100000, and counts three figures. A word that is no number reads as 0
        // and is taken for a frequency too.
        for (const QString& word : lines[i].split(' ')) {
            if (!word.contains('.')) {
                named.insert(beside = word.toInt());
                continue;
            }
            ++figures;
            EXPECT_THAT(madeAt(step, word.toDouble()), Contains(beside)) << word.toStdString();
        }
        EXPECT_EQ(figures, GetParam().figuresPerLine);
        // Compared as sets, so channels that share a frequency need it named once, while a
        // frequency left out or named without a channel fails.
        EXPECT_EQ(std::set<int>(step.tuned.begin(), step.tuned.end()), named) << "the frequencies of the channels";
    }
}

INSTANTIATE_TEST_SUITE_P(, NoiseTestOf, testing::ValuesIn(noiseCases),
                         [](const testing::TestParamInfo<NoiseCase>& info) { return info.param.name; });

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
    // The report is the caller's own and is brought up to date by this call, so it is made again
    // after the loss before the report is read.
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
    // A plain function pointer, so the change can work only on the state and the technique that it
    // is given.
    void (*make)(AppState&, TarvoTechnique&);
    // False where the change has no effect, in which case the data already measured must stay.
    bool changes = true;
};

void PrintTo(const IsoChange& change, std::ostream* out)
{
    *out << change.name;
}

// The keys go through actions of the state and the setter through the technique itself. Both ways
// have to drop the old data.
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
        // The driven frequency is optional; if the instrument has none, the comparison fails.
        EXPECT_EQ(instrument.drivenFrequency(0), technique.IsoFreq());
        // The two modes are compared by number, so their enumerations have to keep the same
        // numbering.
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
    // Without slices here, the check that the change drops them would prove nothing.
    ASSERT_GT(data.AvailableSlices(), 0);

    change();
    // One check for both outcomes: a change that takes effect leaves no slices, and one without
    // effect leaves them in place.
    EXPECT_EQ(data.AvailableSlices() > 0, !GetParam().changes);
    record(500ms);
    expectMeasuredAtTheSettings();
    // The list has not been emptied since the fixture was built, so this covers both runs and the
    // change between them.
    EXPECT_THAT(faults, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, IsoSettings, testing::ValuesIn(isoChanges),
                         [](const testing::TestParamInfo<IsoChange>& info) { return info.param.name; });

} // namespace
