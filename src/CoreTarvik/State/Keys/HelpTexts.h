#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <QString>

/// The help lines that several rows of the key table share, or that depend on what is displayed. All are translated.
namespace HelpTexts {

/// A text whose {0} stands for Left and Right, {1} for Up and Down and {2} for Select.
[[nodiscard]] QString withArrows(const QString& key);

[[nodiscard]] QString standaloneSetterText(bool forChannelDetails);
/// While a numeric keypad takes the keys, which then move over its keys and press them.
[[nodiscard]] QString keypadHelpText();
/// `unlockable` for a list that a locked soft key has opened.
[[nodiscard]] QString listHelpText(bool unlockable);
[[nodiscard]] QString adjustCursorHelpText(ReviewDisplayMode mode, bool sayDone);
[[nodiscard]] QString adjustLissPctHelpText(ReviewDisplayMode mode);
[[nodiscard]] QString adjustPositionHelpText(ReviewDisplayMode mode);
[[nodiscard]] QString adjustScaleHelpText(bool lockAspectRatio, bool uniformScaling);

} // namespace HelpTexts
