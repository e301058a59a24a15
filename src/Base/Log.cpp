/*
 * Hands each log event to every registered target. One mutex guards registration, numbering and
 * delivery, so events arrive in sequence order. A receiver must therefore not log, nor create or
 * destroy a target.
 */
#include "Base/Log.h"

#include <fmt/format.h>

#include <mutex>
#include <vector>

namespace Base {
namespace {

constinit std::mutex mutex;
constinit std::vector<const LogTarget*> targets;
constinit std::int64_t lastSequence = 0;

} // namespace

LogTarget::LogTarget(std::function<void(const LogEvent&)> receiver) : receiver(std::move(receiver))
{
    const std::scoped_lock lock(mutex);
    targets.push_back(this);
}

LogTarget::~LogTarget()
{
    const std::scoped_lock lock(mutex);
    std::erase(targets, this);
}

void Logger::write(LogLevel level, std::string_view message) const
{
    const std::scoped_lock lock(mutex);
    const LogEvent event{++lastSequence, level, name, message, cause};
    for (const LogTarget* target : targets)
        target->receive(event);
}

void Logger::writeFormatted(LogLevel level, std::string_view pattern, fmt::format_args args) const
{
    try {
        write(level, fmt::vformat(pattern, args));
    } catch (const fmt::format_error&) {
        // A pattern that does not fit its arguments is logged raw, without them.
        write(level, pattern);
    }
}

} // namespace Base
