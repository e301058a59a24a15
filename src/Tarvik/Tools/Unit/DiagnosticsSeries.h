#pragma once

#include "Instrument/Diagnostics.h"
#include "Platform/Clock.h"

#include <QCoroTask>

class ECController;

/// Runs the self-tests, again and again while they pass, and saves the report of the last run.
class DiagnosticsSeries : public QObject {
    Q_OBJECT

public:
    explicit DiagnosticsSeries(ECController& controller);

    DiagControl control;
    DiagReport report;

    /// How many runs are asked for; 0 runs once. It is remembered from one opening of the screen to the next.
    [[nodiscard]] static int iterations();
    void setIterations(int count);

    /// Or resumes.
    void start();
    void pause();
    void abort();
    /// Aborts, and stops following the instrument.
    void end();

    /// Translated.
    [[nodiscard]] const QString& message() const { return generalMessage; }
    /// The message tells of tests that failed, a report not saved or an export that failed, and not of its success.
    [[nodiscard]] bool messageTellsOfAFailure() const { return failureTold; }
    /// The HTML last saved for the present group; empty when there is none.
    [[nodiscard]] QString savedReport() const;
    QCoro::Task<> exportReports();

signals:
    void changed();

private:
    void poll();
    /// False when the series is over and its report could not be saved.
    [[nodiscard]] bool finishRun();
    /// The controller has aborted the run that this series started (a lost link, a start of acquisition): nothing of
    /// it is kept.
    [[nodiscard]] bool endedElsewhere() const;
    [[nodiscard]] QString BuildDiagFileName() const;

    ECController& controller;
    Platform::Timer timer;
    int iterations_remaining = 0;
    QString generalMessage;
    bool failureTold = false;
};
