#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"
#include "Tarvik/Tools/Unit/DiagnosticsSeries.h"

/// The hardware's self-tests: running them, their results, and their saved reports. Leaving it aborts a run.
class DiagnosticsControl final : public ToolsScreen {
public:
    DiagnosticsControl();

    void refresh() override;
    [[nodiscard]] const QString& GeneralMessage() const { return series.message(); }
    /// Shown in the colour of a failure.
    [[nodiscard]] bool GeneralMessageIsBad() const { return series.messageTellsOfAFailure(); }

private:
    class Progress;

    void addRunRows(std::vector<Row>& rows);
    void addSetupRows(std::vector<Row>& rows);
    void addResults(std::vector<Row>& rows) const;
    void followRunningTest();
    void typeIterations();
    void viewReport();
    void flipScreen();
    void onEnd() override { series.end(); }

    DiagnosticsSeries series;
    Progress* progress;
    std::optional<DiagTest> followed;
};
