#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Base {

/// The one pool behind `parallelFor`: three threads that join the calling one. While no pool exists, loops run on the
/// calling thread alone.
class WorkerPool {
public:
    static constexpr int workers = 4;

    WorkerPool();
    ~WorkerPool();

    /// Calls `call(body, index)` for every index below `count`. Use `parallelFor`.
    static void run(int count, const void* body, void (*call)(const void*, int));

private:
    void serve();
    void work();

    std::atomic_flag inUse;
    std::atomic<unsigned> loopsStarted = 0;
    std::atomic<int> unclaimed = 0;
    std::atomic<int> unfinished = 0;
    std::atomic<bool> stopping = false;
    const void* loopBody = nullptr;
    void (*callBody)(const void*, int) = nullptr;
    std::vector<std::jthread> threads;
};

/// Runs `body(0)` to `body(count - 1)`, up to four at a time and in no fixed order, and returns when all are done.
/// It allocates nothing. The body must not throw. A loop begun while another is running stays on its own thread.
template <class Body>
void parallelFor(int count, const Body& body)
{
    WorkerPool::run(count, &body, [](const void* erased, int index) { (*static_cast<const Body*>(erased))(index); });
}

struct Section {
    int begin;
    int end;

    [[nodiscard]] constexpr int size() const { return end - begin; }
};

/// Share number `index` of `items` split evenly into `shares`; the first shares take the remainder, one each.
[[nodiscard]] constexpr Section nthThreadSplit(int items, int index, int shares = WorkerPool::workers)
{
    const auto start = [&](int share) { return share * (items / shares) + std::min(share, items % shares); };
    return {start(index), start(index + 1)};
}

} // namespace Base
