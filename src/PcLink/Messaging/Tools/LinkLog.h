#pragma once

#include "Base/Log.h"
#include "PcLink/Messaging/Tools/Text.h"
#include "PcLink/Messaging/Tools/Time.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace PcLink {

/// The link's log, which is silent until it is switched on.
class LinkLog {
public:
    void EnableLogging(Base::Logger logger = Base::Logger("LinkHub"));
    void DisableLogging() { enabled = false; }
    [[nodiscard]] bool LoggingEnabled() const { return enabled; }

    void trace(const auto& message, const auto&... args) const { log(Base::LogLevel::Trace, message, args...); }
    void debug(const auto& message, const auto&... args) const { log(Base::LogLevel::Debug, message, args...); }
    void info(const auto& message, const auto&... args) const { log(Base::LogLevel::Info, message, args...); }
    void warn(const auto& message, const auto&... args) const { log(Base::LogLevel::Warn, message, args...); }
    void error(const auto& message, const auto&... args) const { log(Base::LogLevel::Error, message, args...); }
    void fatal(const auto& message, const auto&... args) const { log(Base::LogLevel::Fatal, message, args...); }

    /// Reports a failure that is not passed on.
    void LogException(const std::exception& failure, std::string_view comment = {},
                      Base::LogLevel level = Base::LogLevel::Fatal) const;

    /// Runs `work`, and reports its failure in place of passing it on.
    void guard(const auto& work, std::string_view comment = {}) const
    {
        try {
            work();
        } catch (const std::exception& failure) {
            LogException(failure, comment);
        }
    }

private:
    void log(Base::LogLevel level, const auto& message, const auto&... args) const
    {
        if (enabled)
            Logger().log(level, message, args...);
    }
    [[nodiscard]] Base::Logger Logger() const;

    std::atomic<bool> enabled = false;
    mutable std::mutex mutex;
    Base::Logger logger{"LinkHub"};
};

/// Text files of notes, apart from the log.
namespace LogTools {

/// Appends to `fileName`.txt in `folder`, using the name's first 50 characters. Appends never interleave.
void AppendStringToLogFile(const std::filesystem::path& folder, std::string_view fileName, std::string_view logString);
/// Appends one line, headed by the time of day and the thread's number: "14.5.9.87 [12] connection lost".
void AppendStringToLogFile(const std::filesystem::path& folder, std::string_view fileName, std::string_view logString,
                           LocalTime now);

} // namespace LogTools
} // namespace PcLink
