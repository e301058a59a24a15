#include "Tarvik/Widgets/Screen/Chooser.h"

Chooser::Chooser(const QString& title, const QStringList& labels, int current, QWidget* parent) : ListScreen(parent)
{
    setTitle(title);
    std::vector<Row> rows;
    for (const QString& label : labels) {
        const auto pick = [this, index = int(rows.size())] {
            picked = index;
            Cleanup();
        };
        rows.push_back({.kind = Row::Kind::Choice, .label = label, .action = pick});
    }
    list().setRows(std::move(rows));
    list().setCurrent(current);
}

void Chooser::onSelect()
{
    if (list().currentRow())
        list().activateCurrent();
    else
        Cleanup();
}
