/*
 * Shows the application names and selects the one that is chosen. `choose` first redraws the rows
 * with a waiting mark and leaves the selection itself to a timer, then clears the mark. The names
 * are read at construction and again when the technique state changes to the application list.
 */
#include "Tarvik/Shell/Panels/ApplicationList.h"

#include "CoreTarvik/Control/ECController.h"

using namespace std::chrono_literals;

ApplicationList::ApplicationList(QWidget* parent) : SidePanel(KeyTable::appList, &AppState::appListSelectAction, parent)
{
    initializeApplications();
    connect(&state, &AppState::techFunctionChangedSecondary, this, [this] {
        if (state.TechniqueState() == TechFunction::AppList)
            initializeApplications();
    });
}

void ApplicationList::refresh()
{
    setTitle(Aapp::Translate("Applications"));
    std::vector<Row> rows;
    for (const QString& name : applications) {
        rows.push_back({.kind = Row::Kind::Choice,
                        .label = Aapp::Translate(name),
                        .mark = name == waiting ? "hourglass_top" : "",
                        .opens = true,
                        .id = name,
                        .action = [this, name] { choose(name); }});
    }
    showRows(std::move(rows));
}

void ApplicationList::initializeApplications()
{
    applications = controller.Files().GetApplicationNames();
    refresh();
    // The search uses the row id, which is the untranslated name, so it works in any language. A
    // result below 0 becomes row 0.
    list().setCurrent(std::max(list().indexOf(state.Technique().Application()), 0));
}

void ApplicationList::choose(const QString& application)
{
    // The waiting mark is drawn before the loading begins.
    waiting = application;
    refresh();
    clock().after(1ms, this, [this, application] {
        controller.SelectApplication(application);
        waiting.clear();
        refresh();
    });
}
