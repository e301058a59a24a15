#pragma once

#include "CoreTarvik/Store/System/Announcer.h"
#include "CoreTarvik/Store/System/DisplayRequests.h"
#include "Platform/Casting.h"

#include <optional>

class RadioService;

/// A receiver to which the screen can be cast.
struct CastingDisplay {
    using Ptr = std::shared_ptr<CastingDisplay>;

    Platform::Device Device;
    std::optional<bool> IsConnected = false; ///< Unknown while the link is being made or ended.

    [[nodiscard]] const QString& Name() const { return Device.name; }
    [[nodiscard]] bool IsNotConnected() const { return IsConnected == false; }
};

/// The casting receivers in range, and the one connection to one of them. It all needs Wi-Fi.
class CastingService : public Announcer {
public:
    CastingService(Platform::Casting& casting, const RadioService& wifi, DisplayRequests& display);

    [[nodiscard]] bool CanMira() const { return canMira; }
    void setCanMira(bool offered) { update(canMira, offered); }
    [[nodiscard]] QString MiraStatus() const;
    [[nodiscard]] const QString& MiraInfo() const { return info; }
    void setMiraInfo(const QString& text) { update(info, text); }
    [[nodiscard]] const std::vector<CastingDisplay::Ptr>& MiraDevices() const { return receivers; }

    void StartRemoteDisplayWatcher();
    void StopRemoteDisplayWatcher();
    QCoro::Task<> StartCasting(CastingDisplay::Ptr castee);
    QCoro::Task<> StopCasting(CastingDisplay::Ptr castee);
    /// Drops the connection and looks for receivers anew.
    void MiraCleanup();
    /// Ends everything, because Wi-Fi is not on.
    QCoro::Task<> takeDown();

private:
    using Connection = std::shared_ptr<Platform::CastingConnection>;

    void receiverAdded(const Platform::Device& device);
    void receiverUpdated(const Platform::Device& device);
    void receiverRemoved(const QString& id);
    void watcherStopped(bool aborted);

    void adopt(Connection made);
    void Connection_StateChanged();
    void Connection_ErrorOccurred(const QString& message);

    [[nodiscard]] CastingDisplay::Ptr find(const QString& id) const;
    [[nodiscard]] bool isConnectionTo(const Platform::Device& device) const;
    void mark(const CastingDisplay::Ptr& receiver, std::optional<bool> connected);
    void clearReceivers();

    Platform::Casting& casting;
    const RadioService& wifi;
    DisplayRequests& display;
    Platform::DeviceWatcher* watcher = nullptr; ///< A child. It stays set until it reports that it has stopped.
    Connection connection;                      ///< Shared with a start or a stop that is still awaited.
    std::vector<CastingDisplay::Ptr> receivers;
    std::optional<QString> status; ///< None until there has been something to say.
    QString info;
    bool canMira = true;
    bool starting = false;
};
