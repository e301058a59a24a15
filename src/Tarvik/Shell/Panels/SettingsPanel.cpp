/*
 * Builds the list from the rows that a subclass describes and opens their editors. `isEditing` is
 * asked anew at each key, touch and refresh, so the mode is not stored here. `afterEditing`
 * follows an editor that finishes by itself as well as one closed through `doneWithControl`.
 */
#include "Tarvik/Shell/Panels/SettingsPanel.h"

namespace {

constexpr int browsingStep = 20;

} // namespace

SettingsPanel::SettingsPanel(const Arrows& arrows, KeyAction select, QWidget* parent)
    : SidePanel(arrows, select, parent)
{
    list().setTapHandler([this](int index, bool) {
        if (!isEditing())
            beginEditing();
        // The mode is asked again because `beginEditing` may refuse, in which case the touch opens
        // nothing.
        if (isEditing())
            list().activate(index);
    });
}

void SettingsPanel::refresh()
{
    setTitle(heading());
    std::vector<Row> rows;
    for (auto [row, type, channel] : settingRows()) {
        if (type) {
            row.opens = isEditing();
            // Type 7 gives "7/-1" without a channel and "7/2" for channel 2. `showSettingRows`
            // follows the highlight by this id.
            row.id = Utilities::format("{0}/{1}", static_cast<int>(*type), channel.value_or(-1));
            row.action = [this, type = *type, channel = channel] { openEditor(type, channel); };
        }
        rows.push_back(std::move(row));
    }
    list().setHighlightShown(isEditing());
    showSettingRows(std::move(rows));
}

void SettingsPanel::doneWithControl()
{
    // The type is read before the child closes. A child that is not a setting editor, such as a
    // question, closes without `afterEditing`.
    const auto* const editor = qobject_cast<TechSettingsControl*>(SpecificContent());
    const std::optional<TechSettingsControlType> edited = editor ? std::optional(editor->type()) : std::nullopt;
    closeChild();
    if (edited)
        afterEditing(*edited);
}

void SettingsPanel::closeEditorOfEndedEditing()
{
    SettingScreen* innermost = qobject_cast<TechSettingsControl*>(SpecificContent());
    if (isEditing() || !innermost)
        return;
    // Editors can be nested, so the keypad to cancel is that of the deepest one.
    while (auto* nested = qobject_cast<SettingScreen*>(innermost->SpecificContent()))
        innermost = nested;
    innermost->CancelKeypad();
    doneWithControl();
}

void SettingsPanel::openEditor(TechSettingsControlType type, std::optional<int> channel)
{
    beforeEditing(type);
    openChild(new TechSettingsControl(type, subjectOf(channel)), Cover::Whole, [this, type] { afterEditing(type); });
}

void SettingsPanel::step(int direction)
{
    if (isEditing())
        list().moveCurrent(direction);
    else
        list().scrollBy(direction * browsingStep);
}

void SettingsPanel::onSelect()
{
    if (isEditing())
        list().activateCurrent();
}

void SettingsPanel::innermostChanged()
{
    help.update(state, innermost());
}
