#include "Base/LogFile.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace Base {
namespace {

using namespace std::chrono;

constexpr Logger Log{"GlobalCrashHandler"};
constexpr days keptFor{30};

std::string fileNameOf(local_days day)
{
    const year_month_day date{day};
    return fmt::format("Log - {:04}{:02}{:02}.log", int(date.year()), unsigned(date.month()), unsigned(date.day()));
}

[[noreturn]] void logUncaughtException()
{
    try {
        if (const std::exception_ptr exception = std::current_exception())
            std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        Log.because(error).fatal("Unhandled exception");
    } catch (...) {
        Log.fatal("Unhandled exception");
    }
    std::abort();
}

void logFatalSignal(int number)
{
    // Logging is not safe in a signal handler. It is worth trying, and the alarm ends the program if it blocks.
    alarm(2);
    Log.because(strsignal(number)).fatal("Fatal signal");
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace

std::string CustomLayout::GetFormattedString(const LogEvent& event, LocalTime time) const
{
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return fmt::format("{}|{:02}/{:02}/{:02} {}:{:02}:{:02}.{:03}|{}|{}|{}|{}", event.sequence, unsigned(date.month()),
                       unsigned(date.day()), int(date.year()) % 100, clock.hours().count(), clock.minutes().count(),
                       clock.seconds().count(), clock.subseconds().count(), app, event.logger, event.message,
                       event.cause);
}

LogFile::LogFile(std::filesystem::path folder, CustomLayout layout, std::function<LocalTime()> now)
    : folder(std::move(folder)), layout(std::move(layout)), now(std::move(now)),
      target([this](const LogEvent& event) { append(event); })
{
}

LogFile::~LogFile() = default;

void LogFile::append(const LogEvent& event)
{
    const LocalTime time = now();
    // The file is looked for each time because a card wipe deletes it under us.
    std::error_code ignored;
    const local_days day = floor<days>(time);
    if (day != openDay || !std::filesystem::exists(folder / fileNameOf(day), ignored))
        openFileOf(day);
    if (file)
        file->log(spdlog::level::info, layout.GetFormattedString(event, time));
}

void LogFile::openFileOf(local_days day)
{
    openDay = day;
    file.reset();
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>((folder / fileNameOf(day)).string());
        file = std::make_unique<spdlog::logger>("file", std::move(sink));
        file->set_pattern("%v");
        file->flush_on(spdlog::level::info);
        file->set_error_handler([](const std::string&) {});
        deleteFilesBefore(day - keptFor);
    } catch (const std::exception&) {
        // There is nowhere left to report this.
    }
}

void LogFile::deleteFilesBefore(local_days day) const
{
    const std::string oldestKept = fileNameOf(day);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("Log - ") && name.size() == oldestKept.size() && name < oldestKept)
            std::filesystem::remove(entry);
    }
}

void installCrashHandler()
{
    std::set_terminate(logUncaughtException);
    for (const int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(number, logFatalSignal);
}

} // namespace Base
