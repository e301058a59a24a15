#pragma once

#include "Tarvik/Editors/KeypadHelp.h"
#include "Tarvik/Editors/TechSettingsControl.h"
#include "Tarvik/Shell/Panels/SidePanel.h"

/// A row of a `SettingsPanel`. Without a type it is only there to be read.
struct SettingRow {
    Row row;
    std::optional<TechSettingsControlType> type;
    std::optional<int> channel; ///< The technique's channel whose setting it is.
};

/// A panel of settings that is either browsed, when the arrows scroll it, or edited, when they move a highlight and
/// Select opens the row's editor. Touching a row begins the editing.
class SettingsPanel : public SidePanel {
    Q_OBJECT

public:
    void refresh() final;

protected:
    SettingsPanel(const Arrows& arrows, KeyAction select, QWidget* parent);

    [[nodiscard]] virtual QString heading() const = 0;
    [[nodiscard]] virtual std::vector<SettingRow> settingRows() const = 0;
    [[nodiscard]] virtual bool isEditing() const = 0;
    /// For a row touched while browsing. It may refuse.
    virtual void beginEditing() = 0;
    [[nodiscard]] virtual TechSettingsControl::Subject subjectOf(std::optional<int> channel) const = 0;
    virtual void beforeEditing(TechSettingsControlType) {}
    virtual void afterEditing(TechSettingsControlType) {}

    /// Closes the open editor or question, as though the operator had.
    void doneWithControl();
    /// An editor opens only while editing, so one that is open once the editing has ended by some other way, as a
    /// suspension ends it, is left over: it goes, and what was half typed in it goes with it.
    void closeEditorOfEndedEditing();

private:
    void openEditor(TechSettingsControlType type, std::optional<int> channel);
    void step(int direction);
    void onUp() override { step(-1); }
    void onDown() override { step(1); }
    void onSelect() override;
    /// Under an editor's keypad the help line names the keypad's keys.
    void innermostChanged() override;

    KeypadHelp help;
};
