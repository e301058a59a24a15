#include "CoreTarvik/Data/Files/DataSetup.h"
#include "support/Instrument/TestInstrument.h"

using testing::Contains;
using testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

/// "Default Pencil", live, with a depth curve by volts over two references.
struct StandIn : TestInstrument {
    StandIn()
    {
        technique.GetChan(0)->setCurveState(options.DepthUnit(), DepthCurveSettings::CurveState::Volts);
        controller.SelectTechnique(technique);
        data.depthCurves().setDefectRefs({10, 20});
        controller.SaveSetupNow();
    }

    void setLink(bool connected)
    {
        unit.settings().set("instrument/connected", connected ? "true" : "false");
        runFor(1100ms);
    }

    /// What would outlast the run: the set-up with its nulls, rotations, scales, mixes and depth points, the trace
    /// stored behind the signal, the recordings filed, and the instrument nulls begun.
    struct Kept {
        QByteArray setup;
        bool underlay = false;
        std::vector<std::string> recordings;
        int nulls = 0;
        bool operator==(const Kept&) const = default;
    };

    [[nodiscard]] Kept kept()
    {
        const fs::path folder = files.GetRecordFolder(controller.System(), false).value() /
                                Utilities::toPath(technique.Application()) / Utilities::toPath(technique.Name());
        return {DataSetup::saveSetup(data), !data.underlayData(0).empty(), namesIn(folder), nullsBegun()};
    }

    SignalCount nullsBegun{controller, &ECController::mainPageShowWaitFrame};
};

/// Something that an operator does with the signal, which would keep something of it.
struct Use {
    const char* name;
    bool whileAcquiring;
    std::function<void(StandIn&)> act;
    const char* linkLost; ///< The refusal while the link is lost.
    const char* linkBack; ///< And once it is back, while the data set still holds what the simulation made.
    std::function<void(StandIn&)> prepare = {};
};

void PrintTo(const Use& use, std::ostream* out)
{
    *out << use.name;
}

constexpr auto cannotCalibrate = "Lost Connection To Instrument, cannot calibrate";
constexpr auto cannotNull = "Lost Connection To Instrument, cannot null";
constexpr auto cannotSave = "Lost Connection To Instrument, cannot save";

const Use uses[] = {
    {"AutoRotate", true, [](StandIn& s) { emit s.state.autoRotateLiftoffAction(), s.runFor(4s); }, cannotCalibrate,
     "Simulated signal, cannot calibrate"},
    {"AutoRotateOnTheStoppedRun", false, [](StandIn& s) { emit s.state.autoRotateLiftoffAction(); }, cannotCalibrate,
     "Simulated signal, cannot calibrate"},
    {"AutoScale", false, [](StandIn& s) { emit s.state.autoScaleDefectAction(); }, cannotCalibrate,
     "Simulated signal, cannot calibrate"},
    {"DisplayNull", true, [](StandIn& s) { emit s.state.displayNullAction(), s.runFor(100ms); }, cannotNull,
     "Simulated signal, cannot null"},
    {"DisplayNullOnTheStoppedRun", false, [](StandIn& s) { emit s.state.displayNullAction(), s.runFor(100ms); },
     cannotNull, "Simulated signal, cannot null"},
    {"CentringOnThePlane", false, [](StandIn& s) { s.controller.CenterData(0), s.runFor(100ms); }, cannotNull,
     "Simulated signal, cannot null"},
    {"AirNull", false, [](StandIn& s) { emit s.state.balanceHeadChanAction(); }, cannotNull,
     "Simulated signal, cannot null"},
    {"InstrumentNull", true, [](StandIn& s) { emit s.state.instrumentNullAction(), s.runFor(1500ms); }, cannotNull,
     nullptr},
    {"DepthCurvePoint", false,
     [](StandIn& s) {
         s.state.setActivePanel(PanelFunction::Calibration);
         s.state.adjustDepthCurvesAction();
         s.state.calibrateDepthCurvesAction();
         emit s.state.setUnsetDepthCalPointAction();
         s.controller.CalibrationEntryDone(1);
         s.state.resetFunctions(false);
     },
     cannotCalibrate, "Simulated signal, cannot calibrate"},
    {"MixSuppression", false,
     [](StandIn& s) {
         s.state.setActivePanel(PanelFunction::Filters);
         emit s.state.adjustMixAction();
         emit s.state.suppressMixAction();
         emit s.state.doneMixAction();
     },
     cannotCalibrate, "Simulated signal, cannot calibrate",
     [](StandIn& s) {
         s.technique.setNumFreqs(2);
         s.technique.setMixActive(true);
         s.controller.SelectTechnique(s.technique);
     }},
    {"UnderlaySaved", false, [](StandIn& s) { emit s.state.clearOrSaveUnderlayDataAction(); }, cannotSave,
     "Simulated signal, cannot save"},
    {"RecordingFiled", false,
     [](StandIn& s) {
         emit s.state.saveFileAction();
         s.controller.FileNameEntryDone("run");
     },
     cannotSave, "Simulated signal, cannot save"},
};

struct EachUse : StandIn, testing::TestWithParam<Use> {
    /// Runs for a second, stopped again unless the use is made while acquiring; does it, and gives what changed.
    bool changedBy()
    {
        controller.StartAcquisition();
        EXPECT_TRUE(controller.IsAcquiring());
        runFor(1s);
        if (!GetParam().whileAcquiring)
            controller.HaltAcquisition();
        return changedByUse();
    }

    bool changedByUse()
    {
        const Kept before = kept();
        faults.clear();
        GetParam().act(*this);
        const bool changed = kept() != before;
        controller.HaltAcquisition();
        return changed;
    }
};

TEST_P(EachUse, IsRefusedWithTheReasonWhileTheSignalIsAStandInAndKeepsNothingOfIt)
{
    if (GetParam().prepare)
        GetParam().prepare(*this);
    setLink(false);
    EXPECT_FALSE(changedBy());
    EXPECT_THAT(faults, Contains(GetParam().linkLost));

    // The instrument is back, but what is on show is still the simulation's.
    setLink(true);
    ASSERT_TRUE(state.SignalIsStandIn());
    if (const char* linkBack = GetParam().linkBack) {
        EXPECT_FALSE(changedByUse());
        EXPECT_THAT(faults, Contains(linkBack));
    }

    // A run of the instrument's own makes it work.
    EXPECT_TRUE(changedBy());
    EXPECT_FALSE(state.SignalIsStandIn());
    for (const QString& fault : faults)
        EXPECT_FALSE(fault.contains("cannot")) << fault.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, EachUse, testing::ValuesIn(uses),
                         [](const testing::TestParamInfo<Use>& info) { return info.param.name; });

struct StandInSignal : StandIn, testing::Test {};

TEST_F(StandInSignal, IsWhatARunOfTheSimulationLeavesUntilTheDataSetIsCleared)
{
    // Data of the instrument's, from before the link went, are no stand-in's.
    record(500ms);
    setLink(false);
    faults.clear();
    EXPECT_FALSE(state.SignalIsStandIn());
    emit state.autoScaleDefectAction();
    EXPECT_THAT(faults, IsEmpty()) << "they are calibrated on";

    controller.StartAcquisition();
    EXPECT_TRUE(state.SignalIsStandIn()) << "before its first slice";
    runFor(500ms);
    ASSERT_TRUE(data.HoldsStandInData());
    emit state.clearAction();
    EXPECT_FALSE(data.HoldsStandInData());
    runFrame();
    EXPECT_TRUE(data.HoldsStandInData()) << "a clear while it runs only makes room for more";
    controller.HaltAcquisition();
    setLink(true);
    EXPECT_TRUE(state.SignalIsStandIn());
    controller.StartAcquisition();
    EXPECT_FALSE(state.SignalIsStandIn());
    runFor(500ms);
    EXPECT_FALSE(data.HoldsStandInData());

    // A simulation that the operator chose is a simulation, not a stand-in.
    controller.HaltAcquisition();
    options.setAcquisitionMode(AcquisitionMode::Simulation);
    setLink(false);
    record(500ms);
    EXPECT_FALSE(state.SignalIsStandIn());
}

TEST_F(StandInSignal, ANullAskedForBeforeItTookOverIsNotMadeOnIt)
{
    controller.StartAcquisition();
    runFor(500ms);
    emit state.displayNullAction();
    // Between two frames the link goes, and a run is started on the simulation.
    unit.settings().set("instrument/connected", "false");
    clock.advance(1100ms);
    ASSERT_FALSE(controller.IsAcquiring());
    controller.StartAcquisition();
    const Kept before = kept();
    runFrame();
    EXPECT_EQ(kept(), before);
    EXPECT_THAT(faults, Contains(cannotNull));
}

} // namespace
