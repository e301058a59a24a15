#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"
#include "Utilities/Storage/BackgroundFileProcessor.h"

/// The copies and deletions that failed. The rows retry, overwrite or clear them all; the soft keys, the highlighted
/// one.
class FileErrorControl final : public ToolsScreen {
public:
    FileErrorControl();

    void refresh() override;

private:
    using Problems = std::vector<Utilities::FileManagementProblem>;

    /// None or one.
    [[nodiscard]] Problems selected() const;
    QCoro::Task<> retry(Problems problems);
    void overwrite(Problems problems);
    void copyAgain(const Utilities::FileManagementProblem& problem, bool force);
    void onRight() override { onDown(); }

    Utilities::BackgroundFileProcessor& Processor;
    /// Withdraws the questions of a retry about files on the USB drive, when it goes.
    std::stop_source questionsOverTheDrive;
};
