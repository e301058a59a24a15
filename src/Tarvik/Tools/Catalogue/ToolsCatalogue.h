#pragma once

#include "CoreTarvik/Store/System/WiFiNetworkDisplay.h"
#include "Tarvik/Editors/Shapes/SettingScreen.h"
#include "Tarvik/Tools/ToolsScreens.h"

struct DiagControl;
class DisplayOptions;
class SystemOptions;

// The settings of the tools list, by family. Each family gives nothing for a kind that is not its own.

/// Units, language and the look of the displays.
[[nodiscard]] std::optional<Form> displayPreference(ToolsSettingsControlType kind);
/// How long a signal stays on the live displays. `custom` is the value of the custom row, kept while the list is open.
[[nodiscard]] std::optional<Form> persistenceSetting(ToolsSettingsControlType kind, std::optional<double>& custom,
                                                     const Action& rebuild);
/// Screen, sound, radios, storage and maintenance. `switchedTo` is what a radio was last asked for in this list.
[[nodiscard]] std::optional<Form> unitSetting(ToolsSettingsControlType kind, std::optional<bool>& switchedTo);

// The kinds that belong to a subject of their opener's.
[[nodiscard]] Form usePasswordSetting(const WiFiNetworkDisplay::Ptr& network);
[[nodiscard]] Form autoConnectSetting(const WiFiNetworkDisplay::Ptr& network);
[[nodiscard]] Form diagnosticsGroupSetting(DiagControl& control);

/// A preference takes effect, and shows, as it is set, while its screen is still open; so it is saved soon after, and
/// also when the unit is switched off or quit before that screen closes.
void saveSoon(const SystemOptions& system);
void saveSoon(const DisplayOptions& options);

/// A list of the values of one property of `owner`.
template <class Owner, class Value>
[[nodiscard]] Form propertyList(const char* title, Owner& owner, Value (Owner::*get)() const, void (Owner::*set)(Value),
                                const std::vector<std::type_identity_t<Value>>& values, const auto& label)
{
    const auto store = [&owner, set](Value value) {
        (owner.*set)(value);
        saveSoon(owner);
    };
    return {Aapp::Translate(title), oneOf((owner.*get)(), store, values, label)};
}

/// Labels the two values of a switch, from their English keys.
[[nodiscard]] inline auto either(const char* off, const char* on)
{
    return [off, on](bool value) { return Aapp::Translate(value ? on : off); };
}
