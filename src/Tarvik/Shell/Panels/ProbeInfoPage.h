#pragma once

#include "Tarvik/Shell/Panels/SettingsPanel.h"

/// The attached array and its encoder: what it is, how much it has been used, and how its counts become distances.
class ProbeInfoPage : public SettingsPanel {
    Q_OBJECT

public:
    explicit ProbeInfoPage(QWidget* parent);

private:
    [[nodiscard]] QString heading() const override;
    [[nodiscard]] std::vector<SettingRow> settingRows() const override;
    [[nodiscard]] bool isEditing() const override;
    void beginEditing() override;
    [[nodiscard]] TechSettingsControl::Subject subjectOf(std::optional<int> channel) const override;

    void checkPanelChange();
    void disableProbeEdit();
};
