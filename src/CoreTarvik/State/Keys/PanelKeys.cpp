// The rows of the key table for the side panels: in force while stopped, and while a wizard acquires.

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/State/Keys/HelpTexts.h"
#include "CoreTarvik/State/Keys/KeyGlyphs.h"
#include "CoreTarvik/State/Keys/KeyTable.h"

namespace KeyTable {

namespace {

using namespace HelpTexts;
using Row = std::optional<KeyLayout>;

// Builds the row of one panel from values read at construction: locks, channel, wizard step and
// display mode. The row methods combine these with further questions to the state, so an instance
// kept for later would mix old locks with new answers. onPanel therefore makes one for each lookup
// and asks it for a single row.
class PanelRows {
public:
    explicit PanelRows(const AppState& state) : state(state) {}

    Row technique() const
    {
        // While the settings are only read, Select serves the questions that saving asks.
        const Navigation inTechnique = locked3 ? Navigation{techEditing, &S::techViewSelectAction, listHelpText(true)}
                                               : Navigation{techReading, &S::techViewSelectAction};
        switch (state.TechniqueState()) {
        case TechFunction::Idle: return {{blank(), blank(), blank(plain), {panelsOnly}}};
        case TechFunction::AppList:
            return {{blank(),
                     blank(),
                     listKey(TR_KEY("Tools"), &S::toggleToolsEditAction, plain),
                     {appList, &S::appListSelectAction, listHelpText(false)}}};
        case TechFunction::TechList:
            return {{listKey(TR_KEY("Application"), &S::techListApplicationsAction),
                     key(TR_KEY("Copy"), &S::techListCopyAction),
                     key(TR_KEY("Delete"), &S::techListDeleteAction, plain),
                     {techList, &S::techListSelectAction, listHelpText(false)}}};
        // Leaves the switch for one of the two rows below: one for review, one for live settings.
        case TechFunction::TechView: break;
        }
        if (state.ReviewMode()) {
            return {{key(TR_KEY("Exit Review"), &S::exitReviewModeAction), blank(),
                     key(TR_KEY("Make Live"), &S::makeReviewLiveAction, plain), inTechnique}};
        }
        // Edit runs its own toggle and then the toggle of the third key's lock. That lock picks
        // the arrows on the next lookup, techEditing while it is on and techReading otherwise. The
        // look is plain for this reason: a look that cleared the lock bits would take the editing
        // arrows away.
        return {{listKey(TR_KEY("List"), &S::techViewListAction), key(TR_KEY("Save"), &S::techViewSaveAction),
                 key(TR_KEY("Edit"), &S::techViewToggleEditAction, plain, &S::toggleBtn3LockAction), inTechnique}};
    }

    Row probeInfo() const
    {
        // The encoder wizard takes over the whole row, and of this panel's rows it is the one that
        // yields to an open setter.
        if (state.CalibratingEncoder())
            return yieldingToSetter(encoderWizard());

        const bool editing = state.ProbeInfo().Editing();
        const Navigation masking{
            coilMask, &S::zoomAction,
            Aapp::Translate(
                "Drag mask edge or press {0} to adjust upper location.\nDrag mask edge or press {1} to adjust lower location.",
                KeyGlyphs::upDown, KeyGlyphs::leftRight)};
        // The lock of the third key is set from Editing() at each lookup, while on the technique
        // panel it is only toggled. Editing blanks the first two keys but keeps their flags, as
        // their look decides none. A lock may thus still be on, which is why editing is asked
        // before locked1 for the arrows.
        return {{onlyIf(!editing, key(TR_KEY("Adjust Coil Mask"), &S::toggleBtn1LockAction)),
                 onlyIf(!editing, cursorKey(true)),
                 key(TR_KEY("Edit"), &S::probeInfoToggleEditAction, editing ? lockedAlone : plainUnlocked,
                     &S::toggleBtn3LockAction),
                 editing   ? Navigation{probeEditing, &S::probeInfoSelectAction, listHelpText(true)}
                 : locked1 ? masking
                           : cursorOr(idle)}};
    }

    Row calibration() const
    {
        using enum CalibrationFunction;
        const SoftKeyEntry done = key(TR_KEY("Done"), &S::doneCalibrationAction, highlighted);
        // Settled before the switch: on such a channel each state but Idle offers just Done, with
        // Left and Right to change the panel.
        if (data.IsAbsRefMerge(head)) {
            if (state.CalibrationState() == Idle)
                return {{blank(), blank(), blank(plain), idle}};
            return {{blank(), blank(), done, {panelsOnly, &S::zoomAction}}};
        }

        switch (state.CalibrationState()) {
        case Idle:
            return {{key(TR_KEY("Adjust Rotation"), &S::adjustRotationAction),
                     key(TR_KEY("Adjust Scale"), &S::adjustScaleAction), calibrateKey(), idle}};
        // The cursor key also works while rotating and scaling. As long as it is locked, cursorOr
        // gives the arrows to the cursor or the data window; without the lock they act on the
        // signal again.
        case Rotating:
            return {
                {autoRotateKey(state), cursorKey(), done,
                 cursorOr({rotating, &S::zoomAction,
                           withArrows(TR_KEY(
                               "Manipulate X/Y display or press {0} {1} to rotate signal.\nClick Done to unlock."))})}};
        case Scaling:
            return {{autoScaleKey(state), cursorKey(), done,
                     cursorOr({scaling, selectWhileScaling(state),
                               adjustScaleHelpText(settings.LockAspectRatio(), state.UniformScalingOverride())})}};
        // The number is the first step that offers Display Null. At step 1 the conductivity wizard
        // still offers Add/Delete, while the liftoff wizard has already moved on.
        case ConfiguringConductivity: return curveWizard(2);
        case ConfiguringLiftoff: return curveWizard(1);
        // The encoder wizard has its row in probeInfo; here the keys stay as they are.
        case ConfiguringEncoder: return std::nullopt;
        case ConfiguringDepthCurves:
            return {{key(TR_KEY("Edit Cal Points"), &S::editRefsAction),
                     key(TR_KEY("Calibrate Curve"), &S::calibrateDepthCurvesAction, plain),
                     done,
                     {channelsOnly, &S::toggleDepthCurveStateTypeAction, state.wizardHelpText()}}};
        // Up and Down choose the channel, Left and Right the step, and a calibration point is
        // looked up by both. The first key thus reads Set or Unset for the pair now chosen. Done
        // runs finishWizardAction here, not the action of the shared done key.
        case CalibratingDepthCurves:
            return {{key(data.depthCurves().HasDepthCurveCalPt(head, step) ? TR_KEY("Unset") : TR_KEY("Set"),
                         &S::setUnsetDepthCalPointAction),
                     cursorKey(), key(TR_KEY("Done"), &S::finishWizardAction, highlighted),
                     cursorOr({depthPoints, &S::toggleDepthCurveStateTypeAction, state.wizardHelpText()})}};
        }
        // Reached only with a value that has no case above.
        return std::nullopt;
    }

    Row filters() const
    {
        // While the mix is set up, the arrows move the cursor without a lock, and an open setter
        // does not take them. The ordinary row below does yield, which is why onPanel does not
        // wrap this method.
        if (state.FilterState() == FilterFunction::ConfiguringMix) {
            // The second key locks the cursor in the ordinary row. Its look clears that lock here,
            // or it would stay on Suppress Signal.
            return {{key(TR_KEY("Clear Mix"), &S::clearMixAction),
                     key(TR_KEY("Suppress Signal"), &S::suppressMixAction, unlocked),
                     key(TR_KEY("Done"), &S::doneMixAction, highlightedAlone),
                     {cursor, &S::zoomAction, adjustCursorHelpText(mode, true)}}};
        }
        return yieldingToSetter(
            {{onlyIf(settings.MixActive(), key(TR_KEY("Adjust Mix"), &S::adjustMixAction)), cursorKey(),
              onlyIf(data.FiltersAllowed(head), key(TR_KEY("Adjust Filter"), &S::adjustFilterAction, plain)),
              cursorOr(idle)}});
    }

    Row underlays() const
    {
        // One action both saves and clears, so the label has to follow what is stored for the head
        // channel: with nothing stored it reads Save Underlay. The cursor key is asked for without
        // a data window, whatever the display.
        const bool stored = !data.underlayData(head).empty();
        return {{onlyIf(!state.ReviewMode(), key(stored ? TR_KEY("Clear Underlay") : TR_KEY("Save Underlay"),
                                                 &S::clearOrSaveUnderlayDataAction)),
                 cursorKey(false),
                 key(data.UnderlayDataEnabled() ? TR_KEY("Underlay Enabled") : TR_KEY("Underlay Disabled"),
                     &S::toggleUnderlayDataAction, plain),
                 cursorOr(idle)}};
    }

    Row alarms() const
    {
        // The rows for conductivity and for layer channels have no size or place key, so they
        // clear the locks of the first two keys. A size lock taken on another channel would
        // otherwise outlast the change of channel.
        if (settings.IsConductivity()) {
            return {{key(TR_KEY("Conductivity Alarms"), &S::adjustConductivityAlarmAction, unlocked),
                     key(TR_KEY("Liftoff Alarms"), &S::adjustLiftoffAlarmAction, unlocked), blank(plain), idle}};
        }
        if (data.IsLayerChan(head))
            return {{blank(unlocked), blank(unlocked), blank(plain), idle}};

        // By alarm state, then by alarm type.
        constexpr const char* names[3][3] = {
            {TR_KEY("Off"), TR_KEY("Off"), TR_KEY("Off")},
            {TR_KEY("On-Inside"), TR_KEY("Vert-Inside"), TR_KEY("Polar-Inside")},
            {TR_KEY("On-Outside"), TR_KEY("Vert-Outside"), TR_KEY("Polar-Outside")},
        };
        // Keeps the row index inside the table: a state of 5 counts as 2, and -1 as 0. The type is
        // bounded where it is used: 1 and 2 stand, and another value picks column 0. State 1 with
        // type 2 gives Polar-Inside; state 0 gives Off for each type.
        const int alarmState = std::clamp(data.alarms().AlarmState(head), 0, 2);
        const int type = data.alarms().AlarmType(head);
        // Select changes the alarm type only while the alarm is on. When it is off, Select zooms
        // and the help line about the toggle is left empty.
        const KeyAction select = alarmState != 0 ? KeyAction(&S::toggleAlarmTypeAction) : &S::zoomAction;
        const QString toggleHelp = Aapp::Translate(
            "Press {0} to toggle between rectangular, vertical-only and polar alarm.", KeyGlyphs::selectKey);
        // The size lock wins over the place lock if both are on.
        return {
            {sizeKey, placeKey,
             key(names[alarmState][type == 1 || type == 2 ? type : 0], &S::toggleAlarmStateAction, plain),
             locked1   ? Navigation{alarmSize, select,
                                  withArrows(TR_KEY(
                                        "Manipulate alarm box or press {0} {1} to adjust size.\nClick again to unlock."))}
             : locked2 ? Navigation{alarmPosition, select,
                                    withArrows(TR_KEY(
                                        "Drag alarm box or press {0} {1} to adjust location.\nClick again to unlock."))}
                       : Navigation{browsing, select, alarmState != 0 ? toggleHelp : QString()}}};
    }

    Row display() const
    {
        // False only with at most one raw or mix channel, a technique that is not conductivity,
        // and a Pencil or Conductivity probe. The first key is then blank.
        const bool severalModes =
            settings.NumRawAndMixChans() > 1 || settings.IsConductivity() ||
            (settings.Probe() != ProbeType::Pencil && settings.Probe() != ProbeType::Conductivity);
        // A lock on the cursor key outranks one on the position key: the arrows of positioning
        // apply only while the second key is unlocked.
        return {{onlyIf(severalModes, key(TR_KEY("Display Mode"), &S::incDisplayModeAction)), cursorKey(),
                 positionKey(state, state.is2dDisplay(false)), cursorOr(positioning())}};
    }

    Row tools() const
    {
        const bool conductivity = settings.IsConductivity();
        const SoftKeyEntry swept = key(TR_KEY("Swept Frequency"), &S::toggleSweptFrequencyAction);
        const auto done = [](KeyAction action) { return key(TR_KEY("Done"), action, highlightedAlone); };
        // The run and stop glyphs fill {0} and {1}, and the arrows fill {2}. A text without {2}
        // leaves the last argument at its null default.
        const auto runHelp = [](const char* text, QChar arrows = {}) {
            return Aapp::Translate(text, KeyGlyphs::run, KeyGlyphs::stop, arrows);
        };
        // While the first key is locked, the help for the slider replaces that of the tool. The
        // tool's own text is built in either case.
        const auto orSlider = [&](const QString& help) {
            return locked1 ? withArrows(TR_KEY(
                                 "Manipulate slider or press {0} {1} to adjust endpoints.\nClick again to unlock."))
                           : help;
        };

        switch (state.ToolsState()) {
        case ToolsFunction::Idle:
            return {{conductivity ? underlayKey() : key(TR_KEY("Save File"), &S::saveFileAction),
                     conductivity ? swept : key(TR_KEY("Measurements"), &S::toggleMeasurementsAction),
                     listKey(state.ReviewMode() ? TR_KEY("Files") : TR_KEY("Tools"), &S::toggleToolsEditAction,
                             plainUnlocked),
                     idle}};
        // The third key is locked while this list is open. The look of the Idle row clears that
        // lock again on the way back.
        case ToolsFunction::ToolsEdit:
            return {{onlyIf(!conductivity, key(TR_KEY("Noise Test"), &S::toggleNoiseTestingAction)),
                     onlyIf(!conductivity && settings.Probe() == ProbeType::Pencil, swept),
                     key(TR_KEY("Done"), &S::toggleToolsEditAction, lockedAlone),
                     {toolsList, &S::toolsViewSelectAction, listHelpText(true)}}};
        case ToolsFunction::Measurements: return {{sizeKey, placeKey, done(&S::toggleMeasurementsAction), measuring()}};
        case ToolsFunction::SweptFrequency:
            return {
                {key(TR_KEY("Adjust Range"), &S::adjustSweptRangeAction),
                 sweptAutoScaleKey(state),
                 done(&S::toggleSweptFrequencyAction),
                 {sweptStopped, &S::zoomAction,
                  orSlider(runHelp(
                      TR_KEY(
                          "Click {0}{1} to start/stop swept frequency plot.\n{2} to adjust cursor location. Click Done to return."),
                      KeyGlyphs::leftRight))}}};
        // Only the help line is set, so the arrows and Select do nothing on this row.
        case ToolsFunction::NoiseTesting:
            return {{key(TR_KEY("Adjust Range"), &S::adjustNoiseTestRangeAction),
                     blank(),
                     done(&S::toggleNoiseTestingAction),
                     {.help = orSlider(runHelp(
                          TR_KEY("Click {0}{1} to start/stop frequency and increment.\nClick Done to return.")))}}};
        // Select does nothing here, and the arrows depend on the chosen test.
        case ToolsFunction::IsoTesting:
            return {{key(TR_KEY("Select Test"), &S::adjustIsoTestAction),
                     blank(),
                     done(&S::toggleIsoTestingAction),
                     {isoArrows(), nullptr,
                      orSlider(runHelp(
                          TR_KEY("Click {0}{1} to start/stop test.\n{2} to adjust frequency. Click Done to return."),
                          KeyGlyphs::upDown))}}};
        }
        return std::nullopt;
    }

    /// While a setter is open it has the arrows and Select; the soft keys keep their meaning.
    Row yieldingToSetter(Row row) const
    {
        // An empty row stays empty even with a setter open. In a filled one the whole navigation
        // is replaced, including the help line and movesDisplay.
        if (row && state.ShowingStandaloneSetter())
            row->navigation = standaloneNavigation();
        return row;
    }

private:
    Row encoderWizard() const
    {
        // The action follows lastStep, but the label follows the step number. With three steps
        // lastStep is 2: steps 0 and 1 read Set Start and Set End and go on, and step 2 reads Done
        // and finishes. Another number of steps would need other labels.
        const KeyAction onward = step < lastStep ? &S::incWizardStepAction : &S::finishWizardAction;
        // Right does the same as the third key. Left cancels at step 0, where Back is blank
        // because there is no earlier step.
        return {{cancelKey,
                 onlyIf(step > 0, key(TR_KEY("Back"), &S::decWizardStepAction)),
                 key(step == 0   ? TR_KEY("Set Start")
                     : step == 1 ? TR_KEY("Set End")
                                 : TR_KEY("Done"),
                     onward, highlightedAlone),
                 {{.left = step == 0 ? &S::cancelWizardAction : &S::decWizardStepAction, .right = onward},
                  &S::clearAction,
                  state.wizardHelpText()}}};
    }

    /// The steps before `firstLiveStep` list the references.
    Row curveWizard(int firstLiveStep) const
    {
        // On the last step the third key changes from incWizardStepAction to finishWizardAction,
        // while Right keeps the former. In the encoder wizard Right changes along with the key.
        return {{cancelKey,
                 step >= firstLiveStep ? key(TR_KEY("Display Null"), &S::displayNullAction)
                                       : key(TR_KEY("Add/Delete"), &S::editRefsAction),
                 step < lastStep ? key(TR_KEY("Next"), &S::incWizardStepAction, highlighted)
                                 : key(TR_KEY("Done"), &S::finishWizardAction, highlighted),
                 {wizardSteps, &S::clearAction, state.wizardHelpText()}}};
    }

    SoftKeyEntry calibrateKey() const
    {
        // Conductivity is asked first, so a layer channel gets Tap to Calibrate there and not Set
        // Air Null.
        if (settings.IsConductivity())
            return key(TR_KEY("Tap to Calibrate"), &S::adjustCurvesAction, plain);
        if (data.IsLayerChan(head))
            return key(TR_KEY("Set Air Null"), &S::balanceHeadChanAction, plain);
        // The label is the same in review and live; only the action differs.
        return key(TR_KEY("Manage Calibration"),
                   state.ReviewMode() ? KeyAction(&S::manageCalibrationAction) : &S::requestResetChannelToDefaults,
                   plain);
    }

    SoftKeyEntry underlayKey() const
    {
        // Each type but Off counts as on, so the label does not tell which one is in use.
        const bool on = state.Options().UnderlayType() != UnderlayType::Off;
        return key(on ? TR_KEY("Underlay On") : TR_KEY("Underlay Off"), &S::toggleUnderlayAction);
    }

    /// The middle key: the cursor on its first lock and, on a map of the part, the data window on its second.
    SoftKeyEntry cursorKey() const { return cursorKey(state.is2dDisplay(true)); }
    SoftKeyEntry cursorKey(bool hasDataWindow) const
    {
        // The label changes on the second lock alone: unlocked and on the first lock it reads
        // Adjust Cursor. Without a data window the key gets the plain lock toggle instead of the
        // tristate one.
        return key(secondLocked2 ? TR_KEY("Adjust Data Window") : TR_KEY("Adjust Cursor"),
                   hasDataWindow ? &S::toggleBtn2TristateLockAction : &S::toggleBtn2LockAction);
    }

    /// The arrows that go with `cursorKey`.
    Navigation cursorOr(const Navigation& otherwise) const
    {
        // The second lock is tested first, so it gives the data window whatever islocked says of
        // the same flags. With neither lock the caller's arrows pass through unchanged.
        if (secondLocked2)
            return {dataWindow, &S::zoomAction, adjustLissPctHelpText(mode)};
        return locked2 ? Navigation{cursor, &S::zoomAction, adjustCursorHelpText(mode, false)} : otherwise;
    }

    /// The arrows that go with `positionKey`.
    Navigation positioning() const
    {
        // The second lock adjusts the trigger offset on a sweep display and the orientation on
        // others. positionKey chooses its label by the same isSweepDisplay test, so the two have
        // to change together.
        if (secondLocked3 && state.isSweepDisplay())
            return {triggerOffset, &S::zoomAction,
                    withArrows(
                        TR_KEY("Manipulate Sweep or press {0} {1} to adjust trigger offset.\nClick again to unlock."))};
        if (secondLocked3)
            return {
                // The closing true sets movesDisplay, as for the balance point below; the trigger
                // offset leaves it false.
                orientation, &S::zoomAction,
                withArrows(TR_KEY("Manipulate C-scan or press {0} {1} to adjust orientation.\nClick again to unlock.")),
                true};
        return locked3
                   ? Navigation{balancePoint, &S::adjustBalancePositionSelectAction, adjustPositionHelpText(mode), true}
                   : idle;
    }

    Navigation measuring() const
    {
        if (locked1)
            return {boxSize, &S::zoomAction,
                    withArrows(
                        TR_KEY("Manipulate measurement box or press {0} {1} to adjust size.\nClick again to unlock."))};
        if (locked2)
            return {boxPosition, &S::zoomAction,
                    withArrows(
                        TR_KEY("Drag measurement box or press {0} {1} to adjust location.\nClick again to unlock."))};
        // With no lock on, a display that maps the surface gets the four cursor arrows. On others
        // Up and Down change the channel, and Left and Right move the box.
        return {state.mapsSurface() ? cursor : boxAlongTrace, &S::zoomAction, adjustCursorHelpText(mode, true)};
    }

    Arrows isoArrows() const
    {
        // A test without a case of its own still gets the frequency on Up and Down.
        switch (settings.IsoTest()) {
        case IsoFunction::OutputVoltage: return isoDrive;
        case IsoFunction::GainAccuracy:
        case IsoFunction::InstrumentNoise: return isoGain;
        default: return isoFrequency;
        }
    }

    // Has to stay the first member: those below are initialized from it in order of declaration,
    // and ahead of it they would use a reference not yet bound.
    const AppState& state;
    const TarvoTechnique& settings = state.Technique();
    const ECData& data = state.Data();
    const int head = state.HeadChan();
    const ReviewDisplayMode mode = state.reviewDisplayMode();
    const int step = state.WizardStep();
    // Index of the last step, counted from 0. With no steps at all it is -1, so the curve wizard's
    // row offers Done at once.
    const int lastStep = state.NumWizardSteps() - 1;

    // The locks as the keys hold them before this row is applied. A row depends on them and can
    // change them through its looks, so after a lock is toggled the arrows follow only with a new
    // lookup.
    const bool locked1 = islocked(state.Keys().flags(ButtonType::Btn1));
    const bool locked2 = islocked(state.Keys().flags(ButtonType::Btn2));
    const bool locked3 = islocked(state.Keys().flags(ButtonType::Btn3));
    const bool secondLocked2 = secondlocked(state.Keys().flags(ButtonType::Btn2));
    const bool secondLocked3 = secondlocked(state.Keys().flags(ButtonType::Btn3));

    // The fallback when no lock claims the arrows: they browse channels and panels, Select zooms,
    // and the help line is empty.
    const Navigation idle{browsing, &S::zoomAction};
    const SoftKeyEntry cancelKey = key(TR_KEY("Cancel"), &S::cancelWizardAction);
    // This key and the next give no look, so a new row leaves their locks on. The arrows chosen
    // through locked1 and locked2 rely on that.
    const SoftKeyEntry sizeKey = key(TR_KEY("Adjust Size"), &S::toggleBtn1LockAction);
    const SoftKeyEntry placeKey = key(TR_KEY("Adjust Position"), &S::toggleBtn2LockAction);
};

} // namespace

std::optional<KeyLayout> onPanel(const AppState& state)
{
    // The technique row goes out as it is, even with a setter open. probeInfo and filters settle
    // inside which of their rows yield to one, and the other panels yield as a whole.
    const PanelRows rows(state);
    switch (state.ActivePanel()) {
    case PanelFunction::Technique: return rows.technique();
    case PanelFunction::ProbeInfo: return rows.probeInfo();
    case PanelFunction::Calibration: return rows.yieldingToSetter(rows.calibration());
    case PanelFunction::Filters: return rows.filters();
    case PanelFunction::Underlays: return rows.yieldingToSetter(rows.underlays());
    case PanelFunction::Alarms: return rows.yieldingToSetter(rows.alarms());
    case PanelFunction::Display: return rows.yieldingToSetter(rows.display());
    case PanelFunction::Tools: return rows.yieldingToSetter(rows.tools());
    }
    // A panel without a case leaves the keys as they are.
    return std::nullopt;
}

} // namespace KeyTable
