/*
 * Builds the controller and carries out operations that span several of its duties: start-up,
 * suspension and resumption, leaving a test, and starting or stopping acquisition. The data set
 * holds no such state itself but calls back into `acquisitionContext`, which gathers it from the
 * options, the operator's state and the live technique. Changes to the set-up are only marked and
 * requested here; `PendingSaves` writes them and the display refresh shows them later.
 */
#include "CoreTarvik/Control/ECController.h"

#include "Base/Log.h"

#include <stdexcept>

namespace {

constexpr Base::Logger Log{"ECController"};

ECController* staticme = nullptr;

std::optional<FilterControl::CutoffCurves> loadCutoffCurves(const FileHandler& files)
{
    FilterControl::CutoffCurves curves;
    return files.LoadFilterCalibration(curves.lp_settings, curves.hp_settings) ? std::optional(curves) : std::nullopt;
}

// A switched-off alarm gives no limits at all, which differs from limits of zero.
std::optional<AcquisitionContext::Limits> limitsOf(bool on, MinMax band)
{
    const auto [min, max] = band;
    return on ? std::optional(AcquisitionContext::Limits{min, max}) : std::nullopt;
}

} // namespace

ECController::ECController(Platform::Unit& unit, FileHandler& files, ECInstrument& instrument)
    : unit(unit), files(files), instrument(instrument)
{
    connect(&instrument, &ECInstrument::Log, this, [](const QString& text) { Log.info("instrument: {0}", text); });
    instrument.activateFifteenVoltsOverride(true);
    Log.info("done making ecinstrument");

    Log.info("get some disp options");
    files.LoadOptions(options);
    // The options must have been loaded by now, since the probe takes its default resolution from
    // them.
    probe.EncoderAssembly().DefaultCustomResolution = options.LastCustomEncoderResolution;
    data.filters().setCutoffs(loadCutoffCurves(files));
    data.conductivity().setGoldenSource([&files](int hertz) { return files.LoadConductivityCalibration(hertz); });
    // Set before the restore, so that a context asked for while the technique is being restored
    // already reflects the operator's state.
    all_built = true;

    library.restore();
    state.updateAppState();
    staticme = this;
    Log.info("done making eccontroller");
}

ECController::~ECController()
{
    // Goes straight to the instrument, without the key's path through `toggleAcquire`.
    if (state.IsAcquiring())
        instrument.stopAcquire();
    // Another controller may have registered itself since; its registration must stay.
    if (staticme == this)
        staticme = nullptr;
}

ECController& ECController::me()
{
    if (!staticme)
        throw std::logic_error("there is no controller");
    return *staticme;
}

void ECController::LogThis(const QString& text)
{
    Log.info("{0}", text);
}

// Called by the data set through the callback given to it at construction. The data set is
// declared before `state` and `liveCalibration`, so a call may come before those exist; until
// `all_built` is set, only the options, the clock and the FPGA version are read.
AcquisitionContext ECController::acquisitionContext()
{
    AcquisitionContext context = AcquisitionContext::from(options);
    context.now = unit.clock().now();
    context.fpgaVersion = fpgaVersion;
    if (!all_built)
        return context;

    context.acquiring = state.IsAcquiring();
    context.performingMeasurements = state.PerformingMeasurements();
    context.sweepDisplay = IsSweepDisplay();
    // The review mode is checked against the technique of the data set, which in review is the
    // recording's; the alarm limits further down come from the live technique.
    context.reviewDisplay2d = DisplayOptions::is2dReviewDisplay(options.validateReviewDisplayMode(data.Technique()));
    // A timeout is passed on only while a live calibration is being waited for.
    if (liveCalibration.remaining())
        context.liveCalibrationTimeout = liveCalibration.timeout();
    context.configuringConductivity = state.CalibratingConductivity();
    context.configuringLiftoff = state.CalibratingNonConductivityLiftoff();
    context.wizardStep = state.WizardStep();
    context.vessimoActive = state.VessimoActive();
    context.conductivityAlarm = limitsOf(technique.CondAlarmOn(), technique.CondAlarmMinMax());
    context.liftoffAlarm = limitsOf(technique.LiftoffAlarmOn(), technique.LiftoffAlarmMinMax());
    return context;
}

void ECController::FinishInit()
{
    clock.start();
    TestTechnique(true);
}

void ECController::GetInitialProbeInfo()
{
    // The status is read first, then its one-wire inquiry is reported as a probe change, so a
    // probe attached before start-up takes the same path as one attached later.
    instrument.refreshStatus(state.Status());
    state.Status_ProbeChanged(state.Status().OneWireInquiry);
}

int ECController::getInitialBatteryPercent()
{
    instrument.refreshStatus(state.Status());
    return state.Status().BatteryPct;
}

void ECController::HandleSuspension()
{
    // Before anything is saved, so that what is saved is the calibration from before the wizard.
    wizard.abandon(TR_KEY("Unit suspended, exiting calibration"));
    // Acquisition, review and tests end in this order before the saving below, so that `writeAll`
    // runs outside review, where it would drop the set-up instead of writing it.
    HaltAcquisition();
    exitReviewMode();
    state.exitTestModes();
    technique.setEditing(false);
    probe.setEditing(false);

    frames.setSuspended(true);
    clock.stop();
    files.CacheTechnique(technique);
    saves.writeAll();
    runTimes.suspend();
}

void ECController::HandleResume()
{
    frames.setSuspended(false);
    clock.start();
    runTimes.resume();

    state.resetLocks();
    state.resetFunctions(false);
    state.updateAppState();
}

void ECController::exitTestMode()
{
    if (!state.inTestMode())
        return;
    // While the test is still on, so that the stop is the test's own: a noise test that has not reached the end of its
    // band keeps nothing of it.
    HaltAcquisition();
    // Yields the test that was on. The tools return to idle only if they still stand at that test;
    // another tool chosen meanwhile stays selected.
    const std::optional<OperatingMode> ended = state.putBackLiveAfterTest();
    library.reloadDataSet();
    if (testOf(state.ToolsState()) == ended)
        state.setToolsState(ToolsFunction::Idle);
    state.updateAppState();
    emit mainPageConfigureDisplayChannels();
    emit mainPageUpdateDisplayMode();
    InitColorMaps();
}

void ECController::ShutDown()
{
    // Stops the instrument directly and then clears the flag, so the destructor finds nothing left
    // to stop.
    if (IsAcquiring())
        instrument.stopAcquire();
    state.setIsAcquiring(false);
}

bool ECController::IsSweepDisplay() const
{
    return technique.Probe() == ProbeType::RotatingScanner && !state.inTestMode() && !technique.IsSweptFrequency() &&
           state.isSweepDisplay();
}

bool ECController::IsContinuousLiss()
{
    // Whether a live calibration is pending is handed over as well, because it has a say in the
    // display mode.
    return IsAcquiring() && options.isContinuousLissAcqDispMode(technique, liveCalibration.remaining().has_value());
}

void ECController::StartAcquisition()
{
    // The underlying operation is a toggle, so without this test a second start would stop the
    // acquisition.
    if (!IsAcquiring())
        toggleAcquire();
}

void ECController::HaltAcquisition()
{
    if (IsAcquiring())
        toggleAcquire();
}

void ECController::ClearOutAndInstallDefaultTechniques()
{
    // Acquisition stops and waiting display adjustments are dropped first, as they were meant for
    // the technique that is about to be replaced.
    HaltAcquisition();
    refresh.dropAdjustments();
    library.clearOutAndInstallDefaults();
}

void ECController::LoadSetupFromTechnique()
{
    data.loadSetupFromTechnique(technique);
    RequestSetupSave();
    Refresh();
}

void ECController::ResetChannelToDefaults(int chan)
{
    data.resetSetupToDefaults(chan);
    RequestSetupSave();
    Refresh();
}

void ECController::Beep()
{
    if (!system.IsResetting())
        emit mainPagePlayBeep();
}

void ECController::ShowCscanColorizer()
{
    if (!IsAcquiring())
        emit mainPageShowCscanColorizer();
}

void ECController::ShowApplicationList()
{
    state.setActivePanel(PanelFunction::Technique);
    state.setTechniqueState(TechFunction::AppList);
}

SystemHost::PowerSupply ECController::powerSupply() const
{
    // Uses the status as last read; nothing is refreshed here.
    return {state.Status().PluggedIn, static_cast<double>(state.Status().BatteryPct)};
}
