#pragma once

#include "CoreTarvik/State/Keys/KeyTable.h"
#include "Tarvik/Widgets/Screen/ListScreen.h"

class Chooser;
class ECController;

/// A list that lives as long as the main page and shows while its panel is open. It has no way back: the panel bar and
/// the soft keys lead away from it.
class SidePanel : public ListScreen {
    Q_OBJECT

protected:
    /// `arrows` and `select` are the actions that the key table binds for this panel.
    SidePanel(const Arrows& arrows, KeyAction select, QWidget* parent);

    /// Has the rows made again if they are in view.
    void refreshIfShown();
    /// Replaces the rows. A highlighted row that is no longer among them, such as a setting that the probe just
    /// attached has no use for, gives the highlight to the first row.
    void showSettingRows(std::vector<Row> rows);
    /// Puts a question over the foot of the rows. The soft keys are blank until it is answered, for what they offer
    /// applies to the rows and not to the question.
    void ask(Chooser* question, std::function<void()> whenAnswered = {});
    void onBack() override {}

    ECController& controller;
    AppState& state;
};
