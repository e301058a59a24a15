#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"
#include "Tarvik/Tools/Files/FileTree.h"

/// The way to the file browsers, the technique manager, the file errors and the export of the logs.
class FileManagementControl final : public ToolsScreen {
public:
    explicit FileManagementControl(bool straight_to_last_opened);

    void refresh() override;

private:
    void chooseContent(FileTree::Place place);
    void browse(FileTree::Place place, FileTree::Content content);
    void chooseDirection();
    [[nodiscard]] bool hasTrainingVideos() const;
    void NavigateToLastFileOpened();
    void ExportLogs();
};
