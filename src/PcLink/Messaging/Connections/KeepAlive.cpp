#include "PcLink/Messaging/Connections/KeepAlive.h"

#include "PcLink/Messaging/LinkHub.h"

#include <random>
#include <utility>

namespace PcLink {

class KeepAlive::Worker : public std::enable_shared_from_this<Worker> {
public:
    explicit Worker(LinkHub& hub) : hub(hub.shared_from_this()), lastPoll(hub.Host.uptime()) {}

    void run()
    {
        hub->Log.debug("Connection keep alive polling thread has started.");
        const auto interval = hub->Settings.ConnectionKeepAlivePollIntervalSecs;
        while (!waitFor(interval ? 100ms : 5000ms, [this] { return stopping; })) {
            if (interval && hub->Host.uptime() - lastPoll > *interval) {
                hub->Log.guard([&] { AllConnectionsSendNullPacketKeepAlive(*interval); });
                lastPoll = hub->Host.uptime();
            }
        }
    }

    void stop()
    {
        change([this] { stopping = true; });
    }

private:
    using Seconds = std::chrono::duration<double>;
    static constexpr auto timeForEachWrite = 2500ms;

    void AllConnectionsSendNullPacketKeepAlive(Seconds interval)
    {
        hub->Log.trace("Starting AllConnectionsSendNullPacketKeepAlive");
        const ConnectionList connections = hub->Connections.GetExistingConnection(
            {}, {}, ConnectionType::TCP, ApplicationLayerProtocolStatus::Enabled);
        const auto remaining = std::make_shared<std::atomic<std::size_t>>(connections.size());
        for (const auto& connection : connections) {
            // A client waits a little longer, so that it is usually the server that writes.
            const Seconds quiet = interval + Seconds(connection->Info().ServerSide ? 0 : clientDelay(random));
            hub->CommsThreadPool.EnqueueItem(
                QueueItemPriority::AboveNormal, [self = shared_from_this(), connection, quiet, remaining] {
                    if (self->hub->Host.uptime() - connection->Info().LastTrafficTime > quiet)
                        connection->SendNullPacket();
                    self->change([&] { --*remaining; });
                });
        }
        if (!waitFor(timeForEachWrite * std::ssize(connections), [&] { return stopping || *remaining == 0; }))
            hub->Log.warn(
                "Timeout after {} seconds waiting for null packet sends to finish. {} connection waits remain. This error indicates very high send load or a possible send deadlock.",
                connections.size(), remaining->load());
    }

    bool waitFor(Milliseconds timeout, const std::function<bool()>& condition)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, condition);
    }

    void change(const std::function<void()>& edit)
    {
        const std::lock_guard lock(mutex);
        edit();
        changed.notify_all();
    }

    std::shared_ptr<LinkHub> hub;
    Uptime lastPoll;
    std::minstd_rand random{std::random_device()()};
    std::uniform_real_distribution<double> clientDelay{1, 3};
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
};

void KeepAlive::TriggerConnectionKeepAliveThread()
{
    const std::lock_guard lock(mutex);
    if (worker || hub.IsShuttingDown())
        return;
    const auto started = std::make_shared<Worker>(hub);
    thread.Start([started] { started->run(); });
    worker = started;
}

void KeepAlive::Stop(Milliseconds timeout)
{
    {
        const std::lock_guard lock(mutex);
        if (worker)
            std::exchange(worker, nullptr)->stop();
    }
    if (thread.WaitForAll(timeout) > 0)
        throw CommsSetupShutdownException("Connection keep alive worker failed to shutdown");
}

} // namespace PcLink
