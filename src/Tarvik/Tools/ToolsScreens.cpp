/*
 * Picks the screen for a kind of tools setting: seven kinds get a screen class built for them, and
 * the rest share one that takes its form from the catalogue. That shared screen asks the
 * catalogue's functions one after another, and is built anew when the catalogue calls back or, for
 * the connection kinds, when the system options change.
 */
#include "Tarvik/Tools/ToolsScreens.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Editors/Shapes/SettingScreen.h"
#include "Tarvik/Tools/Catalogue/ToolsCatalogue.h"
#include "Tarvik/Tools/Connections/AudioControl.h"
#include "Tarvik/Tools/Connections/MiraControl.h"
#include "Tarvik/Tools/Connections/NetworkControl.h"
#include "Tarvik/Tools/Files/FileManagementControl.h"
#include "Tarvik/Tools/Unit/AboutControl.h"
#include "Tarvik/Tools/Unit/DiagnosticsControl.h"

using Kind = ToolsSettingsControlType;

namespace {

/// One setting of the catalogue. A kind that the catalogue does not hold is an empty list.
class ToolsSettingsControl final : public SettingScreen {
public:
    explicit ToolsSettingsControl(Kind type) : type(type)
    {
        begin([this] { return describe(); });
        if (type == Kind::Connectivity || type == Kind::Wifi || type == Kind::Bluetooth)
            connect(&ECController::me().System(), &SystemOptions::changed, this, [this] { rebuild(); });
    }

private:
    Form describe()
    {
        // The first function that knows the kind answers, and the others are not asked.
        if (std::optional<Form> form = displayPreference(type))
            return *std::move(form);
        if (std::optional<Form> form = persistenceSetting(type, customValue, [this] { rebuild(); }))
            return *std::move(form);
        return unitSetting(type, radioSwitchedTo).value_or(Form{});
    }

    void rebuild()
    {
        // A change can still be signalled once the screen has ended, and is then ignored.
        if (!hasEnded())
            refresh();
    }

    const Kind type;
    // Both are members because describe runs again for a rebuild, and locals would lose what was
    // entered or switched.
    std::optional<double> customValue;
    std::optional<bool> radioSwitchedTo;
};

} // namespace

Screen* openToolsScreen(Kind kind, bool navigateToFile)
{
    switch (kind) {
    case Kind::Audio: return new AudioControl(false);
    case Kind::BluetoothMenu: return new AudioControl(true);
    case Kind::Network: return new NetworkControl;
    case Kind::RemoteDisplay: return new MiraControl;
    case Kind::HardwareDiag: return new DiagnosticsControl;
    case Kind::FileManagement: return new FileManagementControl(navigateToFile);
    case Kind::AboutDevice: return new AboutControl;
    default: return new ToolsSettingsControl(kind);
    }
}
