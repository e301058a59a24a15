#pragma once

#include "Platform/Unit.h"
#include "Utilities/Storage/FileHandler.h"

class SystemHost;

/// The two operations that destroy the operator's data: the factory reset and the wipe of the SD card.
/// Each first gives the file queue a minute to finish, and changes nothing when it does not.
class Resetter : public QObject {
public:
    using Reinitialise = std::function<QCoro::Task<>()>;

    /// `reinitialise` returns the unit's services to their defaults.
    Resetter(Platform::Unit& unit, Utilities::FileHandler& files, SystemHost& host, Reinitialise reinitialise);

    [[nodiscard]] bool IsResetting() const { return resetting; }
    QCoro::Task<> PerformFactoryReset();
    QCoro::Task<> PerformSdWipe();
    /// Ends when the file queue is empty or has been stuck for a second. `action` is for the log.
    QCoro::Task<> WaitForFileProcessor(QString action);

private:
    /// True when the operation may go on; it must then `finish`.
    [[nodiscard]] QCoro::Task<bool> begin();
    void finish();

    Platform::Unit& unit;
    Utilities::FileHandler& files;
    SystemHost& host;
    Reinitialise reinitialise;
    bool resetting = false;
};
