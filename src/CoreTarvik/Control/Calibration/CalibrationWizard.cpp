/*
 * Steps the operator through the encoder, conductivity, liftoff and depth-curve calibrations,
 * using the calibration state and wizard step held in AppState. Entering a function takes a
 * snapshot where one is needed; each forward step then records a reading or point, and the last
 * move of a curve wizard fits the curves. Finishing drops the snapshots, while cancelling puts
 * them back, so they must be taken before the first step and dropped before the state returns to
 * Idle. Changes of function come back through changedCalibrationFunction(), which also picks the
 * display mode.
 */
#include "CoreTarvik/Control/Calibration/CalibrationWizard.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Data/Files/DataSetup.h"

#include <QScopedValueRollback>

using enum CalibrationFunction;

CalibrationWizard::CalibrationWizard(ECController& controller) : ControllerDuty(controller)
{
    connect(&state, &AppState::calibrationFunctionChanged, this, &CalibrationWizard::changedCalibrationFunction);
    connect(&state, &AppState::toggleDepthCurveStateTypeAction, &controller,
            &ECController::mainPageShowDepthCurveStateTypeSetter);
    on(&AppState::incWizardStepAction, [this] { incWizardStep(); });
    on(&AppState::decWizardStepAction, [this] { decWizardStep(); });
    on(&AppState::cancelWizardAction, [this] { cancelWizard(); });
    on(&AppState::finishWizardAction, [this] { finishWizard(); });
    on(&AppState::editRefsAction, [this] { showReferences(); });
    on(&AppState::setUnsetDepthCalPointAction, [this] { setUnsetDepthCurveCalPoint(); });
}

bool CalibrationWizard::configuringCurves() const
{
    return state.CalibratingConductivity() || state.CalibratingNonConductivityLiftoff();
}

int CalibrationWizard::nullStep() const
{
    return state.CalibratingConductivity() ? WizardScript::conductivityNullStep : WizardScript::liftoffNullStep;
}

void CalibrationWizard::beginCurves()
{
    // A wizard already under way is left alone, so asking again neither halts it nor loses its
    // points.
    if (configuringCurves())
        return;
    controller.HaltAcquisition();
    state.setActivePanel(PanelFunction::Calibration);
    state.adjustCurvesAction();
}

void CalibrationWizard::abandon(const char* why)
{
    if (!state.LiveWizarding())
        return;
    // The wizard is ended before the message is shown, so the set-up is already restored when the
    // operator reads it.
    cancelWizard();
    showFault(Aapp::Translate(why));
}

void CalibrationWizard::acquisitionStopped()
{
    // stopLiveView() raises stoppingItself around its own halt. Without that check, stepping back
    // or finishing would be taken for an interruption and cancel the wizard.
    if (!stoppingItself)
        abandon(TR_KEY("Acquisition stopped, exiting calibration"));
}

void CalibrationWizard::dataSetReplaced()
{
    // What it would give back belongs to the data set that has gone.
    curvesBefore.reset();
    encoderBefore.reset();
    // Both snapshots are empty by now, so the cancel inside this call has nothing to write into
    // the new data set.
    abandon(TR_KEY("Technique changed, exiting calibration"));
}

void CalibrationWizard::changedCalibrationFunction()
{
    // Leaving the depth-curve calibration with a value still being typed forgets the point and
    // closes the input. The exchange is reached only after the state test, so the point survives
    // while that calibration goes on.
    if (state.CalibrationState() != CalibratingDepthCurves && std::exchange(awaitedPoint, std::nullopt))
        emit controller.mainPageCloseCalibrationInput();
    forceDisplayMode();
    switch (state.CalibrationState()) {
    case ConfiguringConductivity:
    case ConfiguringLiftoff:
        // Taken on entry, before any step can change a point or a list. The live technique and the
        // data set's are separate objects, so the lists of each are kept.
        curvesBefore = {DataSetup::saveSetup(data), References::of(technique), References::of(data.Technique())};
        showReferences();
        break;
    case ConfiguringEncoder:
        // Starting gives the data set the attached probe's record, which is what the wizard measures into.
        controller.StartAcquisition();
        // Starting can fail or end the wizard, so the state is asked again. The record is read
        // after the start because the start replaces it.
        if (state.CalibratingEncoder())
            encoderBefore = encoderTest();
        break;
    case ConfiguringDepthCurves:
    case CalibratingDepthCurves:
        leaveUnconfigurableChannel(1);
        emit controller.mainPageConfigureDisplayChannels();
        break;
    default: break;
    }
    controller.Refresh();
}

void CalibrationWizard::forceDisplayMode()
{
    const CalibrationFunction function = state.CalibrationState();
    const PanelFunction panel = state.ActivePanel();
    if (state.IsAcquiring()) {
        if (technique.IsConductivity() || technique.IsSweptFrequency())
            return;
        // The key that chose the function is about to become Clear, which its release must not set off.
        if (function != Idle)
            state.ButtonRelease(ButtonType::Btn2);
        // Scaling and ConfiguringEncoder match neither branch: they keep the mode on show and go
        // straight to the layout.
        if (function == Idle)
            options.unforceAcquireDispMode(technique);
        else if (function != Scaling && function != ConfiguringEncoder)
            options.forceLissAcquireDispMode(technique);
    } else if (panel != PanelFunction::Calibration && panel != PanelFunction::ProbeInfo) {
        return;
    } else if (function == ConfiguringDepthCurves) {
        options.forceCurveOnlyDispMode(technique);
    } else if (function == CalibratingDepthCurves) {
        options.forceCurveLissDispMode(technique);
    } else if (function == Idle) {
        options.unforceReviewDispMode(technique);
    }
    relayout();
}

/// The list of coupons, shims or reference defects that belongs to the present step, if there is one.
void CalibrationWizard::showReferences()
{
    // The conductivity wizard lists its coupons at step 0, and both curve wizards list their shims
    // at the step just before the null, the last one before the live view starts.
    const int step = state.WizardStep();
    if (state.CalibrationState() == ConfiguringDepthCurves || (state.CalibratingConductivity() && step == 0))
        emit controller.mainPageShowCondOrDefectRefsStandaloneSetter();
    else if (configuringCurves() && step == nullStep() - 1)
        emit controller.mainPageShowLiftoffStandaloneSetter();
}

void CalibrationWizard::incWizardStep()
{
    emit controller.mainPageCloseStandaloneSetter();
    const int step = state.WizardStep();
    // The encoder wizard is handled before the check for the last step, because its own last step
    // must still be able to finish.
    if (state.CalibratingEncoder())
        return advanceEncoder();
    if (step >= state.NumWizardSteps() - 1)
        return;
    if (configuringCurves())
        advanceCurves();
    else
        state.setWizardStep(step + 1);
    controller.Refresh();
}

void CalibrationWizard::advanceEncoder()
{
    // Step 0 stores the start reading, step 1 stores the end reading and asks for the distance
    // travelled, and the press at step 2 finishes.
    const int step = state.WizardStep();
    if (step > 1)
        return finishWizard();

    EncoderServices& encoder = data.encoder();
    (step == 0 ? encoder.StartEncoderTestValue : encoder.EndEncoderTestValue) = encoder.GetCursorEncoderValue();
    state.setWizardStep(step + 1);
    if (step == 1)
        emit controller.mainPageShowEncoderDistanceSetter();
}

void CalibrationWizard::advanceCurves()
{
    // With a null step of 2 and 7 steps in all, the press at 1 starts the live view, the press at
    // 2 asks for a null and stays there until nullCompleted() moves on, and the presses at 3, 4
    // and 5 each take a point. Going from 5 to 6 reaches the last step and fits the curves.
    const int step = state.WizardStep();
    if (step == nullStep() - 1 && !startLiveView())
        return;
    if (step == nullStep())
        return controller.nullRequested();
    if (step > nullStep())
        collectPoint();

    state.setWizardStep(step + 1);
    showReferences();
    if (state.WizardStep() == state.NumWizardSteps() - 1)
        fitCurves();
}

bool CalibrationWizard::startLiveView()
{
    // Leaving review replaces the data set, which ends the wizard.
    controller.exitReviewMode();
    // Checked here and again after the start, since either call can end the wizard; the caller
    // must then not move the step.
    if (!configuringCurves())
        return false;
    if (!state.IsAcquiring()) {
        options.forceLissOnlyAcquireDispMode(technique);
        controller.StartAcquisition();
    }
    // Every later step reads the probe: the wizard ends when acquisition does.
    return configuringCurves() && state.IsAcquiring();
}

void CalibrationWizard::nullCompleted()
{
    // A null asked for outside the waiting step changes nothing here. At that step the air point
    // is collected before the wizard moves on.
    if (!configuringCurves() || state.WizardStep() != nullStep())
        return;
    data.conductivity().collectCondAirPt();
    state.setWizardStep(nullStep() + 1);
}

bool CalibrationWizard::allowsNull() const
{
    // The null step itself is included, so a null that did not succeed can be asked for again.
    return !configuringCurves() || state.WizardStep() <= nullStep();
}

void CalibrationWizard::collectPoint()
{
    // The point belongs to the step being left, so this runs before the step is raised. In the
    // liftoff wizard, with a null step of 2 and 7 steps, steps 3 and 4 give calibration points 0
    // and 1, and step 5, the last but one, gives the air point.
    const int step = state.WizardStep();
    if (state.CalibratingConductivity()) {
        const auto [level, coupon] = WizardScript::placementAt(step, state);
        data.conductivity().collectCondCalPt(level, coupon);
    } else if (step == state.NumWizardSteps() - 2) {
        data.conductivity().collectNCLiftoffAirPt();
    } else {
        data.conductivity().collectNCLiftoffCalPt(step - nullStep() - 1);
    }
}

void CalibrationWizard::fitCurves()
{
    // The curves come first; the conductivity wizard then sets rotation and scale on channel 0,
    // whichever channel is at the head.
    data.calibrateCurves();
    if (state.CalibratingConductivity()) {
        data.calibrateRotation(0);
        data.calibrateScale(0);
    }
    setupChanged();
    state.updateAppState();
}

void CalibrationWizard::decWizardStep()
{
    emit controller.mainPageCloseStandaloneSetter();
    const int step = state.WizardStep();
    if (step == 0) {
        // Stepping back from the first step leaves a wizard that acquires. The others simply stay
        // at step 0.
        if (state.LiveWizarding())
            cancelWizard();
        return;
    }
    // Going back past the null ends the live view, and the step forward from there starts it
    // again.
    if (configuringCurves() && step == nullStep())
        stopLiveView();
    state.setWizardStep(step - 1);
    showReferences();
    controller.Refresh();
}

void CalibrationWizard::stopLiveView()
{
    // The rollback returns the flag to its earlier value on leaving the function, so later stops
    // from elsewhere count as interruptions again.
    const QScopedValueRollback own(stoppingItself, true);
    controller.HaltAcquisition();
    options.unforceAcquireDispMode(technique);
}

void CalibrationWizard::cancelWizard()
{
    emit controller.mainPageCloseStandaloneSetter();
    stopLiveView();
    // Read before the state becomes Idle, because the restore and the return to the probe panel
    // below still depend on it.
    const bool encoder = state.CalibratingEncoder();
    // The points, and the nulls, rotation and scale that each point and the fit set, all go back, and so do the coupons
    // and shims that the operator listed for it.
    if (const auto before = std::exchange(curvesBefore, std::nullopt); before && configuringCurves()) {
        // The lists first: the points are checked against them as they are read.
        before->live.giveBackTo(technique);
        before->shown.giveBackTo(data.Technique());
        DataSetup::loadSetup(data, before->setup);
    }
    // The exchange empties the snapshot even when it is not applied, so that a later cancel cannot
    // bring back an outdated one. The state must still name the wizard here, hence Idle is set
    // afterwards.
    if (const auto before = std::exchange(encoderBefore, std::nullopt); before && encoder)
        restoreEncoderTest(*before);
    state.setCalibrationState(Idle);
    if (encoder)
        returnToProbePanel();
    setupChanged();
}

void CalibrationWizard::finishWizard()
{
    emit controller.mainPageCloseStandaloneSetter();
    // Kept in a local because the state is Idle by the time the branches below ask which wizard
    // ended.
    const CalibrationFunction finished = state.CalibrationState();
    if (finished == CalibratingDepthCurves) {
        state.resetLocks();
        // Finishing the points goes back to choosing references and curves, not to Idle. This
        // return also skips the halt and the snapshots.
        return state.setCalibrationState(ConfiguringDepthCurves);
    }

    // The wizard measured into the data set's copy of the probe record. The result is copied to
    // the attached probe here, provided both have an axial encoder.
    WheelEncoderInfo* const attached = probe.EncoderAssembly().AxialEncoder();
    const WheelEncoderInfo* const measured = data.ProbeInfo().EncoderAssembly().AxialEncoder();
    if (finished == ConfiguringEncoder && attached && measured) {
        attached->setCountsPerCmOverride(measured->CountsPerCmOverride());
        // Accepted now, and so kept now: a restart before the next scan finds it.
        controller.RememberCustomEncoder();
    }

    // Dropped before the state changes: the new calibration is now the one that stands.
    curvesBefore.reset();
    encoderBefore.reset();
    state.setCalibrationState(Idle);
    if (finished == ConfiguringConductivity && state.IsAcquiring()) {
        // The inspection goes straight on with the new curves.
        options.unforceAcquireDispMode(technique);
        // Sent although acquisition goes on. ViewActions, for one, answers it by placing the
        // measurement box anew at the next measurement.
        emit controller.isAcquiringChanged();
        relayout();
    } else {
        stopLiveView();
    }
    if (finished == ConfiguringEncoder)
        returnToProbePanel();
    setupChanged();
}

void CalibrationWizard::returnToProbePanel()
{
    // The panel is set before its waterfall mode is forced, and the layout comes last so that it
    // sees both and the cleared data.
    state.setActivePanel(PanelFunction::ProbeInfo);
    options.forceWaterfallProbeInfoDispMode(technique);
    data.clearData();
    relayout();
}

CalibrationWizard::References CalibrationWizard::References::of(const TarvoTechnique& technique)
{
    // The lists and the stored set-up are held by value, so edits made during the wizard do not
    // reach the snapshot.
    return {technique.ConductivityRefs(), technique.LiftoffRefs(), technique.DefaultSetup()};
}

void CalibrationWizard::References::giveBackTo(TarvoTechnique& technique) const
{
    technique.setConductivityRefs(coupons);
    technique.setLiftoffRefs(shims);
    technique.setDefaultSetup(defaultSetup);
}

CalibrationWizard::EncoderTest CalibrationWizard::encoderTest() const
{
    const EncoderServices& encoder = data.encoder();
    const WheelEncoderInfo* const wheel = data.ProbeInfo().EncoderAssembly().AxialEncoder();
    // Without an axial encoder there is no override to keep, but the two readings are still
    // recorded.
    return {wheel ? wheel->CountsPerCmOverride() : std::nullopt, encoder.StartEncoderTestValue,
            encoder.EndEncoderTestValue};
}

void CalibrationWizard::restoreEncoderTest(const EncoderTest& test)
{
    EncoderServices& encoder = data.encoder();
    encoder.setEncoderResolution(test.countsPerCm);
    encoder.StartEncoderTestValue = test.start;
    encoder.EndEncoderTestValue = test.end;
}

void CalibrationWizard::setUnsetDepthCurveCalPoint()
{
    // The wizard step doubles as the index of the reference defect, so a step past the end has no
    // point to set or remove.
    if (state.WizardStep() >= state.NumWizardSteps())
        return;
    if (data.depthCurves().HasDepthCurveCalPt(headChan(), state.WizardStep())) {
        data.depthCurves().RemoveDepthCurveCalPt(headChan(), state.WizardStep());
        return depthCurveChanged();
    }
    if (state.refusedOnStandIn(AppState::StandInUse::Calibrate))
        return;
    // Channel and reference are noted now, because the operator may move to another of either
    // while typing.
    awaitedPoint = {headChan(), state.WizardStep()};
    emit controller.mainPageRequestCalibrationInput();
}

void CalibrationWizard::valueEntered(std::optional<float> value)
{
    // The request is used up before the value is looked at, so an empty answer cancels it and a
    // second value finds nothing to set.
    const std::optional<AwaitedPoint> point = std::exchange(awaitedPoint, std::nullopt);
    if (!point || !value)
        return;
    // The typed number replaces one half of the point and the live signal supplies the other.
    // Typing 40 on an Angle curve stores angle 40 with the present lissvolts; on other curves it
    // stores 40 as the volts with the present lissangle.
    const bool byAngle = data.depthCurves().DepthCurveState(point->chan) == DepthCurveSettings::CurveState::Angle;
    data.depthCurves().SetDepthCurveCalPt(point->chan, point->reference, byAngle ? controller.lissvolts : *value,
                                          byAngle ? *value : controller.lissangle);
    depthCurveChanged();
}

void CalibrationWizard::clearDepthCurve()
{
    // Goes through the whole reference list for the head channel alone, and reports the change
    // once at the end.
    for (int point = 0; point < std::ssize(data.DefectRefs()); ++point)
        data.depthCurves().RemoveDepthCurveCalPt(headChan(), point);
    setupChanged();
}

void CalibrationWizard::referencesEdited()
{
    // When this returns false, the stored set-up is left as it is and no change is reported.
    // Otherwise the points are also taken out of the stored set-up, so loading it later does not
    // bring them back.
    if (!data.conductivity().keepOnlyForReferences(technique))
        return;
    technique.setDefaultSetup(DataSetup::withoutCalPts(technique.DefaultSetup()));
    setupChanged();
}

void CalibrationWizard::depthCurveChanged()
{
    setupChanged();
    state.updateAppState();
}
