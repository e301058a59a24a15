#include "Platform/Simulated/Radios/SimulatedBluetooth.h"

namespace Platform {
namespace {

struct Accessory {
    const char* id;
    const char* name;
    const char* category;
    bool needsProtection;
};

constexpr Accessory accessories[] = {
    {"02:00:00:00:0B:01", "Ear Defender Headset", "Communication.Headset.Bluetooth", false},
    {"02:00:00:00:0B:02", "Folding Keyboard", "Input.Keyboard", false},
    {"02:00:00:00:0B:03", "Bench Speaker", "Audio.Speaker", true},
};

} // namespace

SimulatedBluetooth::SimulatedBluetooth(const UnitFile& settings, Clock& clock)
    : settings(settings), clock(clock), power(settings, clock, "radios/bluetooth")
{
}

std::unique_ptr<DeviceWatcher> SimulatedBluetooth::watch()
{
    return std::make_unique<SimulatedWatcher>(clock, power, [this] { return survey(); });
}

QCoro::Task<Bluetooth::Pairing> SimulatedBluetooth::pair(QString id, Protection least)
{
    if (!co_await clock.delay(1000ms, &power))
        co_return Pairing::Failed;
    const auto accessory = std::ranges::find_if(accessories, [&](const Accessory& each) { return id == each.id; });
    if (accessory == std::end(accessories) || !power.isOn())
        co_return Pairing::Failed;
    if (!isInRange(settings, accessory->name))
        co_return Pairing::AuthenticationTimeout;
    if (accessory->needsProtection && least == Protection::None)
        co_return Pairing::AuthenticationFailure;
    paired.insert(id);
    co_return Pairing::Paired;
}

QCoro::Task<Bluetooth::Unpairing> SimulatedBluetooth::unpair(QString id)
{
    const bool elapsed = co_await clock.delay(400ms, &power);
    if (!elapsed)
        co_return Unpairing::Failed;
    co_return paired.remove(id) ? Unpairing::Unpaired : Unpairing::AlreadyUnpaired;
}

std::vector<Device> SimulatedBluetooth::survey() const
{
    std::vector<Device> around;
    for (const Accessory& accessory : accessories) {
        const bool present = isInRange(settings, accessory.name);
        const bool known = paired.contains(accessory.id);
        if (present || known) {
            around.push_back({.id = accessory.id,
                              .name = accessory.name,
                              .categories = {accessory.category},
                              .present = present,
                              .canPair = !known,
                              .paired = known,
                              .connected = known && present});
        }
    }
    return around;
}

} // namespace Platform
