#include "Tarvik/Widgets/Screen/ListScreen.h"

#include <QVBoxLayout>

ListScreen::ListScreen(QWidget* parent) : Screen(parent), rowList(new RowList)
{
    body().addWidget(rowList, 1);
}

void ListScreen::showRows(std::vector<Row> rows)
{
    rowList->setRows(std::move(rows));
    if (std::ranges::any_of(rowList->rows(), &Row::isSelectable))
        rowList->ensureCurrent();
}
