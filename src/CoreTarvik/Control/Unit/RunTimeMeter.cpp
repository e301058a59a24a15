/*
 * Adds the time of this session to the stored life totals, using one stopwatch started by resume
 * and one that follows the acquiring state. Suspend stops the first and saves; resume loads the
 * saved figures and starts a new session.
 */
#include "CoreTarvik/Control/Unit/RunTimeMeter.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"

namespace {

constexpr Base::Logger Log{"ECController"};

} // namespace

RunTimeMeter::RunTimeMeter(ECController& controller)
    : ControllerDuty(controller), runtime(unit.clock()), acqtime(unit.clock())
{
    connect(&controller, &ECController::isAcquiringChanged, this, [this] { acqtime.run(state.IsAcquiring()); });
    resume();
    Log.info("done loading runtimes");
}

RunTimes RunTimeMeter::totals() const
{
    return {stored.run + runtime.elapsed(), stored.acquisition + acqtime.elapsed()};
}

void RunTimeMeter::suspend()
{
    if (!runtime.running())
        return;
    runtime.run(false);
    files.SaveRunTimes(totals());
}

void RunTimeMeter::resume()
{
    if (runtime.running())
        return;
    files.LoadRunTimes(stored);
    // The loaded totals already hold what suspend saved, so time left on the watches would count
    // twice.
    acqtime.reset();
    runtime.reset();
    runtime.run(true);
}

std::chrono::seconds RunTimeMeter::Stopwatch::elapsed() const
{
    // Rounded down only after the spans are summed: two of 0.6 s give 1 s.
    return std::chrono::floor<std::chrono::seconds>(since ? counted + clock.now() - *since : counted);
}

void RunTimeMeter::Stopwatch::run(bool on)
{
    const Platform::Uptime now = clock.now();
    if (since)
        counted += now - *since;
    since = on ? std::optional(now) : std::nullopt;
}

void RunTimeMeter::Stopwatch::reset()
{
    counted = {};
    since.reset();
}
