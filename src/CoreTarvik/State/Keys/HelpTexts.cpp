/*
 * Builds the translated help lines by choosing a text for the display mode or lock state and
 * filling in the key glyphs. Most texts go through withArrows, which fixes what each placeholder
 * number means; two functions call the translation directly with a shorter numbering of their own.
 * Nothing is stored, so a caller has to ask again when the mode or a flag changes.
 */
#include "CoreTarvik/State/Keys/HelpTexts.h"

#include "CoreTarvik/State/DisplayKinds.h"
#include "CoreTarvik/State/Keys/KeyGlyphs.h"
#include "Utilities/Text/Aapp.h"

namespace HelpTexts {

using namespace KeyGlyphs;

QString withArrows(const QString& key)
{
    // The arguments are matched by position, so their order is part of every text that comes
    // through here. The fourth, {3}, is the degree sign that the C-scan rotation text needs after
    // its 90.
    return Aapp::Translate(key, leftRight, upDown, selectKey, QChar(u'°'));
}

QString standaloneSetterText(bool forChannelDetails)
{
    if (forChannelDetails)
        return withArrows(
            TR_KEY("Touch screen or press {0}{1} to navigate menu, {2} to select.\nPress Done to go back."));
    // Here {0} is Up and Down and {1} is Select, unlike in withArrows, so this text cannot be
    // passed through that function.
    return Aapp::Translate("Touch screen or press {0} to navigate menu, {1} to select.\nPress < to go back.", upDown,
                           selectKey);
}

QString keypadHelpText()
{
    return withArrows(TR_KEY(
        "Touch screen or press {0}{1} to choose a key, {2} to press it.\nPress Enter to accept, Cancel to go back."));
}

QString listHelpText(bool unlockable)
{
    // Uses the short numbering too: a list has no use for Left and Right, so {0} is Up and Down.
    return Aapp::Translate(
        unlockable
            ? TR_KEY(
                  "Touch screen or press {0} to navigate list.\nTouch screen or press {1} to select. Click again to unlock.")
            : TR_KEY("Touch screen or press {0} to navigate list.\nTouch screen or press {1} to select."),
        upDown, selectKey);
}

QString adjustCursorHelpText(ReviewDisplayMode mode, bool sayDone)
{
    // Must come before the is2d test, which is also true for SWEEP when waterfalls count and would
    // promise a transverse cursor.
    if (mode == ReviewDisplayMode::SWEEP) {
        return withArrows(sayDone ? TR_KEY("{0} {1} to adjust axial cursor.\nClick Done to unlock.")
                                  : TR_KEY("{0} {1} to adjust axial cursor.\nClick again to unlock."));
    }
    // Waterfalls beside an impedance plane count here, so HORZ_WATERFALL_LISS gets the transverse
    // cursor text.
    if (DisplayKinds::is2d(mode, true)) {
        return withArrows(
            sayDone ? TR_KEY("{0} to adjust axial cursor, {1} to adjust transverse cursor.\nClick Done to unlock.")
                    : TR_KEY("{0} to adjust axial cursor, {1} to adjust transverse cursor.\nClick again to unlock."));
    }
    return withArrows(
        sayDone ? TR_KEY("{0} to adjust axial cursor, {1} to adjust lissajous buffer size.\nClick Done to unlock.")
                : TR_KEY("{0} to adjust axial cursor, {1} to adjust lissajous buffer size.\nClick again to unlock."));
}

QString adjustLissPctHelpText(ReviewDisplayMode mode)
{
    // Waterfalls do not count here, so the same HORZ_WATERFALL_LISS gets the lissajous buffer text
    // and not the C-scan one.
    return withArrows(DisplayKinds::is2d(mode, false)
                          ? TR_KEY("{0}{1} to adjust C-scan buffer size.\nClick again to unlock.")
                          : TR_KEY("{0}{1} to adjust lissajous buffer size.\nClick again to unlock."));
}

QString adjustPositionHelpText(ReviewDisplayMode mode)
{
    return withArrows(
        DisplayKinds::of(mode) == DisplayKind::Cscan
            ? TR_KEY(
                  "Two-touch manipulate or press {0} {1} to adjust C-scan location.\nManipulate C-scan or press {2} to rotate 90{3}. Click again to unlock.")
            : TR_KEY("Drag cursor or press {0} {1} to adjust balance point.\nClick again to unlock."));
}

QString adjustScaleHelpText(bool lockAspectRatio, bool uniformScaling)
{
    // With the aspect ratio locked there is no choice between uniform and independent scaling, so
    // uniformScaling is ignored and Select is not mentioned.
    if (lockAspectRatio)
        return withArrows(TR_KEY("Pinch/zoom X/Y display or press {0} {1} to scale signal.\nClick Done to unlock."));
    // The text names the scaling that Select switches to, which is the opposite of the current
    // one.
    return withArrows(
        uniformScaling
            ? TR_KEY(
                  "Pinch/zoom X/Y display or press {0} {1} to scale signal.\nPress {2} to toggle to independent scaling, or Done to unlock.")
            : TR_KEY(
                  "Pinch/zoom X/Y display or press {0} {1} to scale signal.\nPress {2} to toggle to uniform scaling, or Done to unlock."));
}

} // namespace HelpTexts
