#pragma once

#include "Platform/Radio.h"

#include <memory>

namespace Platform {

class Bluetooth : public Radio {
    Q_GADGET

public:
    enum class Protection { None, Default };
    enum class Pairing {
        Paired,
        AuthenticationFailure,
        AuthenticationTimeout,
        ConnectionRejected,
        RejectedByHandler,
        Failed
    };
    Q_ENUM(Pairing)
    enum class Unpairing { Unpaired, AlreadyUnpaired, OperationAlreadyInProgress, AccessDenied, Failed };
    Q_ENUM(Unpairing)

    /// Reports the remembered devices and those in range, of every kind.
    [[nodiscard]] virtual std::unique_ptr<DeviceWatcher> watch() = 0;
    /// Pairs and connects. The running watchers report the device as updated.
    [[nodiscard]] virtual QCoro::Task<Pairing> pair(QString id, Protection least) = 0;
    [[nodiscard]] virtual QCoro::Task<Unpairing> unpair(QString id) = 0;
};

} // namespace Platform
