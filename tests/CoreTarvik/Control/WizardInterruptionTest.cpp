#include "support/Instrument/TestInstrument.h"

using enum ButtonType;
using testing::Contains;
using testing::Not;

namespace {

constexpr int titanium = 2, brass = 5, alloy7075 = 6, copper = 9;
constexpr int bare = 0, under10Mils = 2;
constexpr float countsPerCmBefore = 100;

constexpr const char* stopped = "Acquisition stopped, exiting calibration";
constexpr const char* suspended = "Unit suspended, exiting calibration";
constexpr const char* linkLost = "Lost Connection To Instrument, exiting calibration";
constexpr const char* probeChanged = "Probe changed, exiting calibration";

enum class Wizard { Conductivity, Liftoff, Encoder };
/// Opening: the lists of references, before the probe is read. Early: a point or two taken. Late: all but the last.
enum class Moment { Opening, Early, Late };

/// What a wizard changes, as the data set holds it.
struct Calibration {
    std::vector<std::vector<EcDataPoint>> conductivity;
    std::vector<EcDataPoint> coating;
    std::optional<float> countsPerCm;
    /// The technique's coupons, by name and value, and its shims.
    std::vector<std::pair<QString, int>> coupons;
    std::vector<double> shims;
    /// What was measured on them, as the technique stores it.
    QString defaultSetup;

    bool operator==(const Calibration&) const = default;
};

Calibration calibrationOf(const ECData& data, const TarvoProbeInfo& probe)
{
    const WheelEncoderInfo* wheel = probe.EncoderAssembly().AxialEncoder();
    std::vector<std::pair<QString, int>> coupons;
    for (const Material& coupon : data.Technique().ConductivityRefs())
        coupons.emplace_back(coupon.name, coupon.tenkilo_resistivity);
    return {data.conductivity().points().cond_cal_pts,
            data.conductivity().coating().nc_liftoff_cal_pts,
            wheel ? std::optional(wheel->CountsPerCm()) : std::nullopt,
            coupons,
            data.Technique().LiftoffRefs(),
            data.Technique().DefaultSetup()};
}

/// As the operator would, entering a value in place of a coupon, changing a shim and adding one, in the wizard's first
/// steps.
void editReferences(RunningInstrument& on)
{
    if (!on.technique.ConductivityRefs().empty())
        on.technique.SetConductivityRef(0, Material({}, 10));
    on.technique.SetLiftoffRef(0, on.technique.LiftoffRefs().at(0) + 1);
    std::vector<double> shims = on.technique.LiftoffRefs();
    shims.push_back(30);
    on.technique.setLiftoffRefs(shims);
    on.controller.ReferencesEdited();
}

/// As a restart would find it.
Calibration storedCalibration(RunningInstrument& on)
{
    ECData stored;
    stored.init(on.technique, on.probe);
    on.files.LoadSetup(stored);
    return calibrationOf(stored, on.probe);
}

void useConductivityTechnique(RunningInstrument& on)
{
    on.technique.setApplication("Conductivity and Coating Thickness");
    on.technique.setProbe(ProbeType::Conductivity);
    on.technique.GetChan(0)->setFreq(60'000);
    on.technique.setConductivityRefs({{"Titanium", 48.6}, {"Brass", 7.184}, {"Copper", 1.724}});
    on.technique.setLiftoffRefs({10});
    on.controller.SelectTechnique(on.technique);
}

void place(RunningInstrument& on, int coupon, int shim)
{
    on.controller.setConductivitySimulatedDataIndex(coupon);
    on.controller.setConductivitySimulatedLiftoffLevel(shim);
    on.runFor(1500ms);
}

/// From the wizard's first step to its first coupon.
void nullInAir(RunningInstrument& on)
{
    on.press(Right, 2);
    place(on, 0, bare);
    on.press("Next");
    on.runFor(1500ms);
}

void take(RunningInstrument& on, const std::vector<std::pair<int, int>>& placements)
{
    for (const auto& [coupon, shim] : placements) {
        place(on, coupon, shim);
        on.press("Next");
    }
}

double readingOn(RunningInstrument& on, int coupon)
{
    on.controller.StartAcquisition();
    place(on, coupon, bare);
    const auto window = on.data.channel(0).conductivityData();
    const PlanePoint point = window.at(window.length - 1);
    return on.data.conductivity().read(point.h, point.v).conductivity.value;
}

/// An array with a custom encoder of `countsPerCmBefore`, on the probe panel.
void useEncoderTechnique(RunningInstrument& on)
{
    on.technique.setApplication("Surface Array");
    on.technique.setProbe(ProbeType::SurfaceArray);
    on.technique.setEncoderSampling(true);
    on.controller.SelectTechnique(on.technique);
    on.probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Custom);
    on.probe.EncoderAssembly().AxialEncoder()->setCountsPerCmOverride(countsPerCmBefore);
    on.state.setActivePanel(PanelFunction::ProbeInfo);
}

/// Start and end set over a length typed as 1 cm, which the distance setter gives the data set's encoder.
void measureEncoder(RunningInstrument& on)
{
    on.press("Set Start");
    on.runFor(1s);
    on.press("Set End");
    on.data.encoder().setEncoderResolution(on.data.encoder().CalculateEncoderResolutionBasedOnStartAndEnd(1));
}

/// From the air null to the result: every coupon, bare and under the shim, with `second` where brass should be.
void takeEveryPoint(RunningInstrument& on, int second)
{
    nullInAir(on);
    take(on, {{titanium, bare},
              {second, bare},
              {copper, bare},
              {titanium, under10Mils},
              {second, under10Mils},
              {copper, under10Mils}});
}

/// A whole conductivity calibration, on the right coupons.
void calibrateConductivity(RunningInstrument& on)
{
    on.press(LeftHold);
    takeEveryPoint(on, brass);
    on.press("Done");
    on.controller.HaltAcquisition();
}

/// The wizard opened again, and every point taken on the 7075 coupon in place of brass, up to the result.
void calibrateOnTheWrongCoupon(RunningInstrument& on)
{
    on.controller.calibrateConductivityOrLiftoffCurves();
    takeEveryPoint(on, alloy7075);
}

/// Something other than the wizard's own keys that ends it.
struct Interruption {
    const char* name;
    /// What the operator is told.
    const char* says;
    std::function<void(struct WizardCutShort&)> act;
};

void PrintTo(const Interruption& interruption, std::ostream* out)
{
    *out << interruption.name;
}

struct WizardCutShort : testing::TestWithParam<std::tuple<Wizard, Moment, Interruption>>, UnitWithPencilTechnique {
    std::optional<RunningInstrument> first{std::in_place, static_cast<TestUnit&>(*this)};
    std::optional<RunningInstrument> restarted;
    /// What the operator was told before the restart, if there was one.
    QStringList told;

    RunningInstrument& on() { return restarted ? *restarted : *first; }
    void set(const QString& key, const QString& value) { unit.settings().set("instrument/" + key, value); }

    void restart()
    {
        told = first->faults;
        first.reset();
        restarted.emplace(*this);
    }

    void calibrate(Wizard wizard)
    {
        RunningInstrument& on = *first;
        switch (wizard) {
        case Wizard::Conductivity:
            useConductivityTechnique(on);
            calibrateConductivity(on);
            break;
        case Wizard::Liftoff:
            on.technique.setLiftoffRefs({4, 10});
            on.state.setActivePanel(PanelFunction::Calibration);
            on.state.adjustCurvesAction();
            for (int step = 0; step < on.state.NumWizardSteps() - 1; ++step) {
                on.press("Next");
                on.runFor(300ms);
            }
            on.press(LeftHold);
            break;
        case Wizard::Encoder: useEncoderTechnique(on); break;
        }
        on.runFor(1100ms);
        // Stored with the technique as its default, as "Manage Calibration" offers.
        on.data.saveSetupToTechnique();
        on.technique.setDefaultSetup(on.data.Technique().DefaultSetup());
    }

    /// Opens the wizard again and takes points that differ from those of the calibration in force.
    void reopen(Wizard wizard, Moment moment)
    {
        RunningInstrument& on = *first;
        const bool late = moment == Moment::Late;
        switch (wizard) {
        case Wizard::Conductivity:
            on.controller.calibrateConductivityOrLiftoffCurves();
            editReferences(on);
            if (moment == Moment::Opening)
                return on.press("Next");
            nullInAir(on);
            take(on, {{titanium, bare}, {alloy7075, bare}});
            if (late)
                take(on, {{copper, bare}, {titanium, under10Mils}, {alloy7075, under10Mils}});
            break;
        case Wizard::Liftoff:
            on.state.adjustCurvesAction();
            editReferences(on);
            if (moment == Moment::Opening)
                return;
            for (int step = 0; step < (late ? 4 : 3); ++step) {
                on.press("Next");
                on.runFor(700ms);
            }
            break;
        case Wizard::Encoder:
            on.state.calibrateEncoderAction();
            on.runFor(500ms);
            if (late) {
                measureEncoder(on);
            } else {
                on.press("Set Start");
                on.runFor(1s);
            }
            break;
        }
        ASSERT_TRUE(on.state.IsAcquiring());
    }
};

const Interruption interruptions[] = {
    // Before anything is measured the wizard goes without a question, and says nothing.
    {"PanelTab", nullptr, [](WizardCutShort& t) { t.on().state.setActivePanel(PanelFunction::Tools); }},
    // What a tap of the power key does.
    {"PowerKeyTap", stopped, [](WizardCutShort& t) { t.on().controller.HaltAcquisition(); }},
    {"Fault", stopped,
     [](WizardCutShort& t) {
         t.set("fault", "1015");
         t.on().runFor(1100ms);
     }},
    {"Overheating", stopped,
     [](WizardCutShort& t) {
         t.set("cpu_celsius", "81");
         t.on().runFor(6s);
         t.set("cpu_celsius", "45");
     }},
    // The array pulled leaves a record of the same family, and so of the same encoder.
    {"ProbePulled", probeChanged, [](WizardCutShort& t) { t.on().controller.simulateOneWireRemoval(); }},
    {"SuspensionAndResumption", suspended,
     [](WizardCutShort& t) {
         t.on().controller.HandleSuspension();
         t.on().runFor(1s);
         t.on().controller.HandleResume();
     }},
    {"PowerOff", suspended,
     [](WizardCutShort& t) {
         t.on().controller.HandleSuspension();
         t.restart();
     }},
    {"LostLink", linkLost,
     [](WizardCutShort& t) {
         t.set("connected", "false");
         t.on().runFor(1100ms);
         t.set("connected", "true");
         t.on().runFor(1100ms);
     }},
    // Its start stops a run wherever it is pressed, which the stop key does not do in a wizard.
    {"ScannersStart", stopped,
     [](WizardCutShort& t) {
         t.set("scanner_start", "true");
         t.set("scanner_start", "false");
         t.on().runFrame();
     }},
};

TEST_P(WizardCutShort, LeavesTheCalibrationFromBeforeAndClaimsNoSuccess)
{
    const auto& [wizard, moment, interruption] = GetParam();
    calibrate(wizard);
    const Calibration before = calibrationOf(first->data, first->probe);
    ASSERT_EQ(storedCalibration(*first), before);
    reopen(wizard, moment);
    ASSERT_TRUE(first->state.LiveWizarding());
    // The encoder's resolution changes only at Done.
    if (wizard != Wizard::Encoder) {
        ASSERT_NE(storedCalibration(*first), before) << "the references listed";
        if (moment != Moment::Opening) {
            ASSERT_NE(calibrationOf(first->data, first->probe), before);
        }
    }

    interruption.act(*this);
    on().runFor(1100ms);
    EXPECT_FALSE(on().state.LiveWizarding());
    if (interruption.says) {
        EXPECT_THAT(restarted ? told : on().faults, Contains(interruption.says));
    }
    EXPECT_THAT(on().state.HelpText().toStdString(), Not(testing::HasSubstr("complete")));
    EXPECT_EQ(storedCalibration(on()), before);
    EXPECT_EQ(calibrationOf(on().data, on().probe), before);
    EXPECT_EQ(calibrationOf(on().data, on().data.ProbeInfo()), before) << "what the next recording stores";
    if (wizard == Wizard::Conductivity) {
        EXPECT_NEAR(readingOn(on(), brass), 24, 0.3);
    }
}

std::vector<std::tuple<Wizard, Moment, Interruption>> cases()
{
    std::vector<std::tuple<Wizard, Moment, Interruption>> all;
    for (const Wizard wizard : {Wizard::Conductivity, Wizard::Liftoff, Wizard::Encoder}) {
        for (const Moment moment : {Moment::Opening, Moment::Early, Moment::Late}) {
            for (const Interruption& interruption : interruptions) {
                // Before the probe is read there is no acquisition to stop; the encoder's wizard reads it at once.
                const bool stops = interruption.says == stopped || interruption.says == probeChanged;
                if (moment == Moment::Opening && (stops || wizard == Wizard::Encoder))
                    continue;
                // Once points are taken a panel tab asks first; the questions have tests of their own.
                if (!interruption.says && moment != Moment::Opening)
                    continue;
                // The encoder's validation is its last step, where the scanner's stop is its Done, as the run/stop keys
                // are there.
                if (wizard == Wizard::Encoder && moment == Moment::Late &&
                    std::string_view(interruption.name) == "ScannersStart")
                    continue;
                // An encoder's resolution is the probe's, which a restart reads afresh in any case.
                if (wizard != Wizard::Encoder || std::string_view(interruption.name) != "PowerOff")
                    all.emplace_back(wizard, moment, interruption);
            }
        }
    }
    return all;
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Wizard, Moment, Interruption>>& info)
{
    const auto& [wizard, moment, interruption] = info.param;
    constexpr const char* wizards[] = {"Conductivity", "Liftoff", "Encoder"};
    constexpr const char* moments[] = {"Opening", "Early", "Late"};
    return std::string(wizards[static_cast<int>(wizard)]) + moments[static_cast<int>(moment)] + interruption.name;
}

INSTANTIATE_TEST_SUITE_P(Wizards, WizardCutShort, testing::ValuesIn(cases()), nameOf);

struct ConductivityWizardCutShort : testing::Test, TestInstrument {
    ConductivityWizardCutShort() { useConductivityTechnique(*this); }
};

TEST_F(ConductivityWizardCutShort, ReviewLeftUnderItEndsItAndTheLiveCalibrationStands)
{
    calibrateConductivity(*this);
    controller.StartAcquisition();
    runFor(1s);
    controller.HaltAcquisition();
    const std::filesystem::path recording = saveDataFile("calibrated");

    // The live calibration goes on to one taken on the wrong coupon.
    calibrateOnTheWrongCoupon(*this);
    press("Done");
    const double liveReading = readingOn(*this, brass);
    ASSERT_LT(liveReading, 23);
    controller.HaltAcquisition();
    runFor(1100ms);
    const Calibration live = storedCalibration(*this);

    controller.SelectStoredDataFile(recording);
    ASSERT_TRUE(state.ReviewMode());
    faults.clear();
    state.setActivePanel(PanelFunction::Calibration);
    press("Tap to Calibrate");
    press(Right, 2);
    EXPECT_FALSE(state.ReviewMode());
    EXPECT_FALSE(state.LiveWizarding());
    EXPECT_THAT(faults, Contains("Technique changed, exiting calibration"));
    // What the operator would do next, had the wizard stayed.
    emit state.cancelWizardAction();
    runFor(1100ms);
    EXPECT_EQ(storedCalibration(*this), live);
    EXPECT_NEAR(readingOn(*this, brass), liveReading, 0.3);
}

TEST_F(ConductivityWizardCutShort, AnotherTechniqueChosenAtTheResultStoresNoneOfItsFit)
{
    calibrateConductivity(*this);
    runFor(1100ms);
    const Calibration calibrated = storedCalibration(*this);
    TarvoTechnique conductivity;
    conductivity.assign(technique, true);

    calibrateOnTheWrongCoupon(*this);
    ASSERT_EQ(state.WizardStep(), state.NumWizardSteps() - 1) << "the result is shown";
    faults.clear();
    selectTechnique("Surface Cracks", "Default Pencil");
    EXPECT_FALSE(state.LiveWizarding());
    EXPECT_THAT(faults, Contains("Technique changed, exiting calibration"));

    controller.SelectTechnique(conductivity);
    EXPECT_EQ(storedCalibration(*this), calibrated);
    EXPECT_NEAR(readingOn(*this, brass), 24, 0.3);
}

TEST_F(ConductivityWizardCutShort, TheScannersBalanceTakesTheNullInAirAndItsStopFinishesTheWizardOnlyAtItsResult)
{
    const auto push = [&](const QString& button) {
        unit.settings().set("instrument/" + button, "true");
        unit.settings().set("instrument/" + button, "false");
        runFrame();
    };
    const SignalCount nulls(controller, &ECController::mainPageShowWaitFrame);
    calibrateConductivity(*this);
    runFor(1100ms);
    const Calibration before = storedCalibration(*this);

    // A calibrated technique has no soft key for the null while it runs; the scanner's balance is one all the same.
    push("scanner_start");
    ASSERT_TRUE(state.IsAcquiring());
    ASSERT_FALSE(state.LiveWizarding());
    const int nullsBefore = nulls();
    push("scanner_balance");
    EXPECT_EQ(nulls(), nullsBefore + 1);
    runFor(1100ms);

    // In air it is the wizard's null, which takes the air point and goes on to the first coupon.
    controller.calibrateConductivityOrLiftoffCurves();
    press(Right, 2);
    place(*this, 0, bare);
    const int airNull = state.WizardStep();
    push("scanner_balance");
    runFor(1500ms);
    EXPECT_EQ(nulls(), nullsBefore + 2);
    EXPECT_TRUE(state.CalibratingConductivity());
    EXPECT_EQ(state.WizardStep(), airNull + 1);

    // On a coupon a null would move the frame of the points still to come from that of the air point: there the
    // balance does nothing.
    place(*this, 0, titanium);
    push("scanner_balance");
    runFor(1500ms);
    EXPECT_EQ(nulls(), nullsBefore + 2);
    EXPECT_EQ(state.WizardStep(), airNull + 1);

    // At the result its stop finishes the wizard, as the run/stop keys do there, and stops the run.
    take(*this, {{titanium, bare},
                 {alloy7075, bare},
                 {copper, bare},
                 {titanium, under10Mils},
                 {alloy7075, under10Mils},
                 {copper, under10Mils}});
    ASSERT_EQ(state.WizardStep(), state.NumWizardSteps() - 1);
    push("scanner_start");
    EXPECT_FALSE(state.LiveWizarding());
    EXPECT_FALSE(state.IsAcquiring());
    runFor(1100ms);
    EXPECT_NE(storedCalibration(*this), before);
}

TEST_F(ConductivityWizardCutShort, NoneStartsWhileTheLinkIsLostUnlessTheOperatorChoseSimulation)
{
    unit.settings().set("instrument/connected", "false");
    runFor(1100ms);
    faults.clear();
    press(LeftHold);
    EXPECT_FALSE(state.LiveWizarding());
    EXPECT_THAT(faults, Contains("Lost Connection To Instrument, cannot calibrate"));
    state.calibrateEncoderAction();
    EXPECT_FALSE(state.LiveWizarding());

    options.setAcquisitionMode(AcquisitionMode::Simulation);
    press(LeftHold);
    EXPECT_TRUE(state.CalibratingConductivity());
}

struct EncoderWizardLeft : testing::Test, TestInstrument {
    EncoderWizardLeft()
    {
        useEncoderTechnique(*this);
        // A start gives the data set the attached probe's record.
        record(100ms);
    }
};

TEST_F(EncoderWizardLeft, WithoutDoneTheResolutionFromBeforeStandsInTheDataSet)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [this] { press("Cancel"); }},
        {"BackToTheStart",
         [this] {
             press("Back");
             press("Back");
             press(Left);
         }},
        {"ApplicationChosen", [this] { controller.SelectApplication("Surface Array"); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        ASSERT_EQ(data.ProbeInfo().EncoderAssembly().AxialEncoder()->CountsPerCm(), countsPerCmBefore);
        state.setActivePanel(PanelFunction::ProbeInfo);
        state.calibrateEncoderAction();
        runFor(500ms);
        ASSERT_TRUE(state.CalibratingEncoder());
        measureEncoder(*this);
        ASSERT_NE(data.ProbeInfo().EncoderAssembly().AxialEncoder()->CountsPerCm(), countsPerCmBefore);
        leave();
        runFor(1100ms);
        EXPECT_FALSE(state.LiveWizarding());
        EXPECT_EQ(data.ProbeInfo().EncoderAssembly().AxialEncoder()->CountsPerCm(), countsPerCmBefore);
        EXPECT_EQ(probe.EncoderAssembly().AxialEncoder()->CountsPerCm(), countsPerCmBefore);
    }
}

TEST(EncoderWizardDone, TheResolutionItAcceptedIsKeptThroughAQuitWithoutAScan)
{
    UnitWithPencilTechnique unit;
    std::optional<RunningInstrument> on(std::in_place, unit);
    useEncoderTechnique(*on);
    on->record(100ms);
    on->state.setActivePanel(PanelFunction::ProbeInfo);
    on->state.calibrateEncoderAction();
    on->runFor(500ms);
    measureEncoder(*on);
    on->press("Done");
    const float accepted = on->probe.EncoderAssembly().AxialEncoder()->CountsPerCm();
    ASSERT_NE(accepted, countsPerCmBefore);
    // A quit goes through this.
    on->controller.HandleSuspension();

    on.reset();
    on.emplace(unit);
    on->probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Custom);
    EXPECT_NEAR(on->probe.EncoderAssembly().AxialEncoder()->CountsPerCm(), accepted, 1e-3);
}

} // namespace
