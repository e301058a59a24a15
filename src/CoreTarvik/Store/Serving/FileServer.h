#pragma once

#include "CoreTarvik/Store/System/FileService.h"

#include <vector>

class ServingHost;

namespace PcLink {
class LinkHub;
}
namespace Platform {
class Unit;
}
namespace Utilities {
class FileHandler;
}

/// Lets a PC on the same network find the unit, browse its data files and screenshots, download them and upload its
/// own. It never connects out, and it asks for no log-in. docs/pc-link.md describes the conversation.
class FileServer final : public FileService {
public:
    /// Told, on any thread, whether a PC is using the service.
    using ServingReport = std::function<void(bool active)>;

    /// Its servers share one hub, so the unit keeps its network identifier from one to the next. The factory must
    /// outlive them, and the unit and the files must outlive it.
    [[nodiscard]] static Factory factoryFor(Platform::Unit& unit, Utilities::FileHandler& files,
                                            ServingReport setServingActive);

    FileServer(PcLink::LinkHub& hub, std::shared_ptr<const ServingHost> host, ServingReport setServingActive);
    ~FileServer() override { Dispose(); }

    void Activate() override;
    void Dispose() override;

private:
    class Requests;

    void registerHandlers();
    void becomeDiscoverable();

    PcLink::LinkHub& hub;
    std::shared_ptr<Requests> requests; ///< Shared with the handlers, which may still be running after `Dispose`.
    std::vector<std::function<void()>> withdrawals;
    bool disposed = false;
};
