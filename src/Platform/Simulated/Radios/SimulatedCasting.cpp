#include "Platform/Simulated/Radios/SimulatedCasting.h"

namespace Platform {

class SimulatedCasting::Connection final : public CastingConnection {
public:
    Connection(SimulatedCasting& casting, Device receiver) : casting(casting), device(std::move(receiver))
    {
        connect(&casting.radio, &SimulatedRadio::changed, this, [this] {
            if ((phase == State::Connected || phase == State::Rendering) && !this->casting.reaches(device))
                fail("The connection was lost");
        });
    }

    [[nodiscard]] Device receiver() const override { return device; }
    [[nodiscard]] State state() const override { return phase; }

    QCoro::Task<Result> start() override
    {
        enter(State::Connecting);
        const bool elapsed = co_await casting.clock.delay(1500ms, &casting);
        if (!elapsed || phase != State::Connecting)
            co_return Result::Unknown;
        if (!casting.reaches(device)) {
            casting.clock.after(100ms, this, [this] { fail("The receiver did not respond"); });
            co_return Result::DeviceDidNotRespond;
        }
        enter(State::Connected);
        casting.clock.after(300ms, this, [this] {
            if (phase == State::Connected)
                enter(State::Rendering);
        });
        co_return Result::Succeeded;
    }

    QCoro::Task<> stop() override
    {
        enter(State::Disconnecting);
        const bool elapsed = co_await casting.clock.delay(600ms, &casting);
        if (elapsed)
            enter(State::Disconnected);
    }

private:
    void enter(State next)
    {
        phase = next;
        emit stateChanged();
    }

    void fail(const QString& reason)
    {
        emit errorOccurred(reason);
        enter(State::Disconnected);
    }

    SimulatedCasting& casting;
    Device device;
    State phase = State::Disconnected;
};

SimulatedCasting::SimulatedCasting(const UnitFile& settings, Clock& clock, const SimulatedWifi& wifi)
    : settings(settings), clock(clock), radio(wifi.radio())
{
}

std::unique_ptr<DeviceWatcher> SimulatedCasting::watch()
{
    return std::make_unique<SimulatedWatcher>(clock, radio, [this] {
        std::vector<Device> receivers{{"receiver-1", "Training Room TV"}, {"receiver-2", "Hangar Projector"}};
        std::erase_if(receivers, [this](const Device& receiver) { return !reaches(receiver); });
        return receivers;
    });
}

std::unique_ptr<CastingConnection> SimulatedCasting::createConnection(const Device& receiver)
{
    return std::make_unique<Connection>(*this, receiver);
}

} // namespace Platform
