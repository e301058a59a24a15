#pragma once

#include "CoreTarvik/Store/System/Announcer.h"
#include "CoreTarvik/Store/System/FileService.h"
#include "Platform/Network.h"

#include <atomic>

class CastingService;
class DisplayRequests;
class SystemHost;
class WifiService;

/// The icon of the unit's connection. The values are its code points in the symbol font.
enum class NetworkGlyph : char16_t {
    None = 0,
    Wifi = 0xE701,
    Wired = 0xE839,
    Serving = 0xF0B9,
    RemoteViewer = 0xE952,
};

/// Whether the unit is on a network, and what it offers there: the PC file service and the remote viewer.
class NetworkState : public Announcer {
public:
    NetworkState(Platform::Network& network, WifiService& wifi, CastingService& casting, DisplayRequests& display,
                 SystemHost& host);
    ~NetworkState() override;

    void setFileServiceFactory(FileService::Factory factory) { makeServer = std::move(factory); }
    void UpdateNetworkAndIP(bool connectedOnly);

    [[nodiscard]] bool NetworkConnected() const { return connected; }
    [[nodiscard]] const QString& Network() const { return line; }
    [[nodiscard]] NetworkGlyph glyph() const { return icon; }
    [[nodiscard]] QString NetworkSummary() const;
    [[nodiscard]] QString NapiStatus() const;
    [[nodiscard]] std::optional<QString> GetLocalIp() const;

    [[nodiscard]] bool ServeFiles() const { return serveFiles; }
    void setServeFiles(bool serve);
    [[nodiscard]] bool NapiActive() const { return napiActive; }
    void setNapiActive(bool active);
    [[nodiscard]] bool ServingActive() const { return servingActive; }
    void setServingActive(bool active);

private:
    void startServer();
    void stopServer();
    void showServing();
    [[nodiscard]] NetworkGlyph chooseGlyph(bool wired) const;

    Platform::Network& network;
    WifiService& wifi;
    CastingService& casting;
    DisplayRequests& display;
    SystemHost& host;

    bool connected = false;
    QString line = "None";
    NetworkGlyph icon = NetworkGlyph::None;
    bool serveFiles = false;
    bool napiActive = false;
    std::atomic<bool> servingActive = false;
    FileService::Factory makeServer;
    std::unique_ptr<FileService> server;
};
