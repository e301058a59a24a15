#pragma once

#include "Base/ParallelFor.h"

/// Work on more entries than this is worth waking the other workers for.
constexpr int parallelAboveEntries = 256;

/// Calls `work(worker, section)` for items `begin` to `end`: once, or when `parallel` for four sections side by side.
void forEachSection(int begin, int end, bool parallel, const auto& work)
{
    const int shares = parallel ? Base::WorkerPool::workers : 1;
    Base::parallelFor(shares, [&](int worker) {
        const Base::Section share = Base::nthThreadSplit(end - begin, worker, shares);
        if (share.size() > 0)
            work(worker, Base::Section{begin + share.begin, begin + share.end});
    });
}
