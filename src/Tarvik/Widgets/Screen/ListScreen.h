#pragma once

#include "Tarvik/Widgets/Screen/RowList.h"
#include "Tarvik/Widgets/Screen/Screen.h"

/// The commonest screen: a title over one list. Up and Down move the highlight, Select and Right act on its row, and
/// Left goes back. Derive from it, and call `showRows` from `refresh`.
class ListScreen : public Screen {
    Q_OBJECT

public:
    explicit ListScreen(QWidget* parent = nullptr);

    [[nodiscard]] RowList& list() const { return *rowList; }

protected:
    /// Replaces the rows and makes sure that one is highlighted.
    void showRows(std::vector<Row> rows);

    void onUp() override { rowList->moveCurrent(-1); }
    void onDown() override { rowList->moveCurrent(1); }
    void onSelect() override { rowList->activateCurrent(); }
    [[nodiscard]] std::pair<int, int> withWholeRows(int top, int bottom) const override;

private:
    RowList* rowList;
};
