#pragma once

#include "Tarvik/Widgets/Screen/ListScreen.h"

/// A question with its answers, or any list to pick one entry from. It leaves the soft keys alone unless told to.
class Chooser : public ListScreen {
    Q_OBJECT

public:
    /// The texts are translated. `current` is highlighted at first; `RowList::none` highlights nothing.
    Chooser(const QString& title, const QStringList& labels, int current = 0, QWidget* parent = nullptr);

    void blankSoftKeys() { setSoftKeys(); }

    /// The entry that was picked; none when the operator backed out, whichever was highlighted.
    [[nodiscard]] std::optional<int> chosen() const { return picked; }

private:
    void onSelect() override;

    std::optional<int> picked;
};
