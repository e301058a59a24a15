#pragma once

#include "Tarvik/Shell/Panels/SidePanel.h"
#include "Tarvik/Tools/ToolsScreens.h"

/// The unit's preferences and tools. While it is open the unit looks out for Bluetooth devices and remote displays, and
/// whatever a screen has changed is saved when that screen closes.
class ToolsView : public SidePanel {
    Q_OBJECT

public:
    explicit ToolsView(QWidget* parent);

    void refresh() override;

private:
    void checkPanelChange(ToolsFunction previous);
    void open(ToolsSettingsControlType kind, bool navigateToFile = false);
    void doneWithControl();

    std::optional<ToolsSettingsControlType> openKind;
};
