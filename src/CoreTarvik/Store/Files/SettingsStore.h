#pragma once

#include "Utilities/Storage/FileHandler.h"

#include <QCoroTask>

#include <chrono>

class DisplayOptions;
class SystemOptions;

/// How long the unit has been on, and acquiring, in its whole life.
struct RunTimes {
    std::chrono::seconds run{};
    std::chrono::seconds acquisition{};
};

/// What the unit remembers about itself: the two options files in the cache, and the run-time counters.
class SettingsStore {
public:
    explicit SettingsStore(Utilities::FileHandler& files) : files(files) {}

    bool SaveOptions(const DisplayOptions& options);
    /// A missing file leaves the options as they are.
    bool LoadOptions(DisplayOptions& options) const;

    bool SaveSystem(const SystemOptions& options);
    /// Ends when the radios are as the file says. Without a readable file they are switched off.
    QCoro::Task<bool> LoadSystem(SystemOptions& options) const;

    bool SaveRunTimes(const RunTimes& times);
    /// A missing file gives zeros. A short one gives false, and what it holds.
    bool LoadRunTimes(RunTimes& times) const;

private:
    Utilities::FileHandler& files;
};
