#pragma once

#include "PcLink/FileTransfer/Messages.h"
#include "PcLink/Messaging/Network/HostInfo.h"
#include "Platform/Unit.h"
#include "Utilities/Storage/FileHandler.h"

#include <QTimeZone>

#include <shared_mutex>

/// The unit as the PC link's threads see it: its addresses, its clocks and the folders that it shares. A handler that
/// is stuck on a slow card can outlast the unit, so after `disconnect` every answer is empty.
class ServingHost final : public PcLink::HostServices {
public:
    ServingHost(Platform::Unit& unit, Utilities::FileHandler& files) : unit(unit), files(files) {}
    void disconnect();

    std::vector<std::string> hostNames() const override;
    PcLink::Uptime uptime() const override;
    PcLink::LocalTime localTime() const override;
    [[nodiscard]] QTimeZone timeZone() const;

    /// "Data Files" or "Tarvo" on internal storage, made when missing.
    [[nodiscard]] Utilities::OptionalPath rootOf(PcLink::FileTransfer::CategoryType category) const;
    /// Where large uploads are put together.
    [[nodiscard]] Utilities::OptionalPath uploadFolder() const;
    /// Removes what a power cut left there.
    void clearUploadFolder() const;

private:
    auto ask(const auto& question) const
    {
        const std::shared_lock lock(mutex);
        return connected ? question() : decltype(question())();
    }

    Platform::Unit& unit;
    Utilities::FileHandler& files;
    mutable std::shared_mutex mutex;
    bool connected = true;
};
