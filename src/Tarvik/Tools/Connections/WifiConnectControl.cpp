#include "Tarvik/Tools/Connections/WifiConnectControl.h"

#include "CoreTarvik/Store/SystemOptions.h"
#include "Tarvik/Tools/Catalogue/ToolsCatalogue.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Pads/KeyBoard.h"

namespace {

constexpr int longestEntry = 256;

} // namespace

WifiConnectControl::WifiConnectControl(WiFiNetworkDisplay::Ptr network) : network(std::move(network))
{
    follow(system, &SystemOptions::changed);
}

void WifiConnectControl::refresh()
{
    setTitle(network->Ssid());
    setBusy(network->IsConnecting);

    std::vector<Row> rows;
    addNote(rows, network->SecuritySettings() + '\n' + network->ConnectivityLevel());
    rows.push_back(opener(TR_KEY("Auto Connect To Network"), "autorenew", YesNoString(network->ConnectAutomatically),
                          [this] { openChild(new SettingScreen(std::bind_front(autoConnectSetting, network))); }));
    rows.push_back(opener(TR_KEY("Network Requires Password"), "lock", YesNoString(network->UsePassword),
                          [this] { openChild(new SettingScreen(std::bind_front(usePasswordSetting, network))); }));
    addCredentials(rows);
    rows.push_back(command(TR_KEY("Connect"), "wifi", [this] { join(false); }));
    if (network->IsWpsPushButtonAvailable())
        rows.push_back(command(TR_KEY("WPS Push Button Connect"), "touch_app", [this] { join(true); }));
    for (Row& row : rows)
        row.enabled = !network->IsConnecting;
    addNote(rows, system.WifiInfo());
    present(std::move(rows));
}

void WifiConnectControl::addCredentials(std::vector<Row>& rows)
{
    if (network->UsePassword) {
        rows.push_back(opener(TR_KEY("User Name"), "person", network->UserName,
                              [this] { CreateKeyboard(network->UserName, false); }));
        rows.push_back(
            opener(TR_KEY("Domain"), "domain", network->Domain, [this] { CreateKeyboard(network->Domain, false); }));
    }
    if (network->UsePassword || network->NetworkKeyInfoVisibility()) {
        const QString mask(network->Password.isEmpty() ? 0 : 8, u'•');
        rows.push_back(opener(network->UsePassword ? TR_KEY("Password") : TR_KEY("Security Key"), "vpn_key", mask,
                              [this] { CreateKeyboard(network->Password, true); }));
    }
}

void WifiConnectControl::CreateKeyboard(QString& entry, bool secret)
{
    auto* const keyboard = new KeyBoard(secret ? QString() : entry, longestEntry);
    keyboard->setMasked(secret);
    connect(keyboard, &KeyPanel::Cancel, this, &Screen::closeChild);
    connect(keyboard, &KeyPanel::Enter, this, [this, keyboard, &entry] {
        if (!keyboard->CurrentInputText().isEmpty())
            entry = keyboard->CurrentInputText();
        closeChild();
    });
    openChild(keyboard, Cover::Sheet);
}

QCoro::Task<> WifiConnectControl::join(bool pushButton)
{
    const QPointer self(this);
    QCoro::Task<bool> attempt = system.DoWifiConnect(network, pushButton);
    refresh();
    const bool connected = co_await std::move(attempt);
    if (self)
        connected ? Cleanup() : refreshIfOpen();
}
