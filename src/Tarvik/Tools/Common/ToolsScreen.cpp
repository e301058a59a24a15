#include "Tarvik/Tools/Common/ToolsScreen.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Common/BusyRing.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

namespace {

constexpr int mostInASheet = 5;

} // namespace

ToolsScreen::ToolsScreen()
    : controller(ECController::me()), system(controller.System()), files(controller.Files()), ring(new BusyRing(this))
{
}

bool ToolsScreen::IsBusy() const
{
    return !ring->isHidden();
}

void ToolsScreen::setBusy(bool busy)
{
    ring->setVisible(busy);
}

void ToolsScreen::present(std::vector<Row> rows)
{
    const QString highlighted = list().currentRow() ? list().currentRow()->id : QString();
    list().setRows(std::move(rows));
    if (list().indexOf(highlighted) == RowList::none) {
        list().setCurrent(RowList::none);
        if (firstRowInheritsHighlight && !highlighted.isEmpty())
            list().ensureCurrent();
    }
    if (highlightsFirstRow && std::ranges::any_of(list().rows(), &Row::isSelectable)) {
        highlightsFirstRow = false;
        list().ensureCurrent();
    }
}

void ToolsScreen::refreshIfOpen()
{
    if (!hasEnded())
        refresh();
}

void ToolsScreen::whenOpen(std::function<void()> start)
{
    const auto startUnlessEnded = [this, start = std::move(start)] {
        if (!hasEnded())
            start();
    };
    QMetaObject::invokeMethod(this, startUnlessEnded, Qt::QueuedConnection);
}

Chooser* ToolsScreen::choose(const QString& title, const QStringList& labels, int current,
                             std::function<void(const Chooser&)> done)
{
    auto* const chooser = new Chooser(title, labels, current);
    const Cover shortList = choicesInTheMiddle ? Cover::Middle : Cover::Sheet;
    openChild(chooser, labels.size() > mostInASheet ? Cover::Whole : shortList,
              [chooser, done = std::move(done)] { done(*chooser); });
    return chooser;
}

void ToolsScreen::pick(const QString& title, const QStringList& labels, std::function<void(int)> picked)
{
    choose(title, labels, 0, [picked = std::move(picked)](const Chooser& chooser) {
        if (chooser.chosen())
            picked(*chooser.chosen());
    });
}

void ToolsScreen::openAndSave(Screen* screen)
{
    openChild(screen, Cover::Whole, [this] { files.SaveSystem(system); });
}

QCoro::Task<> ToolsScreen::tell(QString message)
{
    const PopupSettings notice{.Message = message, .Btn1Text = Aapp::Translate("Ok")};
    co_await controller.State().PopupHandler(notice);
}

QCoro::Task<> ToolsScreen::tellAndClose(QString message)
{
    const QPointer self(this);
    co_await tell(message);
    if (self)
        Cleanup();
}

Row ToolsScreen::opener(const char* label, const QString& icon, const QString& value, std::function<void()> action)
{
    Row row = command(label, icon, std::move(action));
    row.value = value;
    row.opens = true;
    return row;
}

Row ToolsScreen::command(const char* label, const QString& icon, std::function<void()> action)
{
    return {
        .label = Aapp::Translate(label).replace(u'\n', u' '), .icon = icon, .id = label, .action = std::move(action)};
}

Row ToolsScreen::heading(const char* label)
{
    return {.kind = Row::Kind::Heading, .label = Aapp::Translate(label)};
}

void ToolsScreen::addNote(std::vector<Row>& rows, const QString& text)
{
    if (!text.isEmpty())
        rows.push_back({.kind = Row::Kind::Note, .label = text});
}

void ToolsScreen::move(int rows)
{
    if (list().currentRow()) {
        list().moveCurrent(rows);
    } else {
        list().moveCurrent(list().count());
        if (rows < -1)
            list().moveCurrent(rows + 1);
    }
}
