#pragma once

#include "PcLink/Messaging/Tools/Threads.h"

namespace PcLink {

class LinkHub;

/// Finds dead peers by writing a null packet on every TCP connection that has been quiet for a whole interval.
class KeepAlive {
public:
    explicit KeepAlive(LinkHub& hub) : hub(hub) {}

    /// Starts the worker, unless it runs or the hub is shutting down.
    void TriggerConnectionKeepAliveThread();
    /// Throws `CommsSetupShutdownException` when the worker has not ended in time.
    void Stop(Milliseconds timeout);

private:
    class Worker;

    LinkHub& hub;
    std::mutex mutex;
    std::shared_ptr<Worker> worker;
    ThreadGroup thread;
};

} // namespace PcLink
