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
    // A standalone editor opened inside another leaves the help line to the outer one. It opens its keypad or view
    // while it is being made, before anyone holds it, so it keeps the line only once it is placed, and not in a screen.
    const QWidget* const holder = parentWidget();
    if (standalone && holder && !qobject_cast<const Screen*>(holder))
        help.update(ECController::me().State(), innermost());
}

void TechSettingsControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        innermostChanged();
    SettingScreen::changeEvent(event);
}

std::optional<CustomPalette::Zone> TechSettingsControl::ActivePaletteZone() const
{
    if (edited == TechSettingsControlType::PaletteBuilder && list().currentRow())
        return static_cast<CustomPalette::Zone>(list().count() - 1 - list().current());
    return std::nullopt;
}
