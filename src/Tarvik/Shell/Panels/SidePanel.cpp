/*
 * Routes a panel's key actions to the list's arrow and select handlers, and keeps the highlight
 * valid when the rows are replaced.
 */
#include "Tarvik/Shell/Panels/SidePanel.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

SidePanel::SidePanel(const Arrows& arrows, KeyAction select, QWidget* parent)
    : ListScreen(parent), controller(ECController::me()), state(controller.State())
{
    hide();
    HideBackButton();
    connect(&state, arrows.up, this, &Screen::arrowUpAsync);
    connect(&state, arrows.down, this, &Screen::arrowDownAsync);
    connect(&state, arrows.left, this, &Screen::arrowLeft);
    connect(&state, arrows.right, this, &Screen::arrowRight);
    connect(&state, select, this, &Screen::select);
}

void SidePanel::refreshIfShown()
{
    // An open child holds the redraw back, so the rows under an editor or a question stay as they
    // are.
    if (isVisible() && !SpecificContent())
        refresh();
}

void SidePanel::showSettingRows(std::vector<Row> rows)
{
    const Row* const before = list().currentRow();
    // The id is copied because `showRows` replaces the row that `before` points to. A row without
    // an id is not followed.
    const QString followed = before ? before->id : QString();
    showRows(std::move(rows));
    if (!followed.isEmpty() && list().indexOf(followed) == RowList::none) {
        list().setCurrent(RowList::none);
        list().ensureCurrent();
    }
}

void SidePanel::ask(Chooser* question, std::function<void()> whenAnswered)
{
    question->blankSoftKeys();
    openChild(question, Cover::Sheet, std::move(whenAnswered));
}
