#pragma once

#include "Tarvik/Shell/Panels/SettingsPanel.h"

class TarvoTechnique;

/// The live technique's settings, to read, edit and save.
class TechniqueView : public SettingsPanel {
    Q_OBJECT

public:
    explicit TechniqueView(QWidget* parent);

    void ScrollToTop() { list().scrollToTop(); }

private:
    [[nodiscard]] QString heading() const override;
    [[nodiscard]] std::vector<SettingRow> settingRows() const override;
    [[nodiscard]] bool isEditing() const override;
    void beginEditing() override;
    [[nodiscard]] TechSettingsControl::Subject subjectOf(std::optional<int> channel) const override;
    void beforeEditing(TechSettingsControlType type) override;
    void afterEditing(TechSettingsControlType type) override;

    /// What the Edit key does; the key locks itself.
    void startEditing();
    void checkPanelChange(TechFunction previous);
    void disableTechEdit();

    void saveTechnique();
    void offerCopyOfLocked();
    void askAboutOriginal();
    /// A technique saved under another name of its application takes the set-up of its old one along.
    void saveWithSetup();

    TarvoTechnique& technique;
    /// As the open editor found it.
    ProbeType probeBeforeEditing{};
};
