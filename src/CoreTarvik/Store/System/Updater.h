#pragma once

#include "Platform/Unit.h"
#include "Utilities/Storage/FileHandler.h"

/// Installs a software update, and follows the operating system's update check.
class Updater : public QObject {
    Q_OBJECT

public:
    /// `isWatched` tells whether anybody still reads the output.
    Updater(Platform::Unit& unit, Utilities::FileHandler& files, std::function<bool()> isWatched);

    QCoro::Task<> PerformSoftwareUpdate(Utilities::Path package);
    QCoro::Task<QString> PerformWindowsUpdate(bool force);

signals:
    void Output(const QString& text);

private:
    // These give false after a failure, which they have logged, and when this object has gone meanwhile.
    [[nodiscard]] QCoro::Task<bool> unpack(Utilities::Path package, Utilities::OptionalPath folder);
    [[nodiscard]] QCoro::Task<bool> stageAndCommit(Utilities::Path folder);
    [[nodiscard]] QCoro::Task<bool> awaitCheckLog();

    [[nodiscard]] QCoro::Task<std::optional<int>> runTool(QStringList arguments);
    /// Outputs the lines after the first `shown` and counts them there. True once the check is complete.
    bool relayCheckLog(qsizetype& shown);
    [[nodiscard]] Utilities::OptionalPath checkLog() const;

    Platform::Unit& unit;
    Utilities::FileHandler& files;
    std::function<bool()> isWatched;
};
