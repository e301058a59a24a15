#include "Base/LogFile.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace Base {
namespace {

using namespace std::chrono;

constexpr Logger Log{"GlobalCrashHandler"};
constexpr std::string_view namePrefix = "Log - ";
constexpr std::string_view nameSuffix = ".log";

/// The earlier days on which there were logs whose files are kept beside today's.
constexpr std::size_t earlierDaysKept = 30;

std::string fileNameOf(local_days day)
{
    const year_month_day date{day};
    return fmt::format("{}{:04}{:02}{:02}{}", namePrefix, int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), nameSuffix);
}

/// The day that a log file is named after; none for any other name.
std::optional<local_days> dayOfName(std::string_view name)
{
    constexpr std::size_t digits = 8;
    if (!name.starts_with(namePrefix) || !name.ends_with(nameSuffix) ||
        name.size() != namePrefix.size() + digits + nameSuffix.size())
        return std::nullopt;
    const std::string_view date = name.substr(namePrefix.size(), digits);
    unsigned number = 0;
    if (std::from_chars(date.data(), date.data() + date.size(), number).ptr != date.data() + date.size())
        return std::nullopt;
    const year_month_day day{year(int(number / 10000)), month(number / 100 % 100), std::chrono::day(number % 100)};
    return day.ok() ? std::optional(local_days(day)) : std::nullopt;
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

LogFile::LogFile(FolderChoice chooseFolder, CustomLayout layout, std::function<LocalTime()> now,
                 std::function<Uptime()> uptime)
    : chooseFolder(std::move(chooseFolder)), layout(std::move(layout)), now(std::move(now)), uptime(std::move(uptime)),
      target([this](const LogEvent& event) { append(event); })
{
}

LogFile::~LogFile() = default;

void LogFile::append(const LogEvent& event)
{
    const Reading reading{now(), uptime()};
    // The file is looked for each time because a card wipe deletes it under us, and pulling the card takes it away.
    std::error_code ignored;
    const local_days day = floor<days>(reading.time);
    if (day != openDay || !folder || !std::filesystem::exists(*folder / fileNameOf(day), ignored))
        openFileOf(day, ranTo(reading));
    last = reading;
    if (file)
        file->log(spdlog::level::info, layout.GetFormattedString(event, reading.time));
}

bool LogFile::ranTo(const Reading& reading) const
{
    // The two clocks drift apart a little, and the calendar is corrected now and then.
    constexpr auto drift = 1min;
    return !last || reading.time - last->time <= reading.running - last->running + drift;
}

void LogFile::openFileOf(local_days day, bool pruning)
{
    openDay = day;
    file.reset();
    folder = chooseFolder();
    // The sink would make the missing folders of the path, a pulled card's among them.
    if (std::error_code missing; !folder || !std::filesystem::is_directory(*folder, missing)) {
        folder.reset();
        return;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>((*folder / fileNameOf(day)).string());
        file = std::make_unique<spdlog::logger>("file", std::move(sink));
        file->set_pattern("%v");
        file->flush_on(spdlog::level::info);
        file->set_error_handler([](const std::string&) {});
        if (pruning)
            deleteFilesOfOldDays(day);
    } catch (const std::exception&) {
        // There is nowhere left to report this.
    }
}

void LogFile::deleteFilesOfOldDays(local_days today) const
{
    // A file of a later day is kept, and counts for nothing: the date was wrong then, or is wrong now.
    std::vector<std::pair<local_days, std::filesystem::path>> earlier;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        if (const std::optional<local_days> day = dayOfName(entry.path().filename().native()); day && *day < today)
            earlier.emplace_back(*day, entry.path());
    }
    if (earlier.size() <= earlierDaysKept)
        return;
    std::sort(earlier.begin(), earlier.end(), std::greater());
    for (auto old = earlier.begin() + std::ptrdiff_t(earlierDaysKept); old != earlier.end(); ++old)
        std::filesystem::remove(old->second);
}

void installCrashHandler()
{
    std::set_terminate(logUncaughtException);
    for (const int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(number, logFatalSignal);
}

} // namespace Base
