/*
 * Opens one screen at a time when a request arrives, and closes it again. Every opening passes
 * through `makeRoom`, which closes what is open and sets the height, and then `open`, which
 * connects `Done` and puts the screen in the frame. `doneStandaloneSetter` is the common way out,
 * whether the screen finished, another request came or acquisition is starting. Closing has two
 * callbacks: edits are passed on however the screen closes, while answers and wizard steps follow
 * only from `Done`.
 */
#include "Tarvik/Shell/Overlays/StandaloneSetters.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Editors/Views/ChannelDetails.h"
#include "Tarvik/Tools/ToolsScreens.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

using Type = TechSettingsControlType;

namespace {

// A request that needs nothing but a fixed setter type is a row here or in `keyRequests`;
// `subscribe` connects each row to `showStandaloneSetter`.
constexpr std::pair<void (ControllerEvents::*)(), Type> controllerRequests[] = {
    {&ControllerEvents::mainPageShowDepthCurveStateTypeSetter, Type::Curves},
    {&ControllerEvents::mainPageShowEncoderDistanceSetter, Type::EncoderDistance},
    {&ControllerEvents::mainPageShowLiftoffAlarmSetter, Type::LiftoffAlarms},
    {&ControllerEvents::mainPageShowConductivityAlarmSetter, Type::ConductivityAlarms},
    {&ControllerEvents::mainPageShowLiftoffStandaloneSetter, Type::LiftoffRefs},
    {&ControllerEvents::mainPageShowCscanColorizer, Type::CscanConfig},
};

constexpr std::pair<void (KeyActions::*)(), Type> keyRequests[] = {
    {&KeyActions::adjustFilterAction, Type::Filters},
    {&KeyActions::manageCalibrationAction, Type::CalibrationManager},
    {&KeyActions::adjustSweptRangeAction, Type::SweptFreqs},
    {&KeyActions::adjustNoiseTestRangeAction, Type::NoiseTestRanges},
    {&KeyActions::adjustIsoTestAction, Type::IsoParams},
};

ToolsSettingsControlType determineLissPersistenceType(const TarvoTechnique& technique, DisplayOptions& options)
{
    using enum ToolsSettingsControlType;
    // A surface array is decided by encoder sampling alone. Of the other probes, only a rotating
    // scanner whose display mode has no liss gets `AcqLissSec2d`; with liss, or with another
    // probe, the result is `AcqLissClearing`.
    if (technique.Probe() == ProbeType::SurfaceArray)
        return technique.EncoderSampling() ? AcqLissCm2d : AcqLissSec2d;
    const bool mapOnly = technique.Probe() == ProbeType::RotatingScanner && !options.acquireDispModeHasLiss(technique);
    return mapOnly ? AcqLissSec2d : AcqLissClearing;
}

} // namespace

StandaloneSetters::StandaloneSetters(ECController& controller, QWidget* parent)
    : ScreenFrame(parent), controller(controller), state(controller.State())
{
    subscribe();
}

void StandaloneSetters::subscribe()
{
    for (const auto& [request, type] : controllerRequests)
        connect(&controller, request, this, [this, type = type] { showStandaloneSetter(type); });
    for (const auto& [request, type] : keyRequests)
        connect(&state, request, this, [this, type = type] { showStandaloneSetter(type); });
    connect(&controller, &ECController::mainPageShowCondOrDefectRefsStandaloneSetter, this, [this] {
        showStandaloneSetter(state.Technique().IsConductivity() ? Type::ConductivityRefs : Type::DefectRefs);
    });
    connect(&state, &AppState::adjustLissPersistenceAction, this, &StandaloneSetters::showLissPersistence);
    connect(&state, &AppState::mainPageAskQuestion, this, &StandaloneSetters::askQuestion);
    connect(&state, &AppState::mainPageShowChannelInfo, this, &StandaloneSetters::showChannelInfo);

    connect(&controller, &ECController::mainPageCloseStandaloneSetter, this, &StandaloneSetters::doneStandaloneSetter);
    connect(&state, &AppState::checkStartAcquire, this, &StandaloneSetters::doneStandaloneSetter);
    // `LiveWizarding` keeps the setter open in this handler only; `checkStartAcquire` above closes
    // it regardless.
    connect(&controller, &ECController::isAcquiringChanged, this, [this] {
        if (!state.LiveWizarding())
            doneStandaloneSetter();
    });
}

void StandaloneSetters::showStandaloneSetter(Type type)
{
    // Both refusals come before `makeRoom`, so a request that cannot be met leaves the open screen
    // alone. While acquiring, a setter opens only during encoder calibration.
    const std::optional<TechSettingsControl::Subject> subject = subjectOf(type);
    if (!subject || (state.IsAcquiring() && !state.CalibratingEncoder()))
        return;

    const bool wide = isOneOf(type, Type::Curves, Type::DefectRefs, Type::ConductivityAlarms, Type::LiftoffAlarms);
    makeRoom(wide ? SetterHeightMode::AlmostFullHeight : SetterHeightMode::Normal);
    // This must follow `makeRoom`: closing an earlier filter setter puts the filter state back to
    // `Idle`, which would undo it.
    if (type == Type::Filters)
        state.setFilterState(FilterFunction::ConfiguringFilters);

    // If channel 5 is shown and its base channel is 2, `ForceSister` is true; if channel 5 is its
    // own base, it is false. The channel settings in `subjectOf` are those of the base channel.
    const int shown = state.HeadChan();
    auto* const editor =
        new TechSettingsControl(type, *subject,
                                {.noSoftKeys = isOneOf(type, Type::ConductivityRefs, Type::LiftoffRefs),
                                 .ForceSister = controller.Data().basechan(shown) != shown,
                                 .standalone = true});
    // The first callback reads the editor after `clear` has dismissed it, so the editor has to
    // outlive its dismissal until then.
    open(
        editor, [this, editor] { afterEditing(editor->type(), editor->Cancelled()); },
        [this, type] { passOnEdits(type); });
}

void StandaloneSetters::doneStandaloneSetter()
{
    // What was open is noted before `clear`, after which `screen()` and `openType()` have nothing
    // to report.
    const bool wasOpen = screen() != nullptr;
    const bool heldFilters = openType() == Type::Filters;
    full_height_setter_mode = SetterHeightMode::Normal;
    clear();
    // The exchange empties `leaving` before the call, so the callback runs once even if it leads
    // back here.
    if (const std::function<void()> gone = std::exchange(leaving, nullptr))
        gone();
    state.setShowingStandaloneSetter(false);
    // With nothing open, the height and the showing flag are still reset, but the page is neither
    // laid out nor refreshed again.
    if (!wasOpen)
        return;
    emit layoutChanged();
    controller.Refresh();
    if (heldFilters)
        state.setFilterState(FilterFunction::Idle);
}

std::optional<Type> StandaloneSetters::openType() const
{
    // The cast gives null for an empty frame as well as for a question or channel details, so each
    // of these yields no type.
    const auto* editor = qobject_cast<TechSettingsControl*>(screen());
    return editor ? std::optional(editor->type()) : std::nullopt;
}

bool StandaloneSetters::needsSoftKeys() const
{
    return std::ranges::any_of(softKeyTypes, [this](ButtonType key) { return !state.Keys().text(key).isEmpty(); });
}

void StandaloneSetters::askQuestion(const QString& question, QStringList answers)
{
    // A question without answers gets one button, so that the operator has something to choose.
    if (answers.isEmpty())
        answers << Aapp::Translate("Ok");
    makeRoom(SetterHeightMode::FullHeight);
    auto* const list = new Chooser(question, answers);
    list->blankSoftKeys();
    // `questionDone` is sent only for a choice. A question closed by another request or by
    // acquisition sends nothing.
    open(list, [this, list] {
        if (list->chosen())
            state.questionDone(*list->chosen());
    });
}

void StandaloneSetters::showChannelInfo()
{
    makeRoom(SetterHeightMode::SetterInfoAndButtons);
    open(new ChannelDetails([] { return openToolsScreen(ToolsSettingsControlType::MeasurementType); },
                            [this](int step) { stepDetailsChan(step); }));
    state.setHelpText(AppState::standaloneSetterText(true));
}

void StandaloneSetters::stepDetailsChan(int step)
{
    ChannelDetails::stepChannel(controller, step);
    showChannelInfo();
}

void StandaloneSetters::showLissPersistence()
{
    makeRoom(SetterHeightMode::Normal);
    Screen* const list = openToolsScreen(determineLissPersistenceType(state.Technique(), state.Options()));
    list->HideBackButton();
    open(list);
}

void StandaloneSetters::makeRoom(SetterHeightMode mode)
{
    doneStandaloneSetter();
    full_height_setter_mode = mode;
    state.setShowingStandaloneSetter(true);
}

void StandaloneSetters::open(Screen* screen, std::function<void()> whenDone, std::function<void()> whenGone)
{
    // `makeRoom` has to run before `open`: it calls the previous screen's `leaving`, which this
    // line would otherwise overwrite unrun.
    leaving = std::move(whenGone);
    // The screen is closed before `whenDone` runs, so a screen opened in response to the callback
    // is not closed by this handler.
    connect(screen, &Screen::Done, this, [this, whenDone = std::move(whenDone)] {
        doneStandaloneSetter();
        if (whenDone)
            whenDone();
    });
    hold(screen);
    emit layoutChanged();
    controller.Refresh();
}

std::optional<TechSettingsControl::Subject> StandaloneSetters::subjectOf(Type type) const
{
    // `DefectRefs` edits the data set, the four types below edit the base channel, and the rest
    // edit the technique. Without such a channel there is no subject, and the setter does not
    // open.
    if (type == Type::DefectRefs)
        return &controller.Data();
    if (!isOneOf(type, Type::Filters, Type::Curves, Type::Drive, Type::EncoderDistance))
        return &state.Technique();
    TarvoTechChannel* const channel = state.Technique().GetChan(controller.Data().basechan(state.HeadChan()));
    return channel ? std::optional<TechSettingsControl::Subject>(channel) : std::nullopt;
}

void StandaloneSetters::passOnEdits(Type type)
{
    // Curves take both steps, the data set before the application state. `CscanConfig` takes only
    // the first, and other types take neither.
    if (isOneOf(type, Type::Curves, Type::CscanConfig))
        controller.Data().updateLiveTechParams(state.Technique());
    if (type == Type::Curves)
        state.updateAppState();
}

void StandaloneSetters::afterEditing(Type type, bool cancelled)
{
    if (type == Type::DefectRefs)
        state.setCalibrationState(CalibrationFunction::ConfiguringDepthCurves);
    // The two reference setters step the wizard whether or not they were cancelled; the encoder
    // distance does so only when cancelled.
    if (isOneOf(type, Type::ConductivityRefs, Type::LiftoffRefs) || (type == Type::EncoderDistance && cancelled))
        state.ForceDecWizardStep();
}
