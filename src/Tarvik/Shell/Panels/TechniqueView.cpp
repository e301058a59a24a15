/*
 * Shows the live technique's settings and carries it through editing and saving. Signals drive it:
 * property changes refresh the rows, while the Edit and Save actions, a change of panel and the
 * start of acquisition begin, end or store an edit. Editing is a flag on the technique itself, so
 * other code can end it, and the view follows by closing its editor. Saving first sorts out locked
 * and renamed techniques, with a question where needed, and then brings the set-up directory
 * along.
 */
#include "Tarvik/Shell/Panels/TechniqueView.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Shell/Panels/TechniqueRows.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

TechniqueView::TechniqueView(QWidget* parent)
    : SettingsPanel(KeyTable::techEditing, &AppState::techViewSelectAction, parent), technique(state.Technique())
{
    // The editor of an ended edit is closed before the rows are refreshed; other properties only
    // need the refresh.
    connect(&technique, &TarvoTechnique::propertyChanged, this, [this](TechniqueProperty property) {
        if (property == TechniqueProperty::Editing)
            closeEditorOfEndedEditing();
        refreshIfShown();
    });
    connect(&state, &AppState::techFunctionChangedPrimary, this, &TechniqueView::checkPanelChange);
    connect(&state, &AppState::checkStartAcquire, this, &TechniqueView::disableTechEdit);
    connect(&state, &AppState::techViewSaveAction, this, &TechniqueView::saveTechnique);
    connect(&state, &AppState::techViewToggleEditAction, this,
            [this] { isEditing() ? disableTechEdit() : startEditing(); });
}

QString TechniqueView::heading() const
{
    return Aapp::Translate("Technique");
}

std::vector<SettingRow> TechniqueView::settingRows() const
{
    return settingRowsOf(technique, state.Options());
}

bool TechniqueView::isEditing() const
{
    return technique.Editing();
}

// Editing is checked again because startEditing does nothing in review mode. The lock is tested
// first as the action toggles: sent to a key that is already locked, it would release it.
void TechniqueView::beginEditing()
{
    // A touched row begins the editing as the Edit key does, so that the key, the help line and the arrows agree.
    startEditing();
    if (isEditing() && !islocked(state.Keys().flags(ButtonType::Btn3)))
        state.toggleBtn3LockAction();
}

void TechniqueView::startEditing()
{
    if (state.ReviewMode())
        return;
    controller.TestTechnique(false);
    technique.setEditing(true);
}

// A row with a channel index edits that channel; one without edits the technique.
TechSettingsControl::Subject TechniqueView::subjectOf(std::optional<int> channel) const
{
    if (channel)
        return technique.GetChan(*channel);
    return &technique;
}

// Remembered now because afterEditing sees only the new probe.
void TechniqueView::beforeEditing(TechSettingsControlType)
{
    probeBeforeEditing = technique.Probe();
}

void TechniqueView::afterEditing(TechSettingsControlType type)
{
    using enum TechSettingsControlType;
    // A conductivity probe chosen in place of another brings its own acquisition; one left as it was keeps the
    // technique's.
    const bool conductivityChosen =
        technique.Probe() == ProbeType::Conductivity && probeBeforeEditing != ProbeType::Conductivity;
    // Going from an array to a conductivity probe sets these five values; confirming a
    // conductivity probe that was already there leaves them as they are.
    if (type == Probe && conductivityChosen) {
        technique.setSampleRate(400);
        technique.setNumFreqs(1);
        technique.setMergeActive(false);
        technique.setLockAspectRatio(true);
        technique.setBufferSeconds(10);
    }
    if (isOneOf(type, Probe, ArrayAssembly, Mode, NumFreqs, EncoderSampling, SampleRateSeconds, SampleRateCm,
                Frequency))
        controller.TestTechnique(false);
}

// Leaving the view ends the edit. Coming to it goes back to the top.
void TechniqueView::checkPanelChange(TechFunction previous)
{
    if (previous == TechFunction::TechView)
        disableTechEdit();
    else if (state.TechniqueState() == TechFunction::TechView) {
        // A technique just chosen is read from its name down, not from where the last one was left.
        ScrollToTop();
        controller.TestTechnique(false);
    }
}

// Closes an open control even when no edit is under way. The flag is cleared before the technique
// is tested and its parameters reach the live data and colour maps. A changed access is saved at
// once if nothing else counts as modified.
void TechniqueView::disableTechEdit()
{
    doneWithControl();
    if (!isEditing())
        return;
    technique.setEditing(false);
    controller.TestTechnique(false);
    if (!technique.Modified() && technique.AccessModified())
        controller.SaveTechnique();
    controller.Data().updateLiveTechParams(technique);
    controller.InitColorMaps();
}

void TechniqueView::saveTechnique()
{
    if (SpecificContent())
        return;
    // A locked technique saved as locked, with a changed gain and its old name, leads to the offer
    // of a copy. An unlocked one with a new name or application leads to the question about its
    // original, unless the old name is reserved. The rest is saved directly, including a technique
    // that has only now been locked under its old name.
    const bool locked = technique.Access() == AccessMode::Locked;
    const bool moved = technique.NameModified() || technique.ApplicationModified();
    if (locked && technique.CachedAccess() == AccessMode::Locked && technique.Modified() && !moved)
        offerCopyOfLocked();
    else if (moved && !locked && !controller.Files().ReservedTechs().contains(technique.CachedName()))
        askAboutOriginal();
    else
        saveWithSetup();
}

void TechniqueView::offerCopyOfLocked()
{
    // The values are positions in the chooser's list, so both must keep the same order.
    enum Answer { SaveCopy, Cancel, ForceSave };
    auto* const question = new Chooser(Aapp::Translate("Unable to save locked technique:") + '\n' + technique.Name() +
                                           "\n\n" + Aapp::Translate("Would you like to save a copy instead?"),
                                       {Aapp::Translate("Save Copy"), Aapp::Translate("Cancel"), "DEV Force Save"});
    ask(question, [this, question] {
        if (question->chosen() == SaveCopy) {
            technique.setName(Aapp::Translate("Copy of") + ' ' + technique.CachedName());
            technique.setAccess(AccessMode::UnLocked);
        }
        // A question closed without an answer counts as Cancel. The copy has its new name and
        // access by now, so the save goes to that name.
        if (question->chosen().value_or(Cancel) != Cancel)
            saveWithSetup();
    });
}

void TechniqueView::askAboutOriginal()
{
    enum Answer { Keep, Delete };
    const QString application = technique.CachedApplication();
    const QString name = technique.CachedName();
    auto* const question = new Chooser(Aapp::Translate("Remove original Technique:") + '\n' + name + '\n' +
                                           Aapp::Translate("from") + ' ' + Aapp::Translate(application) + '?',
                                       {Aapp::Translate("Keep Original"), Aapp::Translate("Delete Original")});
    // The old names are captured by value, as the answer comes after this function has returned.
    // Without an answer, or if saving fails, neither the original nor its set-up is touched.
    // Deleting comes last, after the set-up has moved.
    ask(question, [=, this] {
        if (!question->chosen() || !controller.SaveTechnique())
            return;
        FileHandler& files = controller.Files();
        const bool keep = question->chosen() == Keep;
        // Under the names that it is saved by, which may have been numbered: a namesake there keeps its own.
        keep ? files.CopySetupDir(application, name, technique.Application(), technique.Name())
             : files.RenameSetupDir(application, name, technique.Application(), technique.Name());
        if (!keep && !controller.DeleteTechnique(application, name))
            controller.ShowFault(Aapp::Translate("Unable to delete technique {0}", name));
    });
}

void TechniqueView::saveWithSetup()
{
    // Read before saving, to compare with the names afterwards. A failed save or unchanged names
    // copy nothing.
    const QString application = technique.CachedApplication();
    const QString name = technique.CachedName();
    // The original stays, and so does its set-up; the technique saved under other names takes a copy along, never
    // that of a namesake in the application that it was saved into.
    if (controller.SaveTechnique() && (technique.Application() != application || technique.Name() != name))
        controller.Files().CopySetupDir(application, name, technique.Application(), technique.Name());
}
