#pragma once

#include "Base/Log.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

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

/// A reading of a clock that runs on steadily, whatever is done to the calendar.
using Uptime = std::chrono::nanoseconds;

/// Appends the log to one file a day, "Log - yyyyMMdd.log", and keeps today's and those of the 30 days before it on
/// which there were logs. Age is counted in those days, not read off the calendar, and only a day that the program ran
/// into counts: a date set a year ahead and put right again deletes nothing. A folder that cannot be written loses the
/// lines and disturbs nothing else.
class LogFile {
public:
    /// Gives the folder to log into, or none. It is asked again whenever the day's file has gone, as it goes with a
    /// card that is pulled or wiped, and must neither log nor make any folder but the last of its path: the file is
    /// never written where its folder is missing, so that a pulled card's folders do not come back on its mount point.
    using FolderChoice = std::function<std::optional<std::filesystem::path>()>;

    /// `chooseFolder`, `now` and `uptime` are called from whichever thread logs.
    LogFile(FolderChoice chooseFolder, CustomLayout layout, std::function<LocalTime()> now,
            std::function<Uptime()> uptime);
    ~LogFile();

private:
    struct Reading {
        LocalTime time;
        Uptime running;
    };

    void append(const LogEvent& event);
    /// Whether the calendar got to `reading` by running since the last line, rather than by being set.
    [[nodiscard]] bool ranTo(const Reading& reading) const;
    void openFileOf(std::chrono::local_days day, bool pruning);
    void deleteFilesOfOldDays(std::chrono::local_days today) const;

    FolderChoice chooseFolder;
    std::optional<std::filesystem::path> folder; ///< Of the open file.
    CustomLayout layout;
    std::function<LocalTime()> now;
    std::function<Uptime()> uptime;
    std::optional<Reading> last;
    std::chrono::local_days openDay{};
    std::unique_ptr<spdlog::logger> file;
    LogTarget target; // Last, so that it stops receiving before the file closes.
};

/// From now on, an uncaught exception or a fatal signal is logged before it ends the program.
void installCrashHandler();

} // namespace Base
