#pragma once

#include "CoreTarvik/Model/Display/CustomPalette.h"
#include "Tarvik/Editors/KeypadHelp.h"
#include "Tarvik/Editors/Shapes/SettingScreen.h"
#include "Tarvik/Editors/TechSettingsControlType.h"

class ECData;
class TarvoProbeInfo;
class TarvoTechChannel;
class TarvoTechnique;

/// The editor of one setting of the live technique, of one of its channels, of the probe or of the data set.
/// What it offers for each type is in the catalogue.
class TechSettingsControl : public SettingScreen {
    Q_OBJECT

public:
    /// Whose setting it is, or the name or value that is offered for typing.
    using Subject =
        std::variant<TarvoTechnique*, TarvoTechChannel*, TarvoProbeInfo*, ECData*, CustomPalette::Zone, QString, float>;

    struct Options {
        int target = 0; ///< The reference point that is edited.
        bool noSoftKeys = false;
        bool ForceSister = false; ///< A change to a channel goes to its sister too.
        bool standalone = false;  ///< Opened beside the displays, where there is little room.
    };

    TechSettingsControl(TechSettingsControlType type, Subject subject, Options options);
    TechSettingsControl(TechSettingsControlType type, Subject subject)
        : TechSettingsControl(type, std::move(subject), {})
    {
    }

    [[nodiscard]] TechSettingsControlType type() const { return edited; }
    /// The zone of the custom palette that is being edited.
    [[nodiscard]] std::optional<CustomPalette::Zone> ActivePaletteZone() const;

    /// What was typed, for the types that store nothing themselves.
    [[nodiscard]] QString enteredText() const { return std::get<QString>(entered); }
    [[nodiscard]] float enteredNumber() const { return std::get<float>(entered); }
    void setEntered(Subject value) { entered = std::move(value); }

private:
    /// Opened by itself beside the displays, it keeps the help line as the channel details do.
    void innermostChanged() override;
    /// Once placed, beside the displays or in another screen, it knows whether the help line is its own to keep.
    void changeEvent(QEvent* event) override;

    TechSettingsControlType edited;
    Subject entered;
    bool standalone;
    KeypadHelp help;
};
