/*
 * Holds what the operator's interface is doing and turns changes of it into new meanings for the
 * keys. Actions set a field and then go through updateAppState, which works out a layout from the
 * whole state, applies it to the soft keys and announces the change. Work on the instrument, the
 * data set and the files is passed to the controller, to those objects or to listeners of the
 * signals. Opening a panel or changing acquisition returns the functions to their first state, but
 * a live wizard survives its own runs. Questions are asynchronous: ask stores a handler that
 * questionDone runs later.
 */
#include "CoreTarvik/State/AppState.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/Display/ThicknessUnit.h"
#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "CoreTarvik/State/Keys/HelpTexts.h"
#include "CoreTarvik/Store/FileHandler.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "Platform/Unit.h"
#include "Utilities/Text/Aapp.h"

#include <QMetaMethod>

namespace {

// Counts on Tools being the last panel and on values without gaps from 0. A panel added after
// Tools would be left out of stepPanel's round.
constexpr int panelCount = static_cast<int>(PanelFunction::Tools) + 1;

/// A conductivity calibration on this many coupons and shims is fit to become the factory's.
constexpr std::size_t couponsOfFactoryCurve = 10;
constexpr std::size_t shimsOfFactoryCurve = 2;

// Names the same three functions as LiveWizarding, but tests a candidate before it becomes the
// state.
bool acquiresToCalibrate(CalibrationFunction function)
{
    using enum CalibrationFunction;
    return function == ConfiguringConductivity || function == ConfiguringLiftoff || function == ConfiguringEncoder;
}

} // namespace

// Members are built in the order of their declaration, so softKeys exists before input and modes
// before monitor. The panel and function fields come after all of these, so the constructors that
// receive *this must not read them yet.
AppState::AppState(const Surroundings& surroundings)
    : around(surroundings), materials(std::make_unique<MaterialsList>()), input(*this, softKeys, around.unit.clock()),
      modes(*this, around.controller), monitor(*this, modes, around.controller)
{
}

// Defined here because the unique_ptr needs the complete MaterialsList to delete it, and the
// header only declares that class.
AppState::~AppState() = default;

QString AppState::SerialNumber() const
{
    return around.unit.system().serialNumber();
}

bool AppState::IsDevFFU() const
{
    return around.unit.system().isDevelopmentImage();
}

// Keys

void AppState::updateAppState()
{
    input.cancelHolding();
    // Without a layout for the present state the keys keep the one they have, and position
    // adjustment counts as ended.
    const std::optional<KeyLayout> layout = keyLayoutFor(*this);
    if (layout)
        input.apply(*layout);

    // The previous value is kept so that the pass that leaves position adjustment refreshes the
    // display once more. ConfiguringTrigOffset reads a key's text, so this has to follow the
    // applying of the layout.
    const bool wasAdjusting = std::exchange(adjustingPosition, layout && layout->navigation.movesDisplay);
    if (wasAdjusting || adjustingPosition || ConfiguringTrigOffset())
        around.controller.Refresh();
    emit changed();
}

QString AppState::standaloneSetterText(bool forChannelDetails)
{
    return HelpTexts::standaloneSetterText(forChannelDetails);
}

QString AppState::keypadHelpText()
{
    return HelpTexts::keypadHelpText();
}

void AppState::cycleLock(ButtonType key, int stages)
{
    softKeys.cycleLock(key, stages);
    updateAppState();
}

void AppState::toggleBtn3TristateLockAction()
{
    // Two lock stages instead of one; AdjustingCscanPosition tells the second from the first.
    cycleLock(ButtonType::Btn3, 2);
    if (acquiring)
        Data().RevalidatePreparedData();
}

bool AppState::playsVideo() const
{
    // The watching flag alone is not enough: starting a run or leaving the Tools editor gives the
    // run/stop keys their usual meaning back even while the flag is still set.
    return watchingVideo && !acquiring && panel == PanelFunction::Tools && toolsFunction == ToolsFunction::ToolsEdit;
}

void AppState::runStopTapped(ButtonType key)
{
    // Outside a live wizard the two keys step through the stored files in review and otherwise
    // both act as the hold key. Within one they are dead until the last step.
    if (!LiveWizarding()) {
        if (!ReviewMode())
            emit holdAction();
        else if (key == ButtonType::LeftHold)
            around.controller.SelectPrevStoredDataFile();
        else
            around.controller.SelectNextStoredDataFile();
        return;
    }
    if (wizardStep != NumWizardSteps() - 1)
        return;
    // The offer to keep the curve needs a calibrated conductivity and both counts: 10 coupons with
    // 2 shims get the question, while 9 coupons with 2 shims go straight to the wizard's finish.
    if (!Data().conductivityCalibrated() || Technique().ConductivityRefs().size() < couponsOfFactoryCurve ||
        Technique().LiftoffRefs().size() < shimsOfFactoryCurve)
        return emit finishWizardAction();

    ask("Would you like to save off this calibration to your Documents/TarvInfo directory?\nIt would not be used until added to the installer.",
        {"No, why would I want to do that?", "Yes, this curve is perfect!"}, [this](int answer) {
            if (answer == 1)
                around.files.SaveConductivityCalibration(Data(), 0);
        });
}

void AppState::scannerStartPressed()
{
    // A stop ends the mode that needs the run through its own door: a live calibration and a test as at the stop key,
    // and a wizard by its Done at its last step, as the run/stop keys finish it there; at any other step of a wizard
    // the stop cuts it short, and it gives back what it began with.
    const bool running = acquiring;
    if (running && LiveWizarding() && wizardStep == NumWizardSteps() - 1)
        emit finishWizardAction();
    // A listener may have stopped the run inside the finishing signal. A hold sent after that
    // could start a new run, so it goes out only if acquiring still has the value it had on entry.
    if (acquiring == running)
        emit holdAction();
}

void AppState::scannerBalancePressed()
{
    if (acquiring)
        emit instrumentNullAction();
}

void AppState::zoomAction()
{
    if (NoiseTestMode())
        return;
    // A hold is a press and a first repeat, so it leaves the zoom as it was.
    Options().setZoomed(!Options().Zoomed());
    if (!IsHeld())
        return;
    // Ends the repeats, so that one long press does the held action once and does not go on
    // toggling the zoom.
    cancelHolding();

    if (Technique().IsConductivity())
        return;
    // A hold during a run switches live calibration, but does nothing in a live wizard. While
    // stopped, or in the swept-frequency test, it goes on to the channel's details.
    if (acquiring && !SweptFreqMode()) {
        if (!LiveWizarding())
            toggleLiveCalibration();
    } else if (DetailsChannel() && !Data().IsLayerChan(HeadChan())) {
        emit mainPageShowChannelInfo();
    } else {
        emit mainPageShowFault(Aapp::Translate("Configuration details are not available for the current channel."));
    }
}

// Panels and their functions

void AppState::setActivePanel(PanelFunction value)
{
    if (value == panel)
        return;
    // The panel does not change yet when a wizard is live; testWizardInterrupt opens it at once or
    // after the operator's answer.
    if (LiveWizarding())
        testWizardInterrupt(value);
    else
        openPanel(value);
}

void AppState::openPanel(PanelFunction value)
{
    // Set before resetFunctions, which reads the panel to choose between the technique view and
    // Idle.
    panel = value;
    resetLocks();
    resetFunctions(false);
    emit handlePanelChanged();
    updateAppState();
}

void AppState::testWizardInterrupt(PanelFunction wanted)
{
    // Captures the wanted panel by value, because the copy held by the question runs after this
    // method has returned.
    const auto abandon = [this, wanted] {
        emit cancelWizardAction();
        openPanel(wanted);
    };
    // Little is lost at steps 0 and 1, and the last step has nothing left to interrupt, so these
    // leave without a question. With 6 steps, only steps 2, 3 and 4 ask.
    if (wizardStep <= 1 || wizardStep >= NumWizardSteps() - 1)
        return abandon();

    // Any answer but the first keeps the wizard and its panel; the update then lays the keys out
    // afresh for it.
    ask(Aapp::Translate("Are you sure you want to exit calibration?"),
        {Aapp::Translate("Yes, Cancel Calibration"), Aapp::Translate("No, Go Back")},
        [this, abandon](int answer) { answer == 0 ? abandon() : updateAppState(); });
}

bool AppState::probeInfoAllowed() const
{
    // Goes by the technique's application text, which must match exactly, and not by its probe
    // type as mapsSurface does.
    return Technique().Application() == "Surface Array";
}

bool AppState::offersPanel(PanelFunction candidate) const
{
    switch (candidate) {
    case PanelFunction::ProbeInfo: return probeInfoAllowed();
    case PanelFunction::Filters: return !Technique().IsConductivity();
    case PanelFunction::Underlays: return !Technique().IsConductivity() && Technique().Probe() == ProbeType::Pencil;
    default: return true;
    }
}

void AppState::stepPanel(int direction)
{
    PanelFunction next = panel;
    do {
        // Adding panelCount keeps the remainder from going negative: from panel 0 with direction
        // -1 the result is panelCount - 1, which is Tools. The loop ends because offersPanel
        // accepts Tools on every technique.
        next = static_cast<PanelFunction>((static_cast<int>(next) + panelCount + direction) % panelCount);
    } while (!offersPanel(next));
    setActivePanel(next);
}

void AppState::setTechniqueState(TechFunction value)
{
    // The new value is in place before the keys are laid out and before the signals go out, so
    // listeners that read the state see the new function and get the old one as the argument.
    const TechFunction previous = std::exchange(techFunction, value);
    if (previous == value)
        return;
    resetLocks();
    updateAppState();
    emit techFunctionChangedPrimary(previous);
    emit techFunctionChangedSecondary(previous);
}

void AppState::setCalibrationState(CalibrationFunction value)
{
    // Its points would be taken on made-up data.
    if (acquiresToCalibrate(value) && monitor.instrumentMissing())
        return emit mainPageShowFault(Aapp::Translate("Lost Connection To Instrument, cannot calibrate"));
    const CalibrationFunction previous = std::exchange(calibrationFunction, value);
    if (previous == value)
        return;
    // Listeners hear of this before the keys are laid out, the reverse of the technique and tools
    // setters, so whatever they alter in the state is already part of the layout.
    emit calibrationFunctionChanged(previous);
    updateAppState();
}

void AppState::setToolsState(ToolsFunction value)
{
    // Its results would be the simulation's, shown and stored as the instrument's.
    if (testOf(value) && monitor.instrumentMissing())
        return emit mainPageShowFault(Aapp::Translate("Lost Connection To Instrument, cannot test"));
    const ToolsFunction previous = std::exchange(toolsFunction, value);
    if (previous == value)
        return;
    updateAppState();
    around.controller.ForceMainPageUpdateDisplayChans();
    emit toolsFunctionChanged(previous);
}

bool AppState::SignalIsStandIn() const
{
    return around.data.HoldsStandInData() || (acquiring && instrumentMissing());
}

bool AppState::refusedOnStandIn(StandInUse use)
{
    if (!SignalIsStandIn())
        return false;
    struct Reasons {
        const char* linkLost;
        const char* linkBack; ///< The data set still holds what the simulation made.
    };
    static constexpr Reasons reasons[] = {
        {TR_KEY("Lost Connection To Instrument, cannot calibrate"), TR_KEY("Simulated signal, cannot calibrate")},
        {TR_KEY("Lost Connection To Instrument, cannot null"), TR_KEY("Simulated signal, cannot null")},
        {TR_KEY("Lost Connection To Instrument, cannot save"), TR_KEY("Simulated signal, cannot save")},
    };
    // The rows stand in the order of StandInUse, which is the index: Null is 1 and picks the
    // second row. A new use needs its row at the same place.
    const Reasons& reason = reasons[static_cast<int>(use)];
    emit mainPageShowFault(Aapp::Translate(instrumentMissing() ? reason.linkLost : reason.linkBack));
    return true;
}

void AppState::setIsAcquiring(bool value)
{
    if (std::exchange(acquiring, value) == value)
        return;
    // A wizard starts and stops runs as part of its steps. The reset below would set its function
    // to Idle and its step to 0, so only the change is announced.
    if (LiveWizarding())
        return emit changed();

    resetLocks();
    resetFunctions(true);
    // These two panels give way to Calibration when a run starts and also when it stops.
    if (panel == PanelFunction::Technique || panel == PanelFunction::ProbeInfo)
        setActivePanel(PanelFunction::Calibration);
    else
        updateAppState();
}

void AppState::resetFunctions(bool from_acq)
{
    // A panel change has the test mode ended first, so that the check below sees the outcome and
    // the tools function can go to Idle. A change of acquisition leaves a test and its tools
    // function alone.
    if (!from_acq)
        exitTestModes();
    if (!inTestMode())
        setToolsState(ToolsFunction::Idle);
    setTechniqueState(panel == PanelFunction::Technique ? TechFunction::TechView : TechFunction::Idle);
    setCalibrationState(CalibrationFunction::Idle);
    setFilterState(FilterFunction::Idle);
    // These two are assigned without a key update. The callers here, openPanel and setIsAcquiring,
    // lay the keys out afterwards.
    watchingVideo = false;
    acqFunction = AcqFunction::Normal;
    setWizardStep(0);
}

void AppState::toggleProbeInfoEdit()
{
    ProbeInfo().setEditing(!ProbeInfo().Editing());
    if (acquiring || panel != PanelFunction::ProbeInfo)
        return;
    updateAppState();
    around.controller.ForceMainPageUpdateDisplayMode();
}

// The tools

void AppState::toggleTool(ToolsFunction tool)
{
    resetLocks();
    // Pressing the key of the tool in use closes it; any other tool replaces it directly.
    setToolsState(toolsFunction == tool ? ToolsFunction::Idle : tool);
}

void AppState::toggleToolsEditAction()
{
    if (panel == PanelFunction::Technique)
        setActivePanel(PanelFunction::Tools);
    // With another tool open the press only releases the locks, and a further tool is not opened
    // over it.
    if (toolsFunction != ToolsFunction::Idle && toolsFunction != ToolsFunction::ToolsEdit)
        return resetLocks();
    toggleTool(ToolsFunction::ToolsEdit);
    if (toolsFunction == ToolsFunction::ToolsEdit)
        System().UpdateNetworkAndIP(true);
}

void AppState::toggleMeasurementsAction()
{
    // On a single trace the measurement window is the cursor's window, and the cursor follows it back.
    ECData& data = Data();
    // Has to run before toggleTool, while the tools function still tells closing from opening.
    // Closing hands back the end offset only; opening copies both the offset and the number of
    // scans.
    if (!mapsSurface() && toolsFunction == ToolsFunction::Measurements) {
        data.cursor().SetAxialCursorEndOffset(data.measurer().AxialMeasEndOffset());
    } else if (!mapsSurface()) {
        data.measurer().setAxialMeasEndOffset(data.cursor().GetAxialCursorEndOffset());
        data.measurer().setAxialMeasScans(data.cursor().LissScans());
    }
    toggleTool(ToolsFunction::Measurements);
}

void AppState::toggleUnderlayAction()
{
    // Any underlay other than Off is switched off, so CalPoints is the one kind that this key can
    // turn on.
    Options().setUnderlayType(Options().UnderlayType() == UnderlayType::Off ? UnderlayType::CalPoints
                                                                            : UnderlayType::Off);
    updateAppState();
}

int AppState::DesiredNoiseTestSampleRate() const
{
    return NoiseTestMode() ? modes.techniqueSetAside().SampleRate() : 0;
}

QString AppState::isoTestName(IsoFunction test)
{
    // Indexed by the value of IsoFunction, so the order must follow that enumeration. A value of
    // 11 or more gives "Unknown", and so does a negative one, which becomes a huge index in the
    // cast.
    constexpr std::array<const char*, 11> names{
        TR_KEY("Unknown"),
        TR_KEY("Excitation Frequency"),
        TR_KEY("Harmonic Distortion"),
        TR_KEY("Output Voltage"),
        TR_KEY("Input Voltage"),
        TR_KEY("Frequency Response"),
        TR_KEY("Phase Linearity"),
        TR_KEY("Gain Accuracy"),
        TR_KEY("Instrument Noise"),
        TR_KEY("Common Mode Rejection"),
        TR_KEY("Crosstalk"),
    };
    const auto index = static_cast<std::size_t>(test);
    return Aapp::Translate(names[index < names.size() ? index : 0]);
}

// Calibration

void AppState::beginCalibration(CalibrationFunction function)
{
    resetLocks();
    // Assigned directly, so that the update in setCalibrationState sees the new function at step 0
    // and never at a step left over from another wizard.
    wizardStep = 0;
    setCalibrationState(function);
}

void AppState::adjustScaleAction()
{
    // Each entry into scaling begins with both axes tied, whatever was chosen the last time.
    uniformScaling = true;
    beginCalibration(CalibrationFunction::Scaling);
}

void AppState::adjustCurvesAction()
{
    beginCalibration(Technique().IsConductivity() ? CalibrationFunction::ConfiguringConductivity
                                                  : CalibrationFunction::ConfiguringLiftoff);
}

void AppState::toggleUniformScalingOverride()
{
    updateKeysFor(uniformScaling, !uniformScaling);
    if (!acquiring)
        around.controller.Refresh();
}

void AppState::doneCalibrationAction()
{
    resetLocks();
    around.controller.CancelLiveCalibration();
    setCalibrationState(CalibrationFunction::Idle);
    // Revalidated before the refresh, so that the redraw works from the renewed data.
    Data().RevalidatePreparedData();
    around.controller.Refresh();
}

void AppState::toggleLiveCalibration()
{
    around.controller.Beep();
    // Assigned past the setter, so no calibrationFunctionChanged goes out. The keys are still laid
    // out once at the end, because the mode set there always differs from the present one.
    calibrationFunction = CalibrationFunction::Idle;
    around.controller.CancelLiveCalibration();
    const bool leaving = acqFunction == AcqFunction::Calibration;
    if (leaving)
        Data().RevalidatePreparedData();
    setAcqCmdMode(leaving ? AcqFunction::Normal : AcqFunction::Calibration);
}

QString AppState::liveCalibrationDoneText() const
{
    const auto wait = around.controller.AwaitingLiveCalibration();
    if (!wait)
        return Aapp::Translate("Done");
    // A pending calibration that is 1500 ms away reads "Cancel (1.50 sec)" in English.
    return Utilities::format(Aapp::Culture(), "{0} ({1:0.00} {2})", Aapp::Translate("Cancel"),
                             std::chrono::duration<double>(*wait).count(), Aapp::Translate("sec"));
}

void AppState::updateLiveCalDoneButtonText()
{
    // Rewrites one key's text and avoids updateAppState, which would cancel a key being held each
    // time the countdown moves. An open setter keeps its own text.
    if (acquiring && acqFunction == AcqFunction::Calibration && calibrationFunction != CalibrationFunction::Idle &&
        !showingSetter)
        softKeys.setText(ButtonType::Btn3, liveCalibrationDoneText());
}

QString AppState::ScalingModeString() const
{
    return Technique().LockAspectRatio() || uniformScaling ? Aapp::Translate("Uniform")
                                                           : Aapp::Translate("Independent");
}

void AppState::requestResetChannelToDefaults()
{
    // Text and action travel together because the list varies in length: answer 3 stores the setup
    // when the technique has no default, but loads the default when it has one, and storing is
    // then answer 4.
    struct Choice {
        const char* text;
        std::function<void()> action;
    };
    std::vector<Choice> choices{
        {TR_KEY("Cancel"), [] {}},
        {TR_KEY("Adjust Depth Curves"), [this] { setCalibrationState(CalibrationFunction::ConfiguringDepthCurves); }},
        {TR_KEY("Reset Channel to Nominal Values"), [this] { around.controller.ResetChannelToDefaults(HeadChan()); }},
    };
    if (!Technique().DefaultSetup().isEmpty())
        choices.push_back(
            {TR_KEY("Load Default Setup from Technique"), [this] { around.controller.LoadSetupFromTechnique(); }});
    choices.push_back({TR_KEY("STORE Current Setup to Technique as Default"), [this] {
                           // The data set writes the setup into its own technique; the copy
                           // carries it over to the state's technique.
                           Data().saveSetupToTechnique();
                           Technique().setDefaultSetup(Data().Technique().DefaultSetup());
                       }});

    QStringList answers;
    for (const Choice& choice : choices)
        answers << Aapp::Translate(choice.text);
    // The handler owns a copy of the choices, since the local list is gone by the time the answer
    // comes. An answer outside the list carries out nothing but still restores the keys.
    ask(Aapp::Translate("Manage Calibration"), answers, [this, choices](int answer) {
        if (answer >= 0 && answer < std::ssize(choices))
            choices[answer].action();
        updateAppState();
    });
}

// The shell

void AppState::setPopupHandler(Utilities::PopupHandler handler)
{
    around.files.OperatorPrompt().setPopupHandler(std::move(handler));
}

QCoro::Task<int> AppState::PopupHandler(PopupSettings popup) const
{
    return around.files.OperatorPrompt().ask(std::move(popup));
}

void AppState::ask(const QString& question, const QStringList& answers, std::function<void(int)> onAnswer)
{
    // Stored before the signal, as a listener may answer from within it. There is room for one
    // handler only: a new question replaces the one still waiting, whose action is then dropped.
    awaitedAnswer = std::move(onAnswer);
    emit mainPageAskQuestion(question, answers);
}

void AppState::questionDone(int answer)
{
    // Emptied before the call, so that a handler may ask a further question without having it
    // wiped out, and a second answer to the same question does nothing.
    if (const auto onAnswer = std::exchange(awaitedAnswer, nullptr))
        onAnswer(answer);
}

bool AppState::OkToAcquire()
{
    bool cancel = false;
    // The listeners write to this local variable, so they must be connected directly and finish
    // before the emit returns. With no listener the answer is yes.
    emit checkStartAcquire(cancel);
    return !cancel;
}

bool AppState::AreFaultsReady() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&AppState::mainPageShowFault));
}

void AppState::updateCurrentRPM(int rpm)
{
    // With any other probe the speed is shown as absent and not as a number.
    show(currentRpm, Technique().Probe() == ProbeType::RotatingScanner ? std::optional(rpm) : std::nullopt);
}

void AppState::SimulateArrayOneWireEvent(bool flex_present, const QString& flex_id, const QString& flex_sn,
                                         const QString& flex_name)
{
    monitor.arrayChanged({.FlexArrayPresent = flex_present,
                          .FlexArrayPartNumber = flex_id,
                          .FlexArrayName = flex_name,
                          .FlexArraySerialNumber = flex_sn});
}

// What is being adjusted and displayed

bool AppState::adjusting(CalibrationFunction function) const
{
    // During a run a function counts as being adjusted only in live calibration; while stopped the
    // function alone decides.
    return calibrationFunction == function && (!acquiring || acqFunction == AcqFunction::Calibration);
}

bool AppState::AdjustingCscanPosition() const
{
    // On other displays the arrows move the C-scan only at the second lock stage of Btn3; at the
    // first they move the origin.
    return adjustingPosition && (DisplayType() == DisplayKind::Cscan || secondlocked(softKeys.state(ButtonType::Btn3)));
}

bool AppState::AdjustingAlarms() const
{
    return !acquiring && panel == PanelFunction::Alarms && !Technique().IsConductivity();
}

bool AppState::ConfiguringTrigOffset() const
{
    // Recognised by the text that the layout gave the key, in the present language. If the
    // layout's wording changes, this must change with it.
    return softKeys.text(ButtonType::Btn3) == Aapp::Translate("Adjust Zero");
}

bool AppState::IsEditingTechnique() const
{
    return Technique().Editing();
}

int AppState::HeadChan() const
{
    return Options().validatedHeadChan(Data().facts());
}

TarvoTechChannel* AppState::DetailsChannel() const
{
    return Technique().GetChan(HeadChan());
}

AcqDisplayMode AppState::acquireDisplayMode() const
{
    return Options().validateAcquireDisplayMode(Technique());
}

ReviewDisplayMode AppState::reviewDisplayMode() const
{
    return Options().validateReviewDisplayMode(Technique());
}

DisplayKind AppState::DisplayType() const
{
    return acquiring ? DisplayKinds::of(acquireDisplayMode()) : DisplayKinds::of(reviewDisplayMode());
}

bool AppState::isSweepDisplay() const
{
    // The horizontal waterfall with curve and Lissajous counts as a sweep only for a rotating
    // scanner that is stopped.
    const DisplayKind kind = DisplayType();
    return kind == DisplayKind::Sweep || kind == DisplayKind::NoLissSweep ||
           (!acquiring && Technique().Probe() == ProbeType::RotatingScanner &&
            reviewDisplayMode() == ReviewDisplayMode::HORZ_WATERFALL_CURVE_LISS);
}

bool AppState::is2dDisplay(bool waterfall_liss_counts) const
{
    // Goes by the review mode even during a run, unlike DisplayType.
    return DisplayKinds::is2d(reviewDisplayMode(), waterfall_liss_counts);
}

bool AppState::isCscanAcqDisplay() const
{
    return DisplayKinds::of(acquireDisplayMode()) == DisplayKind::Cscan;
}

bool AppState::mapsSurface() const
{
    return Technique().Probe() == ProbeType::SurfaceArray || Technique().Probe() == ProbeType::RotatingScanner;
}

QString AppState::liftoff_string(double mils) const
{
    return ThicknessUnit(Options().LiftoffUnit()).SystemValToDisplayString(mils);
}

QString AppState::depth_string(double depth) const
{
    // Percent is no thickness, so it is formatted here without conversion: 45.4 becomes "45 %".
    if (Options().DepthUnit() == DepthUnit::PCT)
        return Utilities::format(Aapp::Culture(), "{0:0} %", depth);
    return ThicknessUnit(Options().DepthUnit()).SystemValToDisplayString(depth);
}

QString AppState::SecondsToString(int seconds)
{
    // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds. Hours do not wrap at a day, so
    // 360000 seconds read "100:00:00".
    return Utilities::format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}
