#pragma once

#include "Platform/ExchangeFiles.h"
#include "Platform/Network.h"
#include "Platform/Simulated/Radios/SimulatedWifi.h"

namespace Platform {

/// The cable of "unit.ini" and the joined Wi-Fi network. A static wired set-up changes the address that the profile
/// shows; sockets stay on the address in "unit.ini", because the host's own settings are never touched.
class SimulatedNetwork final : public Network {
public:
    SimulatedNetwork(const UnitFile& settings, const SimulatedWifi& wifi) : settings(settings), wifi(wifi) {}

    [[nodiscard]] std::vector<ConnectionProfile> profiles() const override;
    [[nodiscard]] QStringList localAddresses() const override;

    void apply(const WiredSetup& setup) { wired = setup; }

private:
    const UnitFile& settings;
    const SimulatedWifi& wifi;
    WiredSetup wired;
};

} // namespace Platform
