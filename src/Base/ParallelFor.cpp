/*
 * Shares the indexes of one loop among the calling thread and the pool's waiting threads. The
 * caller publishes the loop, wakes them, claims indexes alongside and returns once none is
 * unfinished. Without a free pool it runs the loop alone.
 */
#include "Base/ParallelFor.h"

namespace Base {
namespace {

constinit std::atomic<WorkerPool*> current = nullptr;

} // namespace

WorkerPool::WorkerPool()
{
    for (int worker = 1; worker < workers; ++worker)
        threads.emplace_back([this] { serve(); });
    WorkerPool* none = nullptr;
    current.compare_exchange_strong(none, this);
}

WorkerPool::~WorkerPool()
{
    WorkerPool* self = this;
    current.compare_exchange_strong(self, nullptr);
    stopping = true;
    ++loopsStarted;
    loopsStarted.notify_all();
}

void WorkerPool::run(int count, const void* body, void (*call)(const void*, int))
{
    WorkerPool* const pool = current;
    if (count < 2 || !pool || pool->inUse.test_and_set()) {
        for (int index = 0; index < count; ++index)
            call(body, index);
        return;
    }

    pool->loopBody = body;
    pool->callBody = call;
    pool->unfinished = count;
    // Set last: a thread that sees an index to claim then also sees this loop's body and count.
    pool->unclaimed = count;
    ++pool->loopsStarted;
    pool->loopsStarted.notify_all();

    // The caller works too, so a short loop is over before a sleeping thread has woken, and waits for nobody.
    pool->work();
    while (const int left = pool->unfinished)
        pool->unfinished.wait(left);
    pool->inUse.clear();
}

void WorkerPool::serve()
{
    // Read before working, so that a loop begun meanwhile changes the number and the wait returns
    // at once.
    for (unsigned seen = loopsStarted; !stopping; seen = loopsStarted) {
        work();
        if (!stopping)
            loopsStarted.wait(seen);
    }
}

void WorkerPool::work()
{
    for (int left = unclaimed; left > 0; left = unclaimed) {
        if (!unclaimed.compare_exchange_weak(left, left - 1))
            continue;
        // Claimed from the top: a count of 3 gives 2, 1, 0.
        callBody(loopBody, left - 1);
        if (--unfinished == 0)
            unfinished.notify_one();
    }
}

} // namespace Base
