/*
 * Puts a covering text on the state's help line and, once there is none, the text that the first
 * cover hid.
 */
#include "Tarvik/Editors/KeypadHelp.h"

#include "CoreTarvik/State/AppState.h"
#include "Tarvik/Widgets/Pads/KeyPad.h"

void KeypadHelp::update(AppState& state, const QWidget* innermost, std::optional<QString> otherwise)
{
    const std::optional<QString> help = qobject_cast<const KeyPad*>(innermost) ? AppState::keypadHelpText() : otherwise;
    if (help) {
        // Going from one covering text to another must not note the first as the original.
        if (!covered)
            covered = state.HelpText();
        state.setHelpText(*help);
    } else if (covered) {
        state.setHelpText(*std::exchange(covered, std::nullopt));
    }
}
