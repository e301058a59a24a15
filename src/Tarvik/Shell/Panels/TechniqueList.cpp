/*
 * Lists the saved techniques of the current application together with the live one, and lets the
 * operator choose, copy or delete them. `entries` and the rows keep the same order, so a row's
 * index is also its entry's, and changes to `entries` must be followed by `refresh`. An entry with
 * an empty folder is a copy of the live technique and has no file of its own. Entering the list
 * loads it from the files; leaving it closes any open child.
 */
#include "Tarvik/Shell/Panels/TechniqueList.h"

#include "Base/ParallelFor.h"
#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Shell/Panels/TechniqueRows.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace {

QString modifiedSuffix()
{
    return Utilities::format(" ({0})", Aapp::Translate("modified"));
}

/// "Copy of X", or the first of "Copy of X (2)", "Copy of X (3)" ... that is free.
QString nameForCopy(QString name, const std::function<bool(const QString&)>& isTaken)
{
    const QString prefix = Aapp::Translate("Copy of");
    if (!name.startsWith(prefix))
        name = prefix + ' ' + name;

    qint64 number = 1;
    // "Weld" becomes "Copy of Weld" with number 1, which is tried bare. "Copy of Weld (2)" is cut
    // to "Copy of Weld" with number 3, so "Copy of Weld (3)" is tried first. At most nine digits
    // are matched, which keeps the conversion and the addition within an `int`.
    if (const auto ending = QRegularExpression(R"( \((\d{1,9})\)$)").match(name); ending.hasMatch()) {
        number = ending.captured(1).toInt() + 1;
        name.truncate(ending.capturedStart());
    }
    for (;; ++number) {
        const QString candidate = number == 1 ? name : Utilities::format("{0} ({1})", name, number);
        if (!isTaken(candidate))
            return candidate;
    }
}

} // namespace

TechniqueList::TechniqueList(QWidget* parent) : SidePanel(KeyTable::techList, &AppState::techListSelectAction, parent)
{
    connect(&state, &AppState::techFunctionChangedSecondary, this, &TechniqueList::checkPanelChange);
    connect(&state, &AppState::techListCopyAction, this, &TechniqueList::copyTechnique);
    connect(&state, &AppState::techListDeleteAction, this, &TechniqueList::deleteTechnique);
    // Starting acquisition from this list first chooses the highlighted technique.
    connect(&state, &AppState::checkStartAcquire, this, [this] {
        if (state.TechniqueState() == TechFunction::TechList && list().currentRow())
            choose(list().current());
    });
    list().setTapHandler([this](int index, bool onArrow) {
        // The first tap on a row only highlights it; a second tap, or one on the arrow, opens it.
        if (onArrow || index == list().current())
            list().activate(index);
        else
            list().setCurrent(index);
    });
}

TechniqueList::~TechniqueList() = default;

void TechniqueList::refresh()
{
    setTitle(Aapp::Translate(state.Technique().Application()));
    std::vector<Row> rows;
    for (const Entry& entry : entries) {
        rows.push_back({.label = entry.technique->Name(),
                        .facts = summaryOf(*entry.technique, state.Options()),
                        .mark = entry.folder.isEmpty() ? "edit" : "",
                        .opens = true,
                        .tone = Row::Tone::Warning,
                        .action = [this, index = int(rows.size())] { choose(index); }});
    }
    showRows(std::move(rows));
}

void TechniqueList::checkPanelChange(TechFunction previous)
{
    if (previous == TechFunction::TechList)
        closeChild();
    else if (state.TechniqueState() == TechFunction::TechList)
        load();
}

void TechniqueList::load()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString application = state.Technique().Application();
    const QStringList names = controller.Files().GetTechniqueNames(application);
    const Utilities::OptionalPath folder = controller.Files().GetApplicationFolder(application, false);

    // The vector has its full size before the parallel loop, so each job writes only its own slot
    // and the order of the names is kept. Techniques that failed to load are removed afterwards,
    // because removal shifts the indexes.
    entries = std::vector<Entry>(names.size());
    Base::parallelFor(int(names.size()), [&](int index) {
        entries[index] = {FileHandler::LoadTechnique(folder, application, names[index], false), names[index]};
    });
    std::erase_if(entries, [](const Entry& entry) { return !entry.technique; });

    const int live = addLiveTechnique();
    refresh();
    // The highlight is set after `refresh`, when the row for the live technique exists.
    list().setCurrent(live);
    QGuiApplication::restoreOverrideCursor();
}

int TechniqueList::addLiveTechnique()
{
    const TarvoTechnique& live = state.Technique();
    auto place = std::ranges::find(entries, live.Name(), [](const Entry& entry) { return entry.technique->Name(); });
    // A saved and unmodified live technique needs no entry of its own. With A, B, C saved and B
    // modified, "B (modified)" goes in after B and index 2 is returned. A live technique that is
    // not among the saved ones goes to the end, with the same suffix.
    if (place == entries.end() || live.Modified()) {
        auto copy = std::make_unique<TarvoTechnique>();
        copy->assign(live, true);
        copy->setName(live.Name() + modifiedSuffix());
        place = entries.insert(place == entries.end() ? place : place + 1, {std::move(copy)});
    }
    return int(place - entries.begin());
}

const TechniqueList::Entry* TechniqueList::currentEntry() const
{
    // An open question or other child gives null, so the copy and delete keys do nothing
    // meanwhile.
    return list().currentRow() && !SpecificContent() ? &entries[list().current()] : nullptr;
}

void TechniqueList::choose(int index)
{
    // Choosing leaves the list, and may load it anew, so the controller gets a technique of its own.
    TarvoTechnique chosen;
    chosen.assign(*entries[index].technique, true);
    controller.SelectTechnique(chosen);
}

void TechniqueList::copyTechnique()
{
    const Entry* const original = currentEntry();
    if (!original)
        return;
    FileHandler& files = controller.Files();
    const QString application = original->technique->Application();
    // Without the suffix, a copy of "B (modified)" is named "Copy of B", and the setup folder is
    // copied from that of "B".
    const QString baseName = QString(original->technique->Name()).remove(modifiedSuffix());

    auto copy = std::make_unique<TarvoTechnique>();
    copy->assign(*original->technique, true);
    copy->setName(nameForCopy(baseName, [&](const QString& name) { return files.TechniqueExists(application, name); }));
    // A copy of a locked technique is unlocked, so `deleteTechnique` will not refuse it.
    copy->setCachedAccess(AccessMode::UnLocked);
    copy->setAccess(AccessMode::UnLocked);
    // Saving comes before the list changes, so a failed save leaves the rows as they were.
    if (!files.SaveTechnique(*copy))
        return controller.ShowFault(Aapp::Translate("Unable to save technique {0}", copy->Name()));
    files.CopySetupDir(application, baseName, copy->Name());

    const int place = list().current() + 1;
    // The name is taken before `copy` is moved from. The insertion may also invalidate `original`,
    // which is not used after it.
    const QString folder = copy->Name();
    entries.insert(entries.begin() + place, {std::move(copy), folder});
    refresh();
    list().setCurrent(place);
}

void TechniqueList::deleteTechnique()
{
    const Entry* const entry = currentEntry();
    if (!entry)
        return;
    const QString& name = entry->technique->Name();
    const QString cancel = Aapp::Translate("Cancel");
    // A locked technique gets a notice whose one button is Cancel, and nothing follows from it.
    if (entry->technique->Access() == AccessMode::Locked)
        return ask(new Chooser(Aapp::Translate("Unable to delete locked Technique:") + '\n' + name, {cancel}));

    auto* const question = new Chooser(Aapp::Translate("Delete Technique:") + '\n' + name + Aapp::Translate("?"),
                                       {cancel, Aapp::Translate("Yes")});
    ask(question, [this, question] {
        // Index 1 is Yes and index 0 is Cancel; a question that ends without a choice removes
        // nothing either.
        if (question->chosen() == 1)
            remove(list().current());
    });
}

void TechniqueList::remove(int index)
{
    // Application and name are copied because they are needed after the entry is erased. `folder`
    // is a reference into the entry and must not be used past that point.
    const QString application = entries[index].technique->Application();
    const QString name = entries[index].technique->Name();
    const QString& folder = entries[index].folder;
    // The live technique's own entry has no folder, so trying to delete it shows the fault and
    // keeps the row.
    if (folder.isEmpty() || !controller.DeleteTechnique(application, folder))
        return controller.ShowFault(Aapp::Translate("Unable to delete technique {0}", name));
    entries.erase(entries.begin() + index);
    refresh();

    const bool wasLive = name == state.Technique().Name() && application == state.Technique().Application();
    // When the live technique was deleted, the row now highlighted takes its place. Choosing
    // leaves the list, so the state is set back to it, and then the new live technique is cached.
    // If no row remains, nothing is chosen.
    if (wasLive && list().currentRow()) {
        choose(list().current());
        state.setTechniqueState(TechFunction::TechList);
        controller.Files().CacheTechnique(state.Technique());
    }
}
