#pragma once

#include <QString>

/// What the unit's services need of the controller above them.
class SystemHost {
public:
    struct PowerSupply {
        bool pluggedIn = false;
        double batteryPercent = 0;
    };

    virtual ~SystemHost() = default;

    /// Allows or blocks the remote viewer. It is repeated on every network update.
    virtual void SetNapiActive(bool active) = 0;
    [[nodiscard]] virtual bool IsDesktopConnected() const = 0;

    virtual void ShowWaitFrame() = 0;
    virtual void HideWaitFrame() = 0;
    virtual void ShowFault(const QString& message) = 0;

    // A factory reset calls these three, in this order.
    virtual void ResetDisplayOptions() = 0;
    virtual void ClearOutAndInstallDefaultTechniques() = 0;
    virtual void ShowApplicationList() = 0;

    // For a wipe of the SD card, during which the companion has the power button.
    [[nodiscard]] virtual PowerSupply powerSupply() const = 0;
    virtual void ClosePowerPin() = 0;
    virtual void NeverMindReopenPowerPin() = 0;
};
