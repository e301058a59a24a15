/*
 * Runs queued jobs on threads that are started on demand. The pool passes its calls to the current
 * `Shift`, which holds the queue, the counters and the threads, and whose workers loop in `work`.
 * Ending a shift is final: it drops its queue and ignores later jobs, until `EndShutdown` puts a
 * new shift in its place. The pool's mutex guards the `shift` pointer, and each shift's own mutex
 * guards its queue and counters.
 */
#include "PcLink/Messaging/Tools/CommsThreadPool.h"

#include "PcLink/Messaging/Failures.h"
#include "PcLink/Messaging/Tools/LinkLog.h"
#include "PcLink/Messaging/Tools/Threads.h"

#include <map>

namespace PcLink {

/// The queue and the threads from one shutdown to the next. Its threads own it, so a job may outlast the pool.
class CommsThreadPool::Shift : public std::enable_shared_from_this<Shift> {
public:
    void add(QueueItemPriority priority, std::function<void()>&& job, int mostThreads)
    {
        const std::lock_guard lock(mutex);
        if (over)
            return;
        // The difference is the number of free threads. With 3 threads, 2 of them busy, a first
        // job waits for the free one; a second finds one job already waiting and starts another
        // thread.
        if (std::ssize(jobs) >= threadCount - busyCount && threadCount < mostThreads) {
            threads.Start([self = shared_from_this()] { self->work(); });
            ++threadCount;
        }
        jobs.emplace(priority, std::move(job));
        changed.notify_one();
    }

    int waitingJobs()
    {
        const std::lock_guard lock(mutex);
        return static_cast<int>(jobs.size());
    }

    void end()
    {
        // Declared ahead of the lock so that it is destroyed after the unlock: the destructor of a
        // dropped job may then call back into the pool without deadlock.
        PriorityQueue dropped;
        const std::lock_guard lock(mutex);
        over = true;
        dropped.swap(jobs);
        changed.notify_all();
    }

    ThreadGroup threads;

private:
    using PriorityQueue = std::multimap<QueueItemPriority, std::function<void()>, std::greater<>>;
    static constexpr auto idleLife = 10s;

    void work()
    {
        std::unique_lock lock(mutex);
        // The wait gives false after 10 idle seconds, which ends the thread. Once past this line
        // the queue is not empty.
        while (changed.wait_for(lock, idleLife, [this] { return over || !jobs.empty(); }) && !over) {
            // The first entry has the highest priority, and a multimap keeps equal keys in order
            // of arrival. Extracting the node lets the job be moved out.
            std::function<void()> job = std::move(jobs.extract(jobs.begin()).mapped());
            ++busyCount;
            lock.unlock();
            // Moving the job into `run` destroys its captures before the lock is taken again.
            run(std::move(job));
            lock.lock();
            --busyCount;
        }
        --threadCount;
    }

    static void run(std::function<void()> job)
    {
        try {
            job();
        } catch (...) {
            // Nobody waits for a job's result, and the thread must live on.
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    PriorityQueue jobs;
    int threadCount = 0;
    int busyCount = 0;
    bool over = false;
};

CommsThreadPool::CommsThreadPool(const LinkLog& log, int mostThreads)
    : log(log), mostThreads(mostThreads), shift(std::make_shared<Shift>())
{
}

CommsThreadPool::~CommsThreadPool()
{
    shift->end();
}

std::shared_ptr<CommsThreadPool::Shift> CommsThreadPool::currentShift() const
{
    const std::lock_guard lock(mutex);
    return shift;
}

void CommsThreadPool::EnqueueItem(QueueItemPriority priority, std::function<void()> job)
{
    currentShift()->add(priority, std::move(job), mostThreads);
}

int CommsThreadPool::QueueCount() const
{
    return currentShift()->waitingJobs();
}

std::string CommsThreadPool::ToString() const
{
    return fmt::format("Queue Length:{}", QueueCount());
}

void CommsThreadPool::BeginShutdown()
{
    currentShift()->end();
}

void CommsThreadPool::EndShutdown(Milliseconds timeout)
{
    const auto ending = currentShift();
    // Ending twice does no harm, so `BeginShutdown` need not have been called.
    ending->end();
    for (int overdue = ending->threads.WaitForAll(2 * timeout); overdue > 0; --overdue)
        log.LogException(CommsSetupShutdownException("Managed threadpool shutdown error"));

    const std::lock_guard lock(mutex);
    // Of two overlapping shutdowns, the later one must not throw away the new shift, which may
    // already hold jobs.
    if (shift == ending)
        shift = std::make_shared<Shift>();
}

} // namespace PcLink
