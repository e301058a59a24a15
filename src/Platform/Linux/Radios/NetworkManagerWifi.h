#pragma once

#include "Platform/Linux/Radios/NetworkManager.h"
#include "Platform/Wifi.h"

namespace Platform {

/// The first Wi-Fi adapter that NetworkManager knows. A network's stored profile is replaced only once a new key has
/// proved right.
class NetworkManagerWifi final : public QObject, public Wifi {
    Q_OBJECT

public:
    NetworkManagerWifi(NetworkManager& network, Clock& clock);

    [[nodiscard]] QCoro::Task<RadioState> radioState() override;
    [[nodiscard]] QCoro::Task<RadioSwitch> switchRadio(bool on) override;
    [[nodiscard]] QCoro::Task<WifiScan> scan() override;
    [[nodiscard]] QCoro::Task<WifiJoinResult> join(WifiJoinRequest request) override;
    void leave() override { disconnectAdapter(); }

private slots:
    void deviceStateChanged(uint state, uint before, uint reason, const QDBusMessage& message);

private:
    using Status = WifiJoinResult::Status;

    struct Reading {
        bool done = false;
        BusObjects objects; ///< The last reading, which may have failed.
    };

    /// Reads the service's objects until `done` holds of an answer, or `limit` passes. A reading that failed is no
    /// answer, and decides nothing.
    QCoro::Task<Reading> waitFor(std::function<bool(const BusObjects&)> done, std::chrono::seconds limit);
    /// None when the service was silent at the end, so that nobody knows.
    QCoro::Task<std::optional<Status>> outcomeOf(QString activeConnection, QString adapter, std::chrono::seconds limit);
    QCoro::Task<> disconnectAdapter();

    NetworkManager& network;
    Clock& clock;
    BusService manager;
    /// Why each device last failed. Its own property forgets that as soon as it has disconnected.
    QHash<QString, uint> failures;
};

} // namespace Platform
