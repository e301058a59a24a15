#pragma once

#include "Platform/Bluetooth.h"
#include "Platform/Casting.h"
#include "Platform/Clock.h"
#include "Platform/Companion.h"
#include "Platform/Hardware.h"
#include "Platform/Network.h"
#include "Platform/Storage.h"
#include "Platform/SystemInfo.h"
#include "Platform/UpdateTool.h"
#include "Platform/Wifi.h"

namespace Platform {

/// The device that Tarvik runs on, as the sum of its services. They live as long as the unit does.
class Unit {
public:
    virtual ~Unit() = default;

    [[nodiscard]] virtual Clock& clock() = 0;
    [[nodiscard]] virtual Calendar& calendar() = 0;
    [[nodiscard]] virtual Storage& storage() = 0;
    [[nodiscard]] virtual SystemInfo& system() = 0;
    [[nodiscard]] virtual Pins& pins() = 0;
    [[nodiscard]] virtual Power& power() = 0;
    [[nodiscard]] virtual Display& display() = 0;
    [[nodiscard]] virtual Sound& sound() = 0;
    [[nodiscard]] virtual Network& network() = 0;
    [[nodiscard]] virtual Wifi& wifi() = 0;
    [[nodiscard]] virtual Bluetooth& bluetooth() = 0;
    [[nodiscard]] virtual Casting& casting() = 0;
    [[nodiscard]] virtual Companion& companion() = 0;
    [[nodiscard]] virtual UpdateTool& updateTool() = 0;
};

} // namespace Platform
