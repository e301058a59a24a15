#pragma once

#include "Platform/Companion.h"
#include "Platform/Simulated/Radios/SimulatedNetwork.h"
#include "Platform/Storage.h"

namespace Platform {

/// Dims the backlight, applies the wired set-up, answers update checks and wipes the card. It declines to take over
/// software updates.
class SimulatedCompanion final : public QObject, public Companion {
public:
    SimulatedCompanion(const Places& places, Clock& clock, IdleDimmer& dimmer, const Calendar& calendar,
                       SimulatedNetwork& network);

    QCoro::Task<bool> launch(QString uri) override;

private:
    void wipeCard() const;
    QCoro::Task<> checkForUpdates();

    const Places& places;
    Clock& clock;
    const Calendar& calendar;
    ExchangeFiles exchange;
    bool checking = false;
};

} // namespace Platform
