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

std::pair<int, int> ListScreen::withWholeRows(int top, int bottom) const
{
    const int listTop = rowList->mapTo(this, QPoint(0, 0)).y();
    for (int index = 0; index < rowList->count(); ++index) {
        const QRect row = rowList->rowRect(index).translated(0, listTop);
        if (row.top() < top && top <= row.bottom())
            top = row.top();
        if (row.top() < bottom && bottom <= row.bottom())
            bottom = row.bottom() + 1;
    }
    return {top, bottom};
}
