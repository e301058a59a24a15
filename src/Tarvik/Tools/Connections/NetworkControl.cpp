#include "Tarvik/Tools/Connections/NetworkControl.h"

#include "CoreTarvik/Store/FileHandler.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "Tarvik/Tools/Connections/IPV4Control.h"
#include "Tarvik/Tools/Connections/WifiConnectControl.h"
#include "Tarvik/Tools/ToolsScreens.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"

using Kind = ToolsSettingsControlType;

namespace {

/// A row's picture fills its height, which is too much for an icon.
QImage withMargin(const QImage& icon)
{
    const int margin = icon.height() / 3;
    return icon.convertToFormat(QImage::Format_ARGB32).copy(icon.rect().adjusted(-margin, -margin, margin, margin));
}

} // namespace

NetworkControl::NetworkControl()
{
    setSoftKeys();
    follow(system, &SystemOptions::changed);
    follow(system, &SystemOptions::NetworksChanged);
    system.ScanWifi();
}

void NetworkControl::refresh()
{
    setTitle(Aapp::Translate("Network"));
    std::vector rows{
        opener(TR_KEY("Wifi Radio"), "wifi", Aapp::Translate(system.WifiStatus()),
               [this] { openAndSave(openToolsScreen(Kind::Wifi)); }),
        opener(TR_KEY("File Sharing"), "folder_shared", BoolToOnOff(system.ServeFiles()),
               [this] { openAndSave(openToolsScreen(Kind::FileShare)); }),
        opener(TR_KEY("Wired IPv4 Settings"), "settings_ethernet", {}, [this] { openAndSave(new IPV4Control); }),
    };
    rows.front().enabled = !system.NoWifi();
    addNote(rows, system.WifiInfo());
    if (!system.NoWifi() && !system.Networks().empty()) {
        rows.push_back(heading(TR_KEY("Available Networks")));
        for (const WiFiNetworkDisplay::Ptr& network : system.Networks())
            rows.push_back(rowFor(network));
    }
    present(std::move(rows));
}

Row NetworkControl::rowFor(const WiFiNetworkDisplay::Ptr& network)
{
    const Utilities::OptionalPath signal = FileHandler::GetFile(files.AssetsFolder(), network->WiFiImage());
    return {.label = network->Ssid(),
            .value = network->IsConnected ? Aapp::Translate("Disconnect") : Aapp::Translate("Connect"),
            .picture = signal ? withMargin(QImage(Utilities::toText(*signal))) : QImage(),
            .mark = network->IsConnected ? "check_circle" : "",
            .opens = network->CanConnect(),
            .tone = network->IsConnected ? Row::Tone::Good : Row::Tone::Normal,
            .id = network->Bssid() + network->Ssid(),
            .action = [this, network] { joinOrLeave(network); }};
}

void NetworkControl::joinOrLeave(const WiFiNetworkDisplay::Ptr& network)
{
    if (network->CanConnect())
        return openAndSave(new WifiConnectControl(network));
    system.DisconnectWifi();
    system.ScanWifi();
}
