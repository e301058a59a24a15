#pragma once

#include "Tarvik/Shell/Panels/SidePanel.h"

class TarvoTechnique;

/// The techniques of the current application, to choose, copy or delete. The live technique has a row of its own while
/// it differs from its file.
class TechniqueList : public SidePanel {
    Q_OBJECT

public:
    explicit TechniqueList(QWidget* parent);
    ~TechniqueList() override;

    void refresh() override;

private:
    struct Entry {
        std::unique_ptr<TarvoTechnique> technique;
        /// What the row stands for, whatever name the technique gives itself. Empty for the live technique's own row.
        QString folder;
    };

    void checkPanelChange(TechFunction previous);
    void load();
    [[nodiscard]] int addLiveTechnique();
    /// Null while a question is open or the list is empty.
    [[nodiscard]] const Entry* currentEntry() const;

    void choose(int index);
    void copyTechnique();
    void deleteTechnique();
    void remove(int index);

    std::vector<Entry> entries;
};
