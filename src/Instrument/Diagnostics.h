#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <vector>

/// The hardware's self-tests, in the order in which they run. The external ones need the test cable or a probe.
enum class DiagTest {
    PowerSupply,
    Temperature,
    GainDriveAccuracy,
    NoiseLevel,
    HardwareNull,
    Demodulation,
    ExternalGain,
    ExternalDrive,
    ExternalNoise,
    DigitalIo,
    FrequencyAccuracy,
    GainAsFound,
    GainCalibration,
    ArrayCheck,
};
constexpr int DiagTestCount = 14;

enum class DiagReportGroup { INT_DIAG, DIAGNOSTICS, DIAGNOSTICS_W_ARRAY, CAL_AS_FOUND, CALIBRATION };

enum class DiagAction { START, ABORT, PAUSE, CONTINUE };

/// The English names, which are also the keys of their translations.
[[nodiscard]] QString nameOf(DiagTest test);
[[nodiscard]] QString nameOf(DiagReportGroup group);

/// A request to the self-tests.
struct DiagControl {
    DiagAction Action = DiagAction::START;
    QDate Date; ///< Printed on the report of a run that this request starts.
    DiagReportGroup GroupTestReq = DiagReportGroup::INT_DIAG;
    bool FlippedScreen = false;

    /// Which tests the group holds, by `DiagTest`.
    [[nodiscard]] std::array<bool, DiagTestCount> TestStates() const;
    /// Only a group that needs nothing plugged in may be repeated unattended.
    [[nodiscard]] bool IterationsAllowed() const { return GroupTestReq == DiagReportGroup::INT_DIAG; }
};

/// One measured value and the band in which it must lie.
struct DiagReading {
    QString name;
    double value = 0;
    double low = 0;
    double high = 0;
    QString unit;

    [[nodiscard]] bool passes() const { return value >= low && value <= high; }
};

/// One test of a run.
struct SingleReport {
    enum class State { Waiting, Running, Finished };

    DiagTest Test = DiagTest::PowerSupply;
    State state = State::Waiting;
    std::vector<DiagReading> readings;

    /// Finished, with every reading in its band.
    [[nodiscard]] bool Result() const;
    [[nodiscard]] bool Pass() const { return Result(); }
    [[nodiscard]] bool Fail() const { return state == State::Finished && !Result(); }
    [[nodiscard]] bool IsRunning() const { return state == State::Running; }
    /// The readings that are out of their band, a line each.
    [[nodiscard]] QString Comments() const;
};

/// The progress and results of a run, as `ECInstrument::reportDiagnostics` last found them.
class DiagReport : public QObject {
    Q_OBJECT

public:
    enum class State { Done, Running, Paused };

    State state = State::Done;
    int NumTests = 0;
    int PercentInProgress = 0; ///< Of the running test.
    int PercentTotal = 0;
    QString GeneralMessage; ///< An English text, or such a text followed by " = " and a value.
    QString InstType = QStringLiteral("Tarvik");
    QString InstSN;
    QString FPGAVersion;
    QDate Date;
    std::vector<SingleReport> TestReports; ///< One for each test of the group, in order.

    [[nodiscard]] bool IsDone() const { return state == State::Done; }
    [[nodiscard]] bool IsRunning() const { return state == State::Running; }
    [[nodiscard]] bool IsPaused() const { return state == State::Paused; }
    [[nodiscard]] bool IsRunningOrPaused() const { return !IsDone(); }
    [[nodiscard]] bool IsDoneOrPaused() const { return !IsRunning(); }
    /// Whether there are tests, and all of them have finished and passed.
    [[nodiscard]] bool allPassed() const;

    /// Forgets the last run and counts as running.
    void PrepareForStart();
    /// Lists the group's tests as waiting, unless the report already holds them, and tells the listeners.
    void PopulateResults(const DiagControl& control);
    void NotifyAll() { emit changed(); }

    /// The report as a page of its own, for printing and filing.
    [[nodiscard]] QString toHTML(const DiagControl& control) const;

signals:
    void changed();
};
