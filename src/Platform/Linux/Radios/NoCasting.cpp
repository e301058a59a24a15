#include "Platform/Linux/Radios/NoCasting.h"

namespace Platform {

namespace {

class EmptySearch final : public DeviceWatcher {
public:
    explicit EmptySearch(Clock& clock) : clock(clock)
    {
        clock.after(0ms, this, [this] {
            if (!ended)
                emit enumerationCompleted();
        });
    }

    void stop() override
    {
        if (!std::exchange(ended, true))
            clock.after(0ms, this, [this] { emit stopped(false); });
    }

private:
    Clock& clock;
    bool ended = false;
};

class RefusedConnection final : public CastingConnection {
public:
    explicit RefusedConnection(Device receiver) : device(std::move(receiver)) {}

    [[nodiscard]] Device receiver() const override { return device; }
    [[nodiscard]] State state() const override { return State::Disconnected; }
    [[nodiscard]] QCoro::Task<Result> start() override { co_return Result::DeviceDidNotRespond; }
    [[nodiscard]] QCoro::Task<> stop() override { co_return; }

private:
    Device device;
};

} // namespace

std::unique_ptr<DeviceWatcher> NoCasting::watch()
{
    return std::make_unique<EmptySearch>(clock);
}

std::unique_ptr<CastingConnection> NoCasting::createConnection(const Device& receiver)
{
    return std::make_unique<RefusedConnection>(receiver);
}

} // namespace Platform
