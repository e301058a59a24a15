#pragma once

#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/State/ControllerCommands.h"
#include "CoreTarvik/State/DisplayKinds.h"
#include "CoreTarvik/State/Functions.h"
#include "CoreTarvik/State/Keys/KeyActions.h"
#include "CoreTarvik/State/Keys/KeyInput.h"
#include "CoreTarvik/State/OperatingModes.h"
#include "CoreTarvik/State/StatusMonitor.h"
#include "CoreTarvik/State/WizardScript.h"
#include "Utilities/Popup/Prompt.h"

class ECData;
class FileHandler;
class MaterialsList;
class SystemOptions;

namespace Platform {
class Unit;
}

/// A row of the application list.
struct AppAndActive {
    QString Name;
    bool Active = false;  ///< The marked row.
    bool Waiting = false; ///< It is being opened.
};

/// The state of the operator's interface: which panel is open, which mode the instrument is in, and from these what
/// the keys mean. It changes no data itself; its keys ask for that by the signals of `KeyActions`.
class AppState : public KeyActions {
    Q_OBJECT

public:
    using BtnState = ::BtnState;
    using ButtonType = ::ButtonType;
    using PanelFunction = ::PanelFunction;
    using TechFunction = ::TechFunction;
    using CalibrationFunction = ::CalibrationFunction;
    using ToolsFunction = ::ToolsFunction;
    using FilterFunction = ::FilterFunction;
    using dtype = DisplayKind;

    /// What the state refers to. All of it outlives the state.
    struct Surroundings {
        Platform::Unit& unit;
        FileHandler& files;
        ControllerCommands& controller;
        DisplayOptions& options;
        SystemOptions& system;
        ECData& data;
        TarvoTechnique& technique;
        TarvoProbeInfo& probe;
    };

    /// The tag of the fault that `ShowProbeMismatchFault` shows.
    static constexpr auto probeMismatchTag = "probe_mismatch";

    explicit AppState(const Surroundings& surroundings);
    ~AppState() override;

    [[nodiscard]] DisplayOptions& Options() const { return around.options; }
    [[nodiscard]] SystemOptions& System() const { return around.system; }
    [[nodiscard]] ECData& Data() const { return around.data; }
    /// The live technique and probe record. Review and the test modes fill them with their own for a while.
    [[nodiscard]] TarvoTechnique& Technique() const { return around.technique; }
    [[nodiscard]] TarvoProbeInfo& ProbeInfo() const { return around.probe; }
    [[nodiscard]] const MaterialsList& Materials() const { return *materials; }
    [[nodiscard]] std::vector<AppAndActive>& Applications() { return applications; }
    [[nodiscard]] QString SerialNumber() const;
    /// The unit runs a development image.
    [[nodiscard]] bool IsDevFFU() const;

    // Keys

    /// The soft keys' texts and looks, and the help line.
    [[nodiscard]] SoftKeys& Keys() { return softKeys; }
    [[nodiscard]] const SoftKeys& Keys() const { return softKeys; }
    void ButtonPress(ButtonType key) { input.press(key); }
    void ButtonRelease(ButtonType key) { input.release(key); }
    /// The scanner's start starts a run when stopped and stops it when running, in whatever mode; its balance is an
    /// Instrument Null while acquiring. Of the keys' intake they keep the guards only: one key at a time, and the
    /// name keyboard holds.
    void ScannerButtonPressed(ScannerButton button) { input.scannerPressed(button); }
    void cancelHolding() { input.cancelHolding(); }
    /// The key that is down does nothing more, not even on its release.
    void disarmKey() { input.disarm(); }
    [[nodiscard]] bool IsHeld() const { return input.isHeld(); }
    [[nodiscard]] int cursor_scroll_amt() const { return input.cursorStep(); }
    [[nodiscard]] int other_scroll_amt() const { return input.otherStep(); }
    void addTempOverride(ButtonType key, const QString& text = {}, SoftKeys::Handler handler = {})
    {
        softKeys.addTempOverride(key, text, std::move(handler));
    }
    void popOverride(ButtonType key) { softKeys.popOverride(key); }
    void TogglePopupMode(bool on) { softKeys.TogglePopupMode(on); }
    void resetLocks() { softKeys.resetLocks(); }
    [[nodiscard]] const QString& HelpText() const { return softKeys.HelpText(); }
    void setHelpText(const QString& text) { softKeys.setHelpText(text); }
    [[nodiscard]] static QString standaloneSetterText(bool forChannelDetails);
    [[nodiscard]] static QString keypadHelpText();

    /// Gives the keys their meaning in the present state. Every change of state ends here, and borrowed keys are lost.
    void updateAppState();

    // Panels and their functions

    [[nodiscard]] PanelFunction ActivePanel() const { return panel; }
    /// In the middle of a wizard it asks first.
    void setActivePanel(PanelFunction value);
    [[nodiscard]] TechFunction TechniqueState() const { return techFunction; }
    void setTechniqueState(TechFunction value);
    [[nodiscard]] CalibrationFunction CalibrationState() const { return calibrationFunction; }
    void setCalibrationState(CalibrationFunction value);
    [[nodiscard]] ToolsFunction ToolsState() const { return toolsFunction; }
    void setToolsState(ToolsFunction value);
    [[nodiscard]] FilterFunction FilterState() const { return filterFunction; }
    void setFilterState(FilterFunction value) { updateKeysFor(filterFunction, value); }
    [[nodiscard]] AcqFunction AcqCmdMode() const { return acqFunction; }
    void setAcqCmdMode(AcqFunction value) { updateKeysFor(acqFunction, value); }
    [[nodiscard]] bool IsAcquiring() const { return acquiring; }
    void setIsAcquiring(bool value);
    /// Returns every panel to its first function. Unless `from_acq`, that ends the test modes too.
    void resetFunctions(bool from_acq);
    [[nodiscard]] bool probeInfoAllowed() const;
    [[nodiscard]] bool offersPanel(PanelFunction candidate) const;

    // What the shell has open

    /// A single-setting editor, which has the arrows and Select.
    [[nodiscard]] bool ShowingStandaloneSetter() const { return showingSetter; }
    void setShowingStandaloneSetter(bool showing) { updateKeysFor(showingSetter, showing); }
    /// A name or a value is being typed: the soft keys and the run/stop keys are dead.
    [[nodiscard]] bool ShowingFilenameSetter() const { return showingFilenameSetter; }
    void setShowingFilenameSetter(bool showing) { showingFilenameSetter = showing; }
    [[nodiscard]] bool WatchingVideo() const { return watchingVideo; }
    void setWatchingVideo(bool watching) { watchingVideo = watching; }
    /// The probe-mismatch fault is on screen.
    [[nodiscard]] bool ProbeMismatch() const { return probeMismatch; }
    void setProbeMismatch(bool shown) { show(probeMismatch, shown); }

    void setPopupHandler(Utilities::PopupHandler handler);
    /// Shows a popup and answers with the chosen button, 1 to 3, or 0.
    QCoro::Task<int> PopupHandler(PopupSettings popup) const;
    /// The shell's answer to `mainPageAskQuestion`, from 0.
    void questionDone(int answer);
    /// Has the screens close their editors. False when one of them objects.
    [[nodiscard]] bool OkToAcquire();

    // Review and the test modes

    [[nodiscard]] bool ReviewMode() const { return modes.current() == OperatingMode::Review; }
    [[nodiscard]] bool SweptFreqMode() const { return modes.current() == OperatingMode::SweptFrequency; }
    [[nodiscard]] bool NoiseTestMode() const { return modes.current() == OperatingMode::NoiseTest; }
    [[nodiscard]] bool IsoTestMode() const { return modes.current() == OperatingMode::IsoTest; }
    [[nodiscard]] bool inTestMode() const { return modes.inTestMode(); }
    /// Takes over the technique and probe of the file that the data set holds.
    void EnterReviewMode() { modes.enterReview(); }
    /// By the controller's one way out of review, so that the data set leaves the recording too.
    void ExitReviewMode() { around.controller.exitReviewMode(); }
    /// The state's part of that way out: the live technique, the attached probe's record, and no file's name.
    void putBackLive() { modes.exitReview(); }
    void EnterSweptFreqMode() { modes.enterTest(OperatingMode::SweptFrequency); }
    void ExitSweptFreqMode() { exitTest(OperatingMode::SweptFrequency); }
    void EnterNoiseTestMode() { modes.enterTest(OperatingMode::NoiseTest); }
    void ExitNoiseTestMode() { exitTest(OperatingMode::NoiseTest); }
    void EnterIsoTestMode() { modes.enterTest(OperatingMode::IsoTest); }
    void ExitIsoTestMode() { exitTest(OperatingMode::IsoTest); }
    /// By the controller's one way out of a test, so that acquisition and the data set leave the test too.
    void exitTestModes() { around.controller.exitTestMode(); }
    /// The state's part of that way out: the live technique. Gives the test that has ended.
    std::optional<OperatingMode> putBackLiveAfterTest() { return modes.exitTest(); }
    /// The sample rate of the technique that the noise test has set aside; 0 outside that test.
    [[nodiscard]] int DesiredNoiseTestSampleRate() const;

    [[nodiscard]] const QString& ReviewFileName() const { return reviewFileName; }
    void setReviewFileName(const QString& name) { show(reviewFileName, name); }
    [[nodiscard]] bool SweptFreqAutoScale() const { return modes.sweptAutoScale(); }
    /// The swept-frequency plot's range while it is not scaled automatically.
    [[nodiscard]] double SweptFreqScale() const { return modes.sweptScale(); }
    [[nodiscard]] static QString isoTestName(IsoFunction test);

    // Wizards and calibration

    [[nodiscard]] int WizardStep() const { return wizardStep; }
    void setWizardStep(int step) { updateKeysFor(wizardStep, step); }
    [[nodiscard]] int NumWizardSteps() const { return WizardScript::stepCount(*this); }
    [[nodiscard]] QString wizardHelpText() const { return WizardScript::helpText(*this); }
    /// The prompt that the displays draw inside the plot.
    [[nodiscard]] QString WizardText() const { return WizardScript::prompt(*this); }
    void ForceDoneWizard() { emit finishWizardAction(); }
    void ForceIncWizardStep() { emit incWizardStepAction(); }
    void ForceDecWizardStep() { emit decWizardStepAction(); }
    /// A wizard that acquires is running: conductivity, liftoff or encoder.
    [[nodiscard]] bool LiveWizarding() const
    {
        return CalibratingConductivity() || CalibratingNonConductivityLiftoff() || CalibratingEncoder();
    }
    [[nodiscard]] bool CalibratingConductivity() const
    {
        return calibrationFunction == CalibrationFunction::ConfiguringConductivity;
    }
    [[nodiscard]] bool CalibratingNonConductivityLiftoff() const
    {
        return calibrationFunction == CalibrationFunction::ConfiguringLiftoff;
    }
    [[nodiscard]] bool CalibratingEncoder() const
    {
        return calibrationFunction == CalibrationFunction::ConfiguringEncoder;
    }
    [[nodiscard]] bool CalibratingDepthCurves() const
    {
        return calibrationFunction == CalibrationFunction::CalibratingDepthCurves;
    }

    /// "Done", or the countdown of a pending automatic calibration.
    [[nodiscard]] QString liveCalibrationDoneText() const;
    void updateLiveCalDoneButtonText();
    /// The operating-point lock of a conductivity probe.
    [[nodiscard]] bool VessimoActive() const { return vessimoActive; }
    /// Both axes are scaled together although the technique does not lock their ratio.
    [[nodiscard]] bool UniformScalingOverride() const { return uniformScaling; }
    [[nodiscard]] QString ScalingModeString() const;

    // What the keys are adjusting, which touch gestures follow

    [[nodiscard]] bool AdjustingRotation() const { return adjusting(CalibrationFunction::Rotating); }
    [[nodiscard]] bool AdjustingScale() const { return adjusting(CalibrationFunction::Scaling); }
    [[nodiscard]] bool AdjustingDisplayPosition() const { return adjustingPosition; }
    [[nodiscard]] bool AdjustingCscanPosition() const;
    [[nodiscard]] bool AdjustingOriginOffset() const { return adjustingPosition && !AdjustingCscanPosition(); }
    [[nodiscard]] bool AdjustingAlarms() const;
    [[nodiscard]] bool ConfiguringTrigOffset() const;
    [[nodiscard]] bool PerformingMeasurements() const
    {
        return !acquiring && toolsFunction == ToolsFunction::Measurements;
    }
    [[nodiscard]] bool IsEditingTechnique() const;

    // What is displayed

    /// The channel that the keys act on.
    [[nodiscard]] int HeadChan() const;
    /// Its channel of the technique; null for a merge or the layer channel.
    [[nodiscard]] TarvoTechChannel* DetailsChannel() const;
    [[nodiscard]] AcqDisplayMode acquireDisplayMode() const;
    [[nodiscard]] ReviewDisplayMode reviewDisplayMode() const;
    [[nodiscard]] DisplayKind DisplayType() const;
    [[nodiscard]] bool isSweepDisplay() const;
    [[nodiscard]] bool is2dDisplay(bool waterfall_liss_counts) const;
    [[nodiscard]] bool isCscanAcqDisplay() const;
    /// An array or a rotating scanner, whose data has a width.
    [[nodiscard]] bool mapsSurface() const;

    [[nodiscard]] QString liftoff_string(double mils) const;
    /// `depth` is in mils, or in percent when that is the depth unit.
    [[nodiscard]] QString depth_string(double depth) const;
    /// "01:02:05".
    [[nodiscard]] static QString SecondsToString(int seconds);

    // What the hardware reports

    [[nodiscard]] StatusInfo& Status() { return monitor.status; }
    [[nodiscard]] const StatusInfo& Status() const { return monitor.status; }
    [[nodiscard]] TemperatureReport& Temperatures() { return monitor.temperatures; }
    /// Degrees Celsius, or "unk".
    [[nodiscard]] std::optional<double> CPUTemp() const { return monitor.temperatures.CPUTemp; }
    [[nodiscard]] std::optional<double> MPICTemp() const { return monitor.temperatures.MPICTemp; }
    [[nodiscard]] std::optional<double> MAXTemp() const { return monitor.temperatures.MAXTemp; }
    /// Of a rotating scanner, while it delivers data.
    [[nodiscard]] std::optional<int> CurrentRPM() const { return currentRpm; }
    void updateCurrentRPM(int rpm);
    void resetRPM() { show(currentRpm, {}); }
    /// Somebody is there to show a fault.
    [[nodiscard]] bool AreFaultsReady() const;
    void Status_Fault(const FaultInfo& fault) { monitor.reportFault(fault); }
    void Status_ProbeChanged(const Inquiry& attached) { monitor.probeChanged(attached); }
    void Status_FlexUsageUpdate(const Inquiry& attached) { monitor.updateUsage(attached); }
    void Status_DeviceConnectionChanged(bool connected) { monitor.connectionChanged(connected); }
    /// The link is down, and the data come from a simulation that the operator did not choose.
    [[nodiscard]] bool instrumentMissing() const { return monitor.instrumentMissing(); }
    /// The signal is that simulation's: coming in now, or still among the data set's slices, even once the link is
    /// back. Nothing is fitted to it, nulled on it or kept of it as the instrument's.
    [[nodiscard]] bool SignalIsStandIn() const;
    /// What an action would take from the signal.
    enum class StandInUse { Calibrate, Null, Save };
    /// True, with the reason on the fault banner, while the signal is a stand-in.
    bool refusedOnStandIn(StandInUse use);
    void SimulateArrayOneWireEvent(bool flex_present, const QString& flex_id, const QString& flex_sn,
                                   const QString& flex_name);
    void ShowProbeMismatchFault() { monitor.showProbeMismatch(); }

    // The keys' actions that are carried out here

    void incPanelAction() { stepPanel(1); }
    void decPanelAction() { stepPanel(-1); }
    void techViewListAction() { setTechniqueState(TechFunction::TechList); }
    void techListApplicationsAction() { setTechniqueState(TechFunction::AppList); }
    void toggleProbeInfoEdit();

    void toggleBtn1LockAction() { cycleLock(ButtonType::Btn1, 1); }
    void toggleBtn2LockAction() { cycleLock(ButtonType::Btn2, 1); }
    void toggleBtn3LockAction() { cycleLock(ButtonType::Btn3, 1); }
    void toggleBtn2TristateLockAction() { cycleLock(ButtonType::Btn2, 2); }
    void toggleBtn3TristateLockAction();
    /// Select: a press zooms; holding it enters or leaves live calibration, or shows the channel's details.
    void zoomAction();

    void toggleToolsEditAction();
    void toggleMeasurementsAction();
    void toggleSweptFrequencyAction() { toggleTool(ToolsFunction::SweptFrequency); }
    void toggleNoiseTestingAction() { toggleTool(ToolsFunction::NoiseTesting); }
    void toggleIsoTestingAction() { toggleTool(ToolsFunction::IsoTesting); }
    void toggleUnderlayAction();
    void toggleVessimo() { updateKeysFor(vessimoActive, !vessimoActive); }

    void incSweptScaleAction() { modes.stepSweptScale(1, other_scroll_amt()); }
    void decSweptScaleAction() { modes.stepSweptScale(-1, other_scroll_amt()); }
    void toggleSweptFreqAutoScale() { modes.toggleSweptAutoScale(); }
    void incIsoFreqAction() { modes.stepIsoFrequency(1); }
    void decIsoFreqAction() { modes.stepIsoFrequency(-1); }
    void incIsoDriveqAction() { modes.stepIsoDrive(1); }
    void decIsoDriveAction() { modes.stepIsoDrive(-1); }
    void incIsoGainAction() { modes.stepIsoGain(1); }
    void decIsoGainAction() { modes.stepIsoGain(-1); }

    void adjustRotationAction() { beginCalibration(CalibrationFunction::Rotating); }
    void adjustScaleAction();
    void toggleUniformScalingOverride();
    void doneCalibrationAction();
    /// The conductivity wizard, or on other techniques the liftoff wizard.
    void adjustCurvesAction();
    void calibrateEncoderAction() { beginCalibration(CalibrationFunction::ConfiguringEncoder); }
    void adjustDepthCurvesAction() { beginCalibration(CalibrationFunction::ConfiguringDepthCurves); }
    void calibrateDepthCurvesAction() { beginCalibration(CalibrationFunction::CalibratingDepthCurves); }
    void requestResetChannelToDefaults();

signals:
    /// Something that a screen may show: the panel, a function, a mode, the reviewed file's name, the scanner's speed.
    void changed();
    void handlePanelChanged();
    // The technique view hears of a change before the lists do.
    void techFunctionChangedPrimary(TechFunction previous);
    void techFunctionChangedSecondary(TechFunction previous);
    void toolsFunctionChanged(ToolsFunction previous);
    void calibrationFunctionChanged(CalibrationFunction previous);
    /// Screens close their editors, and may set `cancel`.
    void checkStartAcquire(bool& cancel);

    /// To be answered through `questionDone`.
    void mainPageAskQuestion(const QString& question, const QStringList& answers);
    void mainPageShowFault(const QString& message, const QString& tag = {});
    void mainPageDismissProbeMismatchFault();
    void mainPageUpdateBatteryLevel(int percent);
    void mainPageUpdateIsCarrierV1(bool firstGeneration);
    void mainPageShowChannelInfo();

private:
    friend class KeyInput;

    /// While a video plays, the run/stop keys are another Select.
    [[nodiscard]] bool playsVideo() const;
    void runStopTapped(ButtonType key);
    void scannerStartPressed();
    void scannerBalancePressed();

    template <class Value>
    void updateKeysFor(Value& setting, Value value)
    {
        if (std::exchange(setting, value) != value)
            updateAppState();
    }
    template <class Value>
    void show(Value& shown, const std::type_identity_t<Value>& value)
    {
        if (std::exchange(shown, value) != value)
            emit changed();
    }
    [[nodiscard]] bool adjusting(CalibrationFunction function) const;
    void stepPanel(int direction);
    void openPanel(PanelFunction value);
    void testWizardInterrupt(PanelFunction wanted);
    void cycleLock(ButtonType key, int stages);
    void toggleTool(ToolsFunction tool);
    void exitTest(OperatingMode test)
    {
        if (modes.current() == test)
            exitTestModes();
    }
    void beginCalibration(CalibrationFunction function);
    void toggleLiveCalibration();
    void ask(const QString& question, const QStringList& answers, std::function<void(int)> onAnswer);

    const Surroundings around;
    const std::unique_ptr<const MaterialsList> materials;
    SoftKeys softKeys;
    KeyInput input;
    OperatingModes modes;
    StatusMonitor monitor;

    PanelFunction panel = PanelFunction::Technique;
    TechFunction techFunction = TechFunction::AppList;
    CalibrationFunction calibrationFunction = CalibrationFunction::Idle;
    ToolsFunction toolsFunction = ToolsFunction::Idle;
    FilterFunction filterFunction = FilterFunction::Idle;
    AcqFunction acqFunction = AcqFunction::Normal;
    int wizardStep = 0;
    bool acquiring = false;

    bool showingSetter = false;
    bool showingFilenameSetter = false;
    bool watchingVideo = false;
    bool probeMismatch = false;
    std::function<void(int)> awaitedAnswer;

    bool adjustingPosition = false;
    bool uniformScaling = false;
    bool vessimoActive = true;
    std::optional<int> currentRpm;
    QString reviewFileName;
    std::vector<AppAndActive> applications;
};
