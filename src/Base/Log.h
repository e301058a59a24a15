#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Base {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Fatal };

struct LogEvent {
    std::int64_t sequence;
    LogLevel level;
    std::string_view logger;
    std::string_view message;
    std::string_view cause; ///< The error behind the message; empty when there is none.
};

/// Receives every log event for as long as it lives: on the logging thread, one event at a time.
class LogTarget {
public:
    explicit LogTarget(std::function<void(const LogEvent&)> receiver);
    ~LogTarget();
    LogTarget(const LogTarget&) = delete;
    LogTarget& operator=(const LogTarget&) = delete;

    void receive(const LogEvent& event) const { receiver(event); }

private:
    std::function<void(const LogEvent&)> receiver;
};

/// A named source of log lines, one per class, usable from any thread:
///
///     constexpr Base::Logger Log{"FileHandler"};
///     Log.info("copied {0} files", count);
///     Log.because(error).error("failed to create folder {0}", name);
///
/// A message without arguments is written as it stands. Anything with `toStdString()` counts as a text.
class Logger {
public:
    constexpr explicit Logger(std::string_view name) : name(name) {}

    /// This logger with the error behind the next line: an exception or a text. Use it within the same expression.
    template <class Cause>
    [[nodiscard]] auto because(const Cause& error) const;

    void trace(const auto& message, const auto&... args) const { log(LogLevel::Trace, message, args...); }
    void debug(const auto& message, const auto&... args) const { log(LogLevel::Debug, message, args...); }
    void info(const auto& message, const auto&... args) const { log(LogLevel::Info, message, args...); }
    void warn(const auto& message, const auto&... args) const { log(LogLevel::Warn, message, args...); }
    void error(const auto& message, const auto&... args) const { log(LogLevel::Error, message, args...); }
    void fatal(const auto& message, const auto&... args) const { log(LogLevel::Fatal, message, args...); }

    void log(LogLevel level, const auto& message, const auto&... args) const
    {
        if constexpr (sizeof...(args) == 0)
            write(level, plain(message));
        else
            writeFormatted(level, plain(message), fmt::make_format_args(plain(args)...));
    }

protected:
    std::string_view name;
    std::string_view cause;

private:
    template <class T>
    static decltype(auto) plain(const T& value)
    {
        if constexpr (requires { value.toStdString(); })
            return value.toStdString();
        else if constexpr (requires { value.native(); })
            return value.native();
        else if constexpr (std::is_base_of_v<std::exception, T>)
            return std::string_view(value.what());
        else
            return (value);
    }

    void write(LogLevel level, std::string_view message) const;
    void writeFormatted(LogLevel level, std::string_view pattern, fmt::format_args args) const;
};

template <class Cause>
auto Logger::because(const Cause& error) const
{
    struct WithCause : Logger {
        WithCause(const Logger& logger, std::string_view error) : Logger(logger), text(error) { cause = text; }
        WithCause(const WithCause&) = delete;
        std::string text;
    };
    return WithCause(*this, plain(error));
}

} // namespace Base
