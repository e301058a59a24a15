#pragma once

#include "Base/Log.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace spdlog {
class logger;
}

namespace Base {

/// A reading of the unit's wall clock, in its own time zone.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

/// The layout of a log line: sequence, time, application, logger, message and cause, separated by bars.
struct CustomLayout {
    std::string app;

    [[nodiscard]] std::string GetFormattedString(const LogEvent& event, LocalTime time) const;
};

/// Appends the log to one file a day, "Log - yyyyMMdd.log", and deletes the files older than 30 days.
/// A folder that cannot be written loses the lines and disturbs nothing else.
class LogFile {
public:
    /// `now` is called from whichever thread logs.
    LogFile(std::filesystem::path folder, CustomLayout layout, std::function<LocalTime()> now);
    ~LogFile();

private:
    void append(const LogEvent& event);
    void openFileOf(std::chrono::local_days day);
    void deleteFilesBefore(std::chrono::local_days day) const;

    std::filesystem::path folder;
    CustomLayout layout;
    std::function<LocalTime()> now;
    std::chrono::local_days openDay{};
    std::unique_ptr<spdlog::logger> file;
    LogTarget target; // Last, so that it stops receiving before the file closes.
};

/// From now on, an uncaught exception or a fatal signal is logged before it ends the program.
void installCrashHandler();

} // namespace Base
