#pragma once

#include "Tarvik/Widgets/Screen/ListScreen.h"

class ECController;
class TechSettingsControl;

/// The reference points of a calibration, in order: coupons, shims or defect depths, to add, change and delete.
class ReferencePointsConfig : public ListScreen {
    Q_OBJECT

public:
    enum class RefType { Conductivity, CoatingThickness, FlawDepth };

    ReferencePointsConfig(RefType kind, bool withBackArrow);

    void refresh() override;

private:
    [[nodiscard]] std::vector<Row> rowsOfPoints() const;
    void sortPoints();
    void followCoupons();
    void removePoint(int index);
    void addCalPoint();
    void deleteCalPoint();
    void edit(int index, bool adding);
    void finishEditing(bool cancelled);
    void showList(TechSettingsControl& editor, int index);
    void showKeypad(TechSettingsControl& editor, int index);

    void onEnd() override;

    const RefType reftype;
    ECController& controller;
    std::optional<int> edited; ///< The point whose editor is open. The list is not sorted until that closes.
    bool was_adding = false;
    std::optional<double> edited_depth; ///< What the depth being edited was.
};
