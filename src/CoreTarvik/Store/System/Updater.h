#pragma once

#include "Base/SafeFile.h"
#include "Platform/Unit.h"
#include "Utilities/Storage/FileHandler.h"

/// Installs a software update, and follows the operating system's update check.
class Updater : public QObject {
    Q_OBJECT

public:
    /// `isWatched` tells whether anybody still reads the output.
    Updater(Platform::Unit& unit, Utilities::FileHandler& files, std::function<bool()> isWatched);

    /// From the start of a software update to its failure, or to the restart that installs what it committed.
    enum class State { Idle, Installing, Committed };

    /// Installs the package that `chosen` identified when the operator chose it; another file of that name by the time
    /// it is read, as on another drive put in the place of the first, fails the update. Does nothing while another is
    /// under way.
    QCoro::Task<> PerformSoftwareUpdate(Utilities::Path package, std::optional<Base::FileIdentity> chosen);
    QCoro::Task<QString> PerformWindowsUpdate(bool force);

    [[nodiscard]] State SoftwareUpdateState() const { return state; }
    /// All that the software update under way has said so far.
    [[nodiscard]] const QString& SoftwareUpdateTranscript() const { return transcript; }
    /// What the system refused once the update had committed: the restart that installs it, or the switch-off that
    /// the operator asked for meanwhile. The unit stays up, and only the operator asks again.
    [[nodiscard]] std::optional<Platform::PowerRequest> RefusedAfterCommit() const { return refusedAfterCommit; }

signals:
    void Output(const QString& text);
    /// The software update has committed or failed.
    void SoftwareUpdateEnded();

private:
    // These give false after a failure, which they have logged, and when this object has gone meanwhile.
    [[nodiscard]] QCoro::Task<bool> unpack(Utilities::Path package, std::optional<Base::FileIdentity> chosen,
                                           Utilities::OptionalPath folder);
    [[nodiscard]] QCoro::Task<bool> stageAndCommit(Utilities::Path folder);
    [[nodiscard]] QCoro::Task<bool> awaitCheckLog();

    [[nodiscard]] QCoro::Task<std::optional<int>> runTool(QStringList arguments);
    /// Outputs the lines after the first `shown` and counts them there. True once the check is complete.
    bool relayCheckLog(qsizetype& shown);
    [[nodiscard]] Utilities::OptionalPath checkLog() const;
    /// Output of the software update.
    void say(const QString& text);

    Platform::Unit& unit;
    Utilities::FileHandler& files;
    std::function<bool()> isWatched;
    State state = State::Idle;
    QString transcript;
    std::optional<Platform::PowerRequest> refusedAfterCommit;
};
