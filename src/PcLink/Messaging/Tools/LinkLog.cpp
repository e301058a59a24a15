/*
 * Writes to the link's log while it is switched on, and appends notes to separate text files. Log
 * calls test the atomic `enabled` first and then copy the logger under the mutex, so the writing
 * itself holds no lock of this class. The note functions share none of that state and open their
 * file anew for each call.
 */
#include "PcLink/Messaging/Tools/LinkLog.h"

#include <fstream>
#include <unistd.h>

namespace PcLink {
namespace {

/// One unbuffered write to a file in append mode, which the kernel keeps whole.
void append(const std::filesystem::path& folder, std::string_view fileName, std::string_view text)
{
    std::ofstream file;
    // Set before opening, so that a missing folder or a failed write throws instead of passing
    // unnoticed.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    // The buffer has to be switched off before the file is opened to take effect.
    file.rdbuf()->pubsetbuf(nullptr, 0);
    file.open(folder / fmt::format("{}.txt", fileName), std::ios::app | std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace

void LinkLog::EnableLogging(Base::Logger newLogger)
{
    const std::lock_guard lock(mutex);
    // The logger is stored before the flag is raised, so a thread that sees logging enabled gets
    // the new logger.
    logger = newLogger;
    enabled = true;
}

Base::Logger LinkLog::Logger() const
{
    const std::lock_guard lock(mutex);
    return logger;
}

void LinkLog::LogException(const std::exception& failure, std::string_view comment, Base::LogLevel level) const
{
    if (enabled)
        Logger().because(failure).log(level, comment);
}

void LogTools::AppendStringToLogFile(const std::filesystem::path& folder, std::string_view fileName,
                                     std::string_view logString)
{
    append(folder, fileName.substr(0, 50), logString);
}

void LogTools::AppendStringToLogFile(const std::filesystem::path& folder, std::string_view fileName,
                                     std::string_view logString, LocalTime now)
{
    using namespace std::chrono;
    // Taking away the whole days leaves the time since midnight, which is then split into its
    // parts.
    const hh_mm_ss time(floor<milliseconds>(now - floor<days>(now)));
    append(folder, fileName,
           fmt::format("{}.{}.{}.{} [{}] {}\r\n", time.hours().count(), time.minutes().count(), time.seconds().count(),
                       time.subseconds().count(), ::gettid(), logString));
}

} // namespace PcLink
