#include "Tarvik/Editors/TechSettingsControl.h"

#include "Tarvik/Editors/Catalogue/Editing.h"

TechSettingsControl::TechSettingsControl(TechSettingsControlType type, Subject subject, Options options)
    : edited(type), entered(subject), standalone(options.standalone)
{
    begin([editing = Editing(type, std::move(subject), options, this)] {
        return editing.options.noSoftKeys ? editing.form().leavingSoftKeys() : editing.form();
    });
    connect(this, &SettingScreen::changed, this, [] { ECController::me().Refresh(); });
}

void TechSettingsControl::innermostChanged()
{
    // A standalone editor opened inside another leaves the help line to the outer one.
    if (standalone && !qobject_cast<Screen*>(parentWidget()))
        help.update(ECController::me().State(), innermost());
}

std::optional<CustomPalette::Zone> TechSettingsControl::ActivePaletteZone() const
{
    if (edited == TechSettingsControlType::PaletteBuilder && list().currentRow())
        return static_cast<CustomPalette::Zone>(list().count() - 1 - list().current());
    return std::nullopt;
}
