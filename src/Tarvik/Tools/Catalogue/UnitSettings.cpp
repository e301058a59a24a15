#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Editors/Views/MaterialChooser.h"
#include "Tarvik/Tools/Catalogue/ToolsCatalogue.h"
#include "Tarvik/Tools/Unit/TimeControl.h"
#include "Tarvik/Tools/Unit/UpdateControl.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

using Kind = ToolsSettingsControlType;

namespace {

using S = SystemOptions;

Form brightness(SystemOptions& system)
{
    const auto set = [&system](int level) {
        system.setBrightness(level);
        saveSoon(system);
    };
    return {Aapp::Translate("Screen Brightness"), Slider{20, 100, std::bind_front(&S::Brightness, &system), set}};
}

Form volume(SystemOptions& system)
{
    const auto set = [&system](int percent) {
        if (percent == system.Volume())
            return;
        system.setVolume(percent);
        saveSoon(system);
        ECController::me().Beep();
    };
    return {Aapp::Translate("Volume"), Slider{0, 100, std::bind_front(&S::Volume, &system), set, true}};
}

Form dimming(SystemOptions& system)
{
    const auto set = [&system](int seconds) {
        system.setSecondsToDim(seconds);
        system.SetDimmingTimeout(seconds);
        saveSoon(system);
    };
    return {Aapp::Translate("Display Dimming Timeout"),
            oneOf(system.SecondsToDim(), set, {0, 30, 60, 300, 900}, &DisplayDimString)};
}

struct RadioSwitch {
    const char* title;
    const char* off;
    const char* on;
    bool (S::*enabled)() const;
    const QString& (S::*info)() const;
    QCoro::Task<> (S::*change)(bool);
};

constexpr RadioSwitch bluetooth{TR_KEY("Bluetooth Radio"),
                                TR_KEY("Bluetooth Radio Power Off"),
                                TR_KEY("Bluetooth Radio Enabled"),
                                &S::BluetoothEnabled,
                                &S::BluetoothInfo,
                                &S::ChangeBluetooth};
constexpr RadioSwitch wifi{
    TR_KEY("Wifi Radio"), TR_KEY("Wifi Radio Power Off"), TR_KEY("Wifi Radio Enabled"), &S::WifiEnabled, &S::WifiInfo,
    &S::ChangeWifi};

/// Kept as it has come out, as a slider's step is, whether or not the list is still open.
QCoro::Task<> switchRadio(const RadioSwitch& which, SystemOptions& system, bool on)
{
    const QPointer alive(&system);
    co_await (system.*which.change)(on);
    if (alive)
        saveSoon(system);
}

Form radio(const RadioSwitch& which, SystemOptions& system, std::optional<bool>& switchedTo)
{
    Choices choices{.current = switchedTo.value_or((system.*which.enabled)()), .note = (system.*which.info)()};
    for (const bool on : {false, true}) {
        const auto work = [&, on] {
            switchedTo = on;
            return switchRadio(which, system, on);
        };
        choices.rows.push_back({.label = Aapp::Translate(on ? which.on : which.off), .work = work});
    }
    return {Aapp::Translate(which.title), std::move(choices)};
}

Form confirmation(const QString& warning, const QString& deed, const Action& perform)
{
    return {
        warning + "\n\n" + Aapp::Translate("Are you sure you want to do this?"),
        Choices{.rows = {{Aapp::Translate("Cancel"), [] {}}, {deed, perform}}, .current = 0, .instantApply = false}};
}

MenuItem item(const QString& label, Kind kind, const QString& status = {}, const QString& detail = {})
{
    return {label, status, [kind] { return openToolsScreen(kind); }, detail};
}

Form updates()
{
    return {Aapp::Translate("System Updates"),
            Menu{{item(Aapp::Translate("Change the Date And Time"), Kind::Time),
                  item(Aapp::Translate("Update Software And Firmware"), Kind::SoftwareUpdates),
                  item(Aapp::Translate("Factory Reset"), Kind::FactoryReset),
                  item(Aapp::Translate("Internal SD Card Wipe"), Kind::SdWipe)}}};
}

Form connectivity(const SystemOptions& system)
{
    Menu menu{{item(Aapp::Translate("Network:"), Kind::Network, system.NetworkSummary())}};
    if (system.CanMira())
        menu.items.push_back(item(Aapp::Translate("Remote Display:"), Kind::RemoteDisplay, system.MiraStatus()));
    if (!system.NoBluetooth())
        menu.items.push_back(item(Aapp::Translate("Bluetooth:"), Kind::BluetoothMenu,
                                  Aapp::Translate(system.BluetoothStatus()), system.BluetoothInfo()));
    menu.items.push_back(item(Aapp::Translate("Allow Remote Control") + ':', Kind::NapiActive, system.NapiStatus()));
    return {Aapp::Translate("Connectivity"), std::move(menu)};
}

Form materials()
{
    Form form{Aapp::Translate("Materials List"), HostedView{[] { return new MaterialChooser(std::nullopt, true); }}};
    // Left turns the pages of the list, so the opener's third soft key is the way out.
    form.softKeys.back().reset();
    return form;
}

Form update(UpdateControl::Subject subject)
{
    return {{}, HostedView{[subject] { return new UpdateControl(subject); }}};
}

Form networkSwitch(const char* title, const WiFiNetworkDisplay::Ptr& network, bool WiFiNetworkDisplay::*flag,
                   const auto& label)
{
    const auto set = [network, flag](bool on) { (*network).*flag = on; };
    return {Aapp::Translate(title), oneOf((*network).*flag, set, {false, true}, label)};
}

} // namespace

void saveSoon(const SystemOptions&)
{
    ECController::me().RequestSystemSave();
}

std::optional<Form> unitSetting(Kind kind, std::optional<bool>& switchedTo)
{
    SystemOptions& system = ECController::me().System();
    switch (kind) {
    case Kind::Brightness: return brightness(system);
    case Kind::Volume: return volume(system);
    case Kind::DisplayDimTimeout: return dimming(system);
    case Kind::Bluetooth: return radio(bluetooth, system, switchedTo);
    case Kind::Wifi: return radio(wifi, system, switchedTo);
    case Kind::BuzzerEnabled:
        return propertyList(TR_KEY("Internal Buzzer"), system, &S::BuzzerEnabled, &S::setBuzzerEnabled, {false, true},
                            &BuzzerEnabledString);
    case Kind::FileStorage:
        return propertyList(TR_KEY("File Storage Destination"), system, &S::WriteToUsb, &S::setWriteToUsb,
                            {false, true}, either(TR_KEY("Internal Storage"), TR_KEY("External Storage")));
    case Kind::FileShare:
        return propertyList(TR_KEY("File Sharing"), system, &S::ServeFiles, &S::setServeFiles, {false, true},
                            &BoolToOnOff);
    case Kind::NapiActive:
        return propertyList(TR_KEY("Allow Remote Control"), system, &S::NapiActive, &S::setNapiActive, {false, true},
                            &BoolToOnOff);
    case Kind::FactoryReset:
        return confirmation(
            Aapp::Translate(
                "Factory Reset will remove ALL techniques, configuration files, screenshots and data files from this device and reset back to factory settings."),
            Aapp::Translate("Perform Factory Reset"), [&system] { system.PerformFactoryReset(); });
    case Kind::SdWipe:
        return confirmation(
            Aapp::Translate(
                "Internal SD Card Wipe will remove ALL screenshots, data files and logs from the internal SD card, then perform a secure non-retrievable SD card wipe.\nThis process may take up to several hours."),
            Aapp::Translate("Perform Internal SD Card Wipe"), [&system] { system.PerformSdWipe(); });
    case Kind::Updates: return updates();
    case Kind::Connectivity: return connectivity(system);
    case Kind::Time: return Form{{}, HostedView{[] { return new TimeControl; }}};
    case Kind::OSUpdates: return update(UpdateControl::Subject::OperatingSystem);
    case Kind::SoftwareUpdates: return update(UpdateControl::Subject::Software);
    case Kind::MaterialList: return materials();
    case Kind::RemoteIP: return Form{Aapp::Translate("Remote Hardware")};
    default: return std::nullopt;
    }
}

Form usePasswordSetting(const WiFiNetworkDisplay::Ptr& network)
{
    return networkSwitch(TR_KEY("Network Requires Password"), network, &WiFiNetworkDisplay::UsePassword,
                         either(TR_KEY("Uses Security Key Or Unsecured"), TR_KEY("Username and Password Required")));
}

Form autoConnectSetting(const WiFiNetworkDisplay::Ptr& network)
{
    return networkSwitch(TR_KEY("Auto Connect To Network"), network, &WiFiNetworkDisplay::ConnectAutomatically,
                         either(TR_KEY("Do Not Auto Connect"), TR_KEY("Automatically Connect")));
}

Form diagnosticsGroupSetting(DiagControl& control)
{
    using enum DiagReportGroup;
    const auto set = [&control](DiagReportGroup group) { control.GroupTestReq = group; };
    return {Aapp::Translate("Diagnostics Report"),
            oneOf(control.GroupTestReq, set, {INT_DIAG, DIAGNOSTICS, DIAGNOSTICS_W_ARRAY, CAL_AS_FOUND, CALIBRATION},
                  &GroupNameConverter)};
}
