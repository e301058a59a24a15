/*
 * Answers key actions, panel and tool changes and changed display options by updating the mode or
 * data first and redrawing afterwards. Where a panel or tool calls for its own layout, a mode is
 * forced on the options, and relayout() follows so that it works from the new mode. The flag
 * position_next_meas links acquisition to measuring: a change of acquisition sets it, and the next
 * start of a measurement uses it up.
 */
#include "CoreTarvik/Control/Actions/ViewActions.h"

#include "CoreTarvik/Control/ECController.h"

ViewActions::ViewActions(ECController& controller) : ControllerDuty(controller)
{
    on(&AppState::incChannelAction, [this] { stepChannel(1, false); });
    on(&AppState::decChannelAction, [this] { stepChannel(-1, false); });
    on(&AppState::incDisplayModeAction, [this] { stepDisplayMode(1); });
    on(&AppState::decDisplayModeAction, [this] { stepDisplayMode(-1); });
    on(&AppState::clearOrSaveUnderlayDataAction, [this] { clearOrSaveUnderlayData(); });
    on(&AppState::toggleUnderlayDataAction, [this] { toggleUnderlayData(); });

    connect(&state, &AppState::handlePanelChanged, this, &ViewActions::panelChanged);
    connect(&state, &AppState::toolsFunctionChanged, this, &ViewActions::toolsFunctionChanged);
    // Set on starting and on stopping alike. Until the first such signal the flag is false, and
    // opening the measurements leaves the box where it is.
    connect(&controller, &ECController::isAcquiringChanged, this, [this] { position_next_meas = true; });

    connect(&options, &DisplayOptions::unitsChanged, this, &ViewActions::reactToUnitChange);
    connect(&options, &DisplayOptions::languageChanged, this, &ViewActions::reactToLanguageChange);
    connect(&options, &DisplayOptions::dataViewChanged, this, &ViewActions::reactToDataViewChange);
    connect(&options, &DisplayOptions::paletteChanged, this, &ViewActions::reactToPaletteChange);
}

void ViewActions::stepChannel(int step, bool skipUnconfigurable)
{
    const bool accumulating = controller.IsContinuousLiss();
    // With fewer than two raw and mix channels the step is dropped before anything is closed or
    // redrawn.
    if (accumulating && technique.NumRawAndMixChans() < 2)
        return;
    if (!accumulating)
        emit controller.mainPageCloseStandaloneSetter();

    options.incDecHeadChan(data.facts(), step);
    if (skipUnconfigurable || state.CalibrationState() == CalibrationFunction::ConfiguringDepthCurves ||
        state.CalibratingDepthCurves())
        leaveUnconfigurableChannel(step);

    // A weld array's cross coils have displays of their own, and so has the measurement of a multi-drive merge.
    const bool multiDriveMerge =
        data.NumMergeChans() > 0 && data.Technique().Mode() == DriveMode::ReflectionPlusAbsolute;
    if (DisplayOptions::DetermineAppMode(technique) == AppMode::BUTT_ARRAY ||
        (multiDriveMerge && state.PerformingMeasurements()))
        emit controller.mainPageUpdateDisplayMode();
    emit controller.mainPageConfigureDisplayChannels();

    // While acquiring, the state update is skipped, except for a multi-drive merge shown on the
    // calibration panel.
    if (!state.IsAcquiring() || (multiDriveMerge && state.ActivePanel() == PanelFunction::Calibration))
        state.updateAppState();
    if (accumulating)
        emit controller.mainPageRedraw(0);
    else
        controller.Refresh();
}

void ViewActions::stepDisplayMode(int step)
{
    if (state.ShowingStandaloneSetter())
        return;
    if (state.IsAcquiring()) {
        step > 0 ? options.incrementAcquireDisplayMode(technique) : options.decrementAcquireDisplayMode(technique);
    } else {
        // The channel is forced before the mode is stepped, so that the step already starts from
        // the array channel on a butt weld.
        options.forceArrayChanIfButtWeld(technique);
        step > 0 ? options.incrementReviewDisplayMode(technique) : options.decrementReviewDisplayMode(technique);
        state.updateAppState();
    }
    relayout();
    if (controller.IsContinuousLiss())
        emit controller.mainPageRedraw(0);
    controller.Refresh();
}

void ViewActions::panelChanged()
{
    if (state.IsAcquiring())
        return;
    // Whatever an earlier panel forced is dropped first. A panel without a mode of its own
    // therefore gets the unforced one, and going from Alarms to ProbeInfo does not stack two
    // forced modes.
    options.unforceReviewDispMode(technique);
    if (state.ActivePanel() == PanelFunction::Alarms)
        options.forceLissReviewDispMode(technique, true);
    else if (state.ActivePanel() == PanelFunction::ProbeInfo)
        options.forceWaterfallProbeInfoDispMode(technique);

    emit controller.mainPageCloseStandaloneSetter();
    relayout();
    controller.Refresh();
}

void ViewActions::toolsFunctionChanged(ToolsFunction previous)
{
    // A range setter must not outlive the test that it belongs to.
    if (previous != ToolsFunction::Idle)
        emit controller.mainPageCloseStandaloneSetter();
    // The old test is left before the switch enters a new one. The argument holds the previous
    // function; the new one is read from the state.
    state.exitTestModes();
    if (previous == ToolsFunction::Measurements)
        options.unforceReviewDispMode(technique);

    switch (state.ToolsState()) {
    case ToolsFunction::SweptFrequency: state.EnterSweptFreqMode(); break;
    case ToolsFunction::NoiseTesting: state.EnterNoiseTestMode(); break;
    case ToolsFunction::IsoTesting: state.EnterIsoTestMode(); break;
    case ToolsFunction::Measurements: beginMeasuring(); break;
    default: break;
    }
    relayout();
    controller.Refresh();
}

void ViewActions::beginMeasuring()
{
    // The exchange clears the flag, so the box is put at the cursor once per change of
    // acquisition. Closing and reopening the measurements after that keeps the place the operator
    // gave it.
    if (std::exchange(position_next_meas, false)) {
        data.measurer().setTransMeasPctOffset(data.cursor().TransCursorPctOffset());
        data.measurer().setAxialMeasEndOffset(data.cursor().AxialCursorEndScanOffset());
    }
    options.forceCscanLissReviewDispMode(technique);
    state.updateAppState();
}

void ViewActions::clearOrSaveUnderlayData()
{
    if (!data.underlayData(headChan()).empty())
        files.RemoveUnderlayData(data);
    else if (state.refusedOnStandIn(AppState::StandInUse::Save))
        return;
    else if (files.SaveUnderlayData(data, false))
        files.LoadUnderlayData(data);
    state.updateAppState();
    controller.Refresh();
}

void ViewActions::toggleUnderlayData()
{
    data.setUnderlayDataEnabled(!data.UnderlayDataEnabled());
    state.updateAppState();
    setupChanged();
}

void ViewActions::reactToUnitChange()
{
    // A change of units sends the technique and probe the same notification as a change of
    // language. Rotation and depth curves are then updated before the refresh draws them.
    technique.NotifyForLanguageChange();
    probe.NotifyForLanguageChange();
    data.geometry().forceUpdateRotation();
    data.depthCurves().updateDepthCurves();
    controller.Refresh();
}

void ViewActions::reactToLanguageChange()
{
    state.System().NotifyForLanguageChange();
    technique.NotifyForLanguageChange();
    probe.NotifyForLanguageChange();
    data.clearMeasurement();
    state.updateAppState();
    controller.Refresh();
}

void ViewActions::reactToDataViewChange()
{
    data.clearMeasurement();
    // The refresh is left out in a single case: acquiring with a surface array that samples by
    // encoder. If any of the three conditions fails, the display is refreshed at once. The
    // measurement is cleared either way.
    if (!state.IsAcquiring() || technique.Probe() != ProbeType::SurfaceArray || !technique.EncoderSampling())
        controller.Refresh();
}

void ViewActions::reactToPaletteChange()
{
    // The palettes are set up before the refresh, which then draws with the new ones.
    emit controller.mainPageInitializeColorPalettes();
    controller.Refresh(true);
}
