#pragma once

#include "Platform/Linux/Bus/BusService.h"
#include "Platform/Wifi.h"

namespace Platform {

/// The network behind the properties of one of NetworkManager's access points.
[[nodiscard]] WifiNetwork networkOf(const QVariantMap& accessPoint);

/// A new profile with which to join that access point.
[[nodiscard]] Sections profileFor(const WifiJoinRequest& request, const QVariantMap& accessPoint);

} // namespace Platform
