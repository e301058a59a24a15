#pragma once

#include "Platform/Simulated/Radios/SimulatedRadio.h"
#include "Platform/Wifi.h"

#include <mutex>

namespace Platform {

/// Four networks: "Visitors" is open, "Hangar 3" has the key "eddycurrent", "Quality Office" takes the user "inspector"
/// with that same password, and "Workshop" has the key "liftoff42" and a push button.
class SimulatedWifi final : public QObject, public Wifi {
public:
    SimulatedWifi(const UnitFile& settings, Clock& clock);

    [[nodiscard]] QCoro::Task<RadioState> radioState() override { return power.readState(); }
    [[nodiscard]] QCoro::Task<RadioSwitch> switchRadio(bool on) override { return power.switchTo(on); }
    [[nodiscard]] QCoro::Task<WifiScan> scan() override;
    [[nodiscard]] QCoro::Task<WifiJoinResult> join(WifiJoinRequest request) override;
    void leave() override;

    [[nodiscard]] const SimulatedRadio& radio() const { return power; }
    /// Empty when there is none. Callable from any thread.
    [[nodiscard]] QString joinedSsid() const;

private:
    [[nodiscard]] WifiJoinResult::Status admit(const WifiJoinRequest& request) const;
    [[nodiscard]] bool reaches(const QString& ssid) const { return power.isOn() && isInRange(settings, ssid); }
    void followRadio();
    void setJoined(const QString& ssid);

    const UnitFile& settings;
    Clock& clock;
    SimulatedRadio power;
    QStringList admitted; ///< The networks whose credentials the system has stored.
    QString rejoin;
    mutable std::mutex lock;
    QString joined;
};

} // namespace Platform
