/*
 * Edits one of three lists of reference points: conductivity coupons and coating thicknesses in
 * the technique, or defect depths in the data set. Adding appends an empty point and opens its
 * editor; when the editor closes, finishEditing() drops a cancelled or repeated point and sorts
 * the rest. Between edit() and finishEditing(), `edited`, `was_adding` and `edited_depth` describe
 * the point in work, by its index in the unsorted list. Depths go through replaceDepths(), because
 * each channel's measured points are keyed by depth index and must move along.
 */
#include "Tarvik/Editors/Views/ReferencePointsConfig.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Editors/TechSettingsControl.h"
#include "Tarvik/Editors/Views/MaterialChooser.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

namespace {

template <class T>
std::vector<T> without(std::vector<T> points, int index)
{
    // Works on its own copy. An index past the end leaves the list unchanged; a negative one must
    // not be passed.
    if (index < std::ssize(points))
        points.erase(points.begin() + index);
    return points;
}

template <class T>
std::vector<T> withOneMore(std::vector<T> points)
{
    // The new element is value-initialized, so a new depth or thickness starts at 0.
    points.emplace_back();
    return points;
}

/// Gives the data set other depths. What each channel measured on a depth goes with that depth to its new place, or
/// away.
void replaceDepths(ECController& controller, std::vector<double> depths)
{
    ECData& data = controller.Data();
    // A copy, since the old depths are needed to translate each channel's old indices.
    const std::vector<double> before = data.DefectRefs();
    for (const auto& channel : data.channels()) {
        DepthCurveSettings& curve = channel->depth.active();
        // The exchange empties the channel's map and walks the old contents, so the map can be
        // refilled meanwhile. Depths are matched by exact value: when 3, 1, 2 becomes 1, 2, 3, the
        // point at index 0 moves to index 2. A point whose depth is gone is dropped, and if two
        // points land on one place, emplace() keeps the first.
        for (const auto& [index, point] : std::exchange(curve.cal_pts, {})) {
            const auto place = index < std::ssize(before) ? std::ranges::find(depths, before[index]) : depths.end();
            if (place != depths.end())
                curve.cal_pts.emplace(int(place - depths.begin()), point);
        }
    }
    data.depthCurves().setDefectRefs(std::move(depths));
    // Comes after both the points and the depths are in place, as their indices must match when
    // the curves are calculated.
    data.calibrateCurves();
    controller.RequestSetupSave();
    controller.Refresh();
}

/// What was measured on a depth says nothing of the depth typed over it.
void forgetDepthPoints(ECData& data, int index)
{
    for (const auto& channel : data.channels())
        channel->depth.active().cal_pts.erase(index);
}

} // namespace

ReferencePointsConfig::ReferencePointsConfig(RefType kind, bool withBackArrow)
    : reftype(kind), controller(ECController::me())
{
    if (!withBackArrow)
        HideBackButton();
    // Sorting comes first, so that the row indices built by refresh() match the stored points.
    sortPoints();
    refresh();
}

void ReferencePointsConfig::refresh()
{
    setTitle(Aapp::Translate(reftype == RefType::Conductivity ? TR_KEY("Conductivity Coupons")
                             : reftype == RefType::FlawDepth  ? TR_KEY("Defect Depth Reference Points")
                                                              : TR_KEY("Coating Thickness Reference Points")));
    std::vector<Row> rows = rowsOfPoints();
    for (int index = 0; Row & row : rows) {
        row.opens = true;
        row.action = [this, index = index++] { edit(index, false); };
    }
    // Added after the loop that hands out the edit actions, so the note cannot be opened.
    if (rows.empty())
        rows.push_back({.kind = Row::Kind::Note, .label = Aapp::Translate("None")});
    showRows(std::move(rows));
    // With an editor open, the soft keys that edit() or showList() has set must stay.
    if (SpecificContent())
        return;
    setSoftKey(ButtonType::Btn1, {Aapp::Translate("Delete"), [this] { deleteCalPoint(); }});
    setSoftKey(ButtonType::Btn2, {Aapp::Translate("Add"), [this] { addCalPoint(); }});
    if (reftype == RefType::FlawDepth)
        setSoftKey(ButtonType::Btn3, {Aapp::Translate("Done"), [this] { Cleanup(); }});
    else
        returnSoftKey(ButtonType::Btn3);
}

std::vector<Row> ReferencePointsConfig::rowsOfPoints() const
{
    const DisplayOptions& options = controller.Options();
    std::vector<Row> rows;
    if (reftype == RefType::Conductivity) {
        for (const Material& coupon : controller.Technique().ConductivityRefs())
            rows.push_back({.label = coupon.display_string(options.ConductivityUnit()), .detail = coupon.name});
        return rows;
    }
    const bool depths = reftype == RefType::FlawDepth;
    const ThicknessUnit unit = depths ? ThicknessUnit(options.DepthUnit()) : ThicknessUnit(options.LiftoffUnit());
    for (const double point : depths ? controller.Data().DefectRefs() : controller.Technique().LiftoffRefs())
        rows.push_back({.label = unit.SystemValToDisplayString(point)});
    return rows;
}

void ReferencePointsConfig::sortPoints()
{
    switch (reftype) {
    case RefType::Conductivity: controller.Technique().SortConductivityRefs(); break;
    case RefType::CoatingThickness: controller.Technique().SortLiftoffRefs(); break;
    // Depths take the longer way so that the measured points follow the new order.
    case RefType::FlawDepth: replaceDepths(controller, sortedReferences(controller.Data().DefectRefs()));
    }
    followCoupons();
}

void ReferencePointsConfig::followCoupons()
{
    // Depths are left out here, because replaceDepths() has already recalibrated, requested the
    // save and refreshed.
    if (reftype != RefType::FlawDepth)
        controller.ReferencesEdited();
}

void ReferencePointsConfig::removePoint(int index)
{
    TarvoTechnique& technique = controller.Technique();
    switch (reftype) {
    case RefType::Conductivity: technique.setConductivityRefs(without(technique.ConductivityRefs(), index)); break;
    case RefType::CoatingThickness: technique.setLiftoffRefs(without(technique.LiftoffRefs(), index)); break;
    case RefType::FlawDepth:
        // Has to come before the list shrinks. replaceDepths() matches by value, so with depths 1,
        // 2, 2 the point of a removed index 2 could otherwise pass to the equal depth at index 1.
        forgetDepthPoints(controller.Data(), index);
        replaceDepths(controller, without(controller.Data().DefectRefs(), index));
    }
}

void ReferencePointsConfig::addCalPoint()
{
    TarvoTechnique& technique = controller.Technique();
    switch (reftype) {
    case RefType::Conductivity: technique.setConductivityRefs(withOneMore(technique.ConductivityRefs())); break;
    case RefType::CoatingThickness: technique.setLiftoffRefs(withOneMore(technique.LiftoffRefs())); break;
    case RefType::FlawDepth: replaceDepths(controller, withOneMore(controller.Data().DefectRefs()));
    }
    // The new point is not sorted in yet, so it is the last row. The rows must be rebuilt before
    // that row can be selected and edited.
    refresh();
    list().setCurrent(list().count() - 1);
    edit(list().current(), true);
}

void ReferencePointsConfig::deleteCalPoint()
{
    if (list().currentRow())
        removePoint(list().current());
    // Removing a point keeps the order of the others, so nothing is sorted here.
    followCoupons();
    refresh();
}

void ReferencePointsConfig::edit(int index, bool adding)
{
    using enum TechSettingsControlType;
    auto* const editor = new TechSettingsControl(reftype == RefType::Conductivity ? ConductivityRef
                                                 : reftype == RefType::FlawDepth  ? DefectRef
                                                                                  : LiftoffRef,
                                                 &controller.Technique(), {.target = index});
    setSoftKeys({Aapp::Translate("Cancel"), [editor] { editor->CancelKeypad(); }});
    if (reftype == RefType::Conductivity)
        setSoftKey(ButtonType::Btn2, {Aapp::Translate("List"), [=, this] { showList(*editor, index); }});

    edited = index;
    was_adding = adding;
    const std::vector<double>& depths = controller.Data().DefectRefs();
    // Remembered for an existing depth, so that finishEditing() can tell whether it changed. A
    // newly added depth has no earlier value to compare.
    edited_depth = reftype == RefType::FlawDepth && !adding && index < std::ssize(depths) ? std::optional(depths[index])
                                                                                          : std::nullopt;
    openChild(editor, Cover::Whole, [=, this] {
        // The label is taken before finishEditing() sorts, while the index still names the edited
        // point. Afterwards the row is found again by that label; if it is gone, as after a
        // cancelled addition, the last row is selected.
        const std::vector<Row> unsorted = rowsOfPoints();
        const QString label = index < std::ssize(unsorted) ? unsorted[index].label : QString();
        finishEditing(editor->Cancelled());
        refresh();
        const auto moved = std::ranges::find(list().rows(), label, &Row::label);
        list().setCurrent(std::min(int(moved - list().rows().begin()), list().count() - 1));
    });
}

void ReferencePointsConfig::finishEditing(bool cancelled)
{
    // Taking the index also clears it, so onEnd() does not finish the same edit twice. An edit
    // must be open, or value() throws.
    const int index = std::exchange(edited, std::nullopt).value();
    // A depth that is typed a second time goes, so that what was measured on the first stays.
    const std::vector<double>& depths = controller.Data().DefectRefs();
    // Typing the same depth again keeps its measurements; any other value drops them.
    if (const std::optional<double> before = std::exchange(edited_depth, std::nullopt);
        before && index < std::ssize(depths) && depths[index] != *before)
        forgetDepthPoints(controller.Data(), index);
    // sortedReferences() returns fewer entries than it was given when a depth occurs twice. If 3
    // in the list 1, 2, 3 is changed to 2, the sorted list has two entries, index 2 is removed,
    // and the first 2 keeps its measured point.
    const bool repeated = reftype == RefType::FlawDepth && sortedReferences(depths).size() < depths.size();
    if ((was_adding && cancelled) || repeated)
        removePoint(index);
    sortPoints();
}

void ReferencePointsConfig::onEnd()
{
    // Reached with an edit still open when the screen is closed from outside. It counts as
    // cancelled, so a point just added is removed again.
    if (edited)
        finishEditing(true);
}

void ReferencePointsConfig::showList(TechSettingsControl& editor, int index)
{
    auto* const chooser = new MaterialChooser(controller.Technique().ConductivityRefs().at(index), false);
    // The editor is the connection's context, so the connection ends with it. The coupon is stored
    // before the chooser closes.
    connect(chooser, &MaterialChooser::materialChosen, &editor, [this, chooser, index](const Material& material) {
        controller.Technique().SetConductivityRef(index, material);
        chooser->Cleanup();
    });
    chooser->HideBackButton();
    editor.openNested(chooser, true);
    // The second key switches between list and keypad: each of the two methods gives it the action
    // that leads to the other.
    setSoftKey(ButtonType::Btn2, {Aapp::Translate("Keypad"), [this, &editor, index] { showKeypad(editor, index); }});
}

void ReferencePointsConfig::showKeypad(TechSettingsControl& editor, int index)
{
    // The material list is closed before the keypad is shown in the same editor.
    editor.closeChild();
    editor.showKeypad();
    setSoftKey(ButtonType::Btn2, {Aapp::Translate("Materials"), [this, &editor, index] { showList(editor, index); }});
}
