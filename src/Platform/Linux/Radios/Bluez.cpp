/*
 * Works on the tree of objects that BlueZ publishes, from which it derives the radio's state and
 * the devices in reach. Discovery reads the tree again every second, compares it with the last
 * list and signals the differences, until it is stopped, destroyed or the radio fails. Switching,
 * pairing and unpairing are coroutines that hold a copy of the service and no longer need the
 * Bluez object once they wait. BlueZ's error names are turned into the results of the interface.
 */
#include "Platform/Linux/Radios/Bluez.h"

#include <QPointer>

namespace Platform {

namespace {

constexpr auto AdapterInterface = "org.bluez.Adapter1";
constexpr auto DeviceInterface = "org.bluez.Device1";
const QString Root = QStringLiteral("/");

/// About one inquiry, after which every device in range has had its turn to answer.
constexpr auto firstRound = 10s;
/// A service that restarts or stalls for a moment fails a poll or two; one that fails this many in a row is gone.
constexpr int pollsBeforeGivingUp = 5;

// The first adapter is used when there are several; without one the path is empty.
QString adapterOf(const BusObjects& objects)
{
    return objects.having(AdapterInterface).value(0);
}

RadioState stateOf(const BusObjects& objects)
{
    // The failed reply is tested first, so that NotFound means that BlueZ did answer but has no
    // adapter.
    if (!objects.reply.ok())
        return RadioState::Error;
    const QVariantMap adapter = objects.properties(adapterOf(objects), AdapterInterface);
    if (adapter.isEmpty())
        return RadioState::NotFound;
    // A blocked adapter is not powered either, so this must come before the test of "Powered" or
    // it would pass for Off.
    if (adapter["PowerState"] == "off-blocked")
        return RadioState::Disabled;
    return adapter["Powered"].toBool() ? RadioState::On : RadioState::Off;
}

/// From the major and minor fields of the class of device, or else the name of BlueZ's icon.
QStringList categoriesOf(const QVariantMap& device)
{
    enum { AudioVideo = 4 };
    enum { Headset = 1, HandsFree = 2, Loudspeaker = 5, Headphones = 6, Portable = 7, HiFi = 10 };
    // Bits 8 to 12 hold the major class and bits 2 to 7 the minor. For 0x240404 they are 4 and 1,
    // a headset; for 0x240414 they are 4 and 5, a loudspeaker. With any other major class the
    // minor becomes 0, which matches nothing below.
    const uint deviceClass = device["Class"].toUInt();
    const uint minor = (deviceClass >> 8 & 0x1F) == AudioVideo ? deviceClass >> 2 & 0x3F : 0;
    if (minor == Headset || minor == HandsFree || minor == Headphones)
        return {"Audio.Headset"};
    if (minor == Loudspeaker || minor == Portable || minor == HiFi)
        return {"Audio.Speaker"};
    // A device without an icon gets an empty list, not a list with one empty name.
    return device["Icon"].toString().split(' ', Qt::SkipEmptyParts);
}

QMap<QString, Device> devicesOf(const BusObjects& objects)
{
    QMap<QString, Device> devices;
    for (const QString& path : objects.having(DeviceInterface)) {
        const QVariantMap device = objects.properties(path, DeviceInterface);
        const bool paired = device["Paired"].toBool();
        const bool connected = device["Connected"].toBool();
        // BlueZ also lists paired devices that are out of range. Signal strength shows that a
        // device has been heard in the search, and a connected one is present even without it.
        devices[path] = {.id = path,
                         .name = device["Alias"].toString(),
                         .categories = categoriesOf(device),
                         .present = connected || device.contains("RSSI"),
                         .canPair = !paired,
                         .paired = paired,
                         .connected = connected};
    }
    return devices;
}

Bluetooth::Pairing pairingFailure(const QString& reason)
{
    using enum Bluetooth::Pairing;
    // NoReply is the bus's own error for a call that got no answer in time, so it counts as a
    // timeout. A reason that is not listed becomes Failed.
    const QMap<QString, Bluetooth::Pairing> known{{"AuthenticationFailed", AuthenticationFailure},
                                                  {"AuthenticationTimeout", AuthenticationTimeout},
                                                  {"NoReply", AuthenticationTimeout},
                                                  {"AuthenticationRejected", ConnectionRejected},
                                                  {"ConnectionAttemptFailed", ConnectionRejected},
                                                  {"AuthenticationCanceled", RejectedByHandler}};
    return known.value(reason, Failed);
}

/// Keeps the adapter discovering, and reports once a second how BlueZ's list has changed.
class Discovery final : public DeviceWatcher {
public:
    Discovery(BusService service, Clock& clock) : bluez(std::move(service)), clock(clock)
    {
        // The first poll waits for the event loop, which gives the caller time to connect to the
        // signals.
        clock.after(0ms, this, [this] { look(); });
    }
    ~Discovery() override { release(); }

    void stop() override { end(false); }

private:
    QCoro::Task<> look()
    {
        const QPointer self(this);
        const BusObjects objects = co_await bluez.objects(Root);
        // `self` must be tested before `ended`, which is a member and gone if the search was
        // destroyed during the wait.
        if (!self || ended)
            co_return;
        failedPolls = objects.reply.ok() ? 0 : failedPolls + 1;
        // Failures one to four only lead to another poll, and the devices reported so far stay.
        // The fifth falls through to stateOf(), which gives Error and ends the search. A good poll
        // sets the count back to 0.
        if (failedPolls > 0 && failedPolls < pollsBeforeGivingUp)
            co_return announce(1s, [this] { look(); });
        // A radio that is off, blocked or missing ends the search at once, without further
        // attempts.
        if (stateOf(objects) != RadioState::On)
            co_return end(true);
        if (adapter.isEmpty())
            startDiscovery(adapterOf(objects));
        report(devicesOf(objects));
        announce(1s, [this] { look(); });
    }

    /// A start that goes unanswered is asked for again at the next poll.
    QCoro::Task<> startDiscovery(QString found)
    {
        const QPointer self(this);
        // It is set before the wait, so that the next poll does not start a second discovery and
        // release() can stop this one while its answer is still due.
        adapter = found;
        // The end of the first round is announced once, even if the start has to be repeated.
        if (!std::exchange(roundBegun, true))
            announce(firstRound, [this] { emit enumerationCompleted(); });
        const BusService::Call start{found, AdapterInterface, "StartDiscovery"};
        const BusReply reply = co_await bluez.call(start);
        // Clearing the path makes look() ask again. A refusal is an answer, so it leaves the path
        // set and is not repeated.
        if (self && !ended && !reply.answered() && adapter == found)
            adapter.clear();
    }

    void report(const QMap<QString, Device>& now)
    {
        // The new list is stored before any signal goes out, so each difference is announced once.
        const QMap<QString, Device> before = std::exchange(reported, now);
        for (const Device& device : before) {
            // The step holds its own copy of the device, because both lists may be gone when it
            // runs.
            if (!now.contains(device.id))
                announce(0ms, [this, device] { emit removed(device.id); });
        }
        for (const Device& device : now) {
            if (!before.contains(device.id))
                announce(0ms, [this, device] { emit added(device); });
            else if (before[device.id] != device)
                announce(0ms, [this, device] { emit updated(device); });
        }
    }

    /// Each signal comes by itself from the event loop, so that its receiver may stop or destroy the search.
    void announce(std::chrono::milliseconds delay, const std::function<void()>& step)
    {
        clock.after(delay, this, [this, step] {
            // It is tested when the step runs, so signals still queued when the search ends are
            // dropped.
            if (!ended)
                step();
        });
    }

    void end(bool aborted)
    {
        // stop() and a failing poll may both arrive here, and only the first of them emits
        // stopped().
        if (std::exchange(ended, true))
            return;
        release();
        // This does not go through announce(), which would drop the step now that `ended` is set.
        clock.after(0ms, this, [this, aborted] { emit stopped(aborted); });
    }

    void release()
    {
        // The exchange empties the path, so the destructor sends no second StopDiscovery after
        // end(). The answer is not awaited, as the object may be on its way out.
        if (!adapter.isEmpty())
            bluez.call({std::exchange(adapter, {}), AdapterInterface, "StopDiscovery"});
    }

    BusService bluez;
    Clock& clock;
    QString adapter; ///< While it is discovering, or has asked to.
    bool roundBegun = false;
    QMap<QString, Device> reported;
    int failedPolls = 0; ///< In a row.
    bool ended = false;
};

} // namespace

QCoro::Task<RadioState> Bluez::radioState()
{
    const BusObjects objects = co_await bluez.objects(Root);
    co_return stateOf(objects);
}

QCoro::Task<RadioSwitch> Bluez::switchRadio(bool on)
{
    // The object may be destroyed during a wait, so from here on only this copy and other locals
    // are used.
    const BusService service = bluez;
    const BusObjects objects = co_await service.objects(Root);
    if (!objects.reply.ok())
        co_return switchOf(objects.reply);
    if (adapterOf(objects).isEmpty())
        co_return RadioSwitch::Refused;
    auto switching = service.set(adapterOf(objects), AdapterInterface, "Powered", on);
    const BusReply reply = co_await switching;
    co_return switchOf(reply);
}

std::unique_ptr<DeviceWatcher> Bluez::watch()
{
    return std::make_unique<Discovery>(bluez, clock);
}

QCoro::Task<Bluetooth::Pairing> Bluez::pair(QString id, Protection)
{
    const BusService service = bluez;
    // Pairing ends only when the other device has agreed, so it gets 60 s instead of the usual
    // five.
    const BusService::Call pairing{id, DeviceInterface, "Pair", {}, 60s};
    const BusReply paired = co_await service.call(pairing);
    // AlreadyExists means that the device is paired already, and then only the connection is left
    // to make.
    if (!paired.ok() && paired.reason() != "AlreadyExists")
        co_return pairingFailure(paired.reason());
    // BlueZ lets a trusted device connect again without asking for authorisation. The answer is
    // not awaited, and a failure here does not change the result.
    service.set(id, DeviceInterface, "Trusted", true);
    const BusService::Call connecting{id, DeviceInterface, "Connect", {}, 30s};
    const BusReply connected = co_await service.call(connecting);
    co_return connected.ok() || connected.reason() == "AlreadyConnected" ? Pairing::Paired
                                                                         : Pairing::ConnectionRejected;
}

QCoro::Task<Bluetooth::Unpairing> Bluez::unpair(QString id)
{
    const BusService service = bluez;
    const BusObjects objects = co_await service.objects(Root);
    const QVariantMap device = objects.properties(id, DeviceInterface);
    // A failed fetch also shows no paired device, so the reply decides between "already unpaired"
    // and a failure.
    if (!device["Paired"].toBool())
        co_return objects.reply.ok() ? Unpairing::AlreadyUnpaired : Unpairing::Failed;
    // RemoveDevice is a method of the adapter, whose path is taken from the device's own
    // properties. It expects the device as an object path, not as a plain string.
    const BusService::Call removal{pathOf(device["Adapter"]), AdapterInterface, "RemoveDevice", {objectPath(id)}};
    const BusReply reply = co_await service.call(removal);
    if (reply.ok())
        co_return Unpairing::Unpaired;
    if (reply.reason() == "InProgress")
        co_return Unpairing::OperationAlreadyInProgress;
    co_return reply.reason() == "AccessDenied" ? Unpairing::AccessDenied : Unpairing::Failed;
}

} // namespace Platform
