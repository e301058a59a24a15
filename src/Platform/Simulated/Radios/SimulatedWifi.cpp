/*
 * Answers scans and joins from a fixed table of access points, as far as the radio's switch and
 * "unit.ini" leave them within reach. Both wait on the clock first and judge the state as it is
 * after the wait. A join is decided by admit, and a success updates the admitted names, the name
 * to rejoin and the joined name. The radio's changed signal runs followRadio, which drops or
 * restores the connection. The lock guards only the joined name, the one part that is read from
 * any thread.
 */
#include "Platform/Simulated/Radios/SimulatedWifi.h"

namespace Platform {
namespace {

using enum WifiNetwork::Authentication;
using enum WifiNetwork::Encryption;
using Status = WifiJoinResult::Status;

struct AccessPoint {
    WifiNetwork network;
    QString password;
    QString userName;
};

const AccessPoint accessPoints[] = {
    {{"Hangar 3", "02:00:00:00:03:01", 5'180'000, -48, 4, RsnaPsk, Ccmp}, "eddycurrent"},
    {{"Quality Office", "02:00:00:00:03:02", 5'240'000, -61, 3, Rsna, Ccmp}, "eddycurrent", "inspector"},
    {{"Workshop", "02:00:00:00:03:03", 2'437'000, -70, 2, WpaPsk, Tkip, true}, "liftoff42"},
    {{"Visitors", "02:00:00:00:03:04", 2'462'000, -79, 1, Open80211, None}},
};

} // namespace

SimulatedWifi::SimulatedWifi(const UnitFile& settings, Clock& clock)
    : settings(settings), clock(clock), power(settings, clock, "radios/wifi")
{
    QObject::connect(&power, &SimulatedRadio::changed, this, &SimulatedWifi::followRadio);
}

QCoro::Task<WifiScan> SimulatedWifi::scan()
{
    WifiScan result;
    if (!co_await clock.delay(800ms, this))
        co_return result;
    if (!power.isOn())
        result.error = ServiceError{ENETDOWN, "The radio is off"};
    // With the radio off, reaches is false for every point, so the error comes with an empty list.
    for (const AccessPoint& point : accessPoints) {
        if (reaches(point.network.ssid))
            result.networks.push_back(point.network);
    }
    co_return result;
}

QCoro::Task<WifiJoinResult> SimulatedWifi::join(WifiJoinRequest request)
{
    WifiJoinResult result;
    if (!co_await clock.delay(request.pushButton ? 3000ms : 1200ms, this))
        co_return result;
    result.status = admit(request);
    if (result.status == Status::Success) {
        admitted.append(request.network.ssid);
        // A join without automatic reconnection also forgets the network of an earlier one, or the
        // next change of the radio would go back to that.
        rejoin = request.reconnectAutomatically ? request.network.ssid : QString();
        setJoined(request.network.ssid);
    }
    co_return result;
}

void SimulatedWifi::leave()
{
    rejoin.clear();
    setJoined({});
}

QString SimulatedWifi::joinedSsid() const
{
    const std::scoped_lock guard(lock);
    return joined;
}

Status SimulatedWifi::admit(const WifiJoinRequest& request) const
{
    const QString& ssid = request.network.ssid;
    const auto point = std::ranges::find(accessPoints, ssid, [](const AccessPoint& each) { return each.network.ssid; });
    if (point == std::end(accessPoints) || !reaches(ssid))
        return Status::NetworkNotAvailable;
    if (request.pushButton)
        return point->network.offersPushButton ? Status::Success : Status::Timeout;
    // A given credential must match in both parts: "Hangar 3" has no user name in the table, so
    // the right password with some user name is still refused. Without a credential, a network
    // that was joined before is let in again, as "Workshop" is after its push button.
    const bool accepted = request.credential ? request.credential->password == point->password &&
                                                   request.credential->userName == point->userName
                                             : point->network.isOpen() || admitted.contains(ssid);
    return accepted ? Status::Success : Status::InvalidCredential;
}

void SimulatedWifi::followRadio()
{
    // The name to rejoin outlasts a loss of reach, so that network returns with the radio; one
    // joined without reconnection is gone once joined has been emptied.
    const QString wanted = rejoin.isEmpty() ? joinedSsid() : rejoin;
    setJoined(reaches(wanted) ? wanted : QString());
}

void SimulatedWifi::setJoined(const QString& ssid)
{
    const std::scoped_lock guard(lock);
    joined = ssid;
}

} // namespace Platform
