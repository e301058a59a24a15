/*
 * Decides which row of the key table is in force and builds the soft keys that several rows share.
 * The panel rows apply while stopped or in a live wizard, the acquiring rows otherwise, and there
 * an open setter comes first. The functions only read the state and return values; no action runs
 * here.
 */
#include "CoreTarvik/State/Keys/KeyTable.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/State/Keys/HelpTexts.h"

// A key that is not an arrow gives the action of Select, a soft key included, so the caller has to
// pass navigation keys only.
KeyAction Navigation::actionOf(ButtonType key) const
{
    switch (key) {
    case ButtonType::Up: return arrows.up;
    case ButtonType::Down: return arrows.down;
    case ButtonType::Left: return arrows.left;
    case ButtonType::Right: return arrows.right;
    default: return select;
    }
}

Navigation standaloneNavigation()
{
    return {KeyTable::standalone, &AppState::standaloneSelectAction, HelpTexts::standaloneSetterText(false)};
}

std::optional<KeyLayout> keyLayoutFor(const AppState& state)
{
    // A live wizard keeps its panel's keys although data is being acquired. An open setter is then
    // left to the panel rows.
    if (!state.IsAcquiring() || state.LiveWizarding())
        return KeyTable::onPanel(state);
    // The soft keys are default entries here: no text, no action, and a look that decides no flag,
    // so their locks outlast the setter.
    if (state.ShowingStandaloneSetter())
        return KeyLayout{.navigation = standaloneNavigation()};
    return KeyTable::whileAcquiring(state);
}

namespace KeyTable {

namespace {

bool onConductivityProbe(const AppState& state)
{
    return state.Technique().Probe() == ProbeType::Conductivity;
}

} // namespace

SoftKeyEntry autoRotateKey(const AppState& state)
{
    const bool layer = !onConductivityProbe(state) && state.Data().IsLayerChan(state.HeadChan());
    return key(layer ? TR_KEY("Auto Rotate Layer") : TR_KEY("Auto Rotate"), &S::autoRotateLiftoffAction);
}

SoftKeyEntry autoScaleKey(const AppState& state)
{
    return key(onConductivityProbe(state)                   ? TR_KEY("Auto Scale")
               : state.Data().IsLayerChan(state.HeadChan()) ? TR_KEY("Auto Scale Layer")
                                                            : TR_KEY("Auto Scale Defect"),
               &S::autoScaleDefectAction);
}

SoftKeyEntry sweptAutoScaleKey(const AppState& state, KeyLook look)
{
    return key(state.SweptFreqAutoScale() ? TR_KEY("Auto Scale On") : TR_KEY("Auto Scale Off"),
               &S::toggleSweptFreqAutoScale, look);
}

SoftKeyEntry positionKey(const AppState& state, bool showsCscan)
{
    const bool sweep = state.isSweepDisplay();
    return key(!secondlocked(state.Keys().flags(ButtonType::Btn3)) ? TR_KEY("Adjust Position")
               : sweep                                             ? TR_KEY("Adjust Zero")
                                                                   : TR_KEY("Adjust Orientation"),
               showsCscan || sweep ? &S::toggleBtn3TristateLockAction : &S::toggleBtn3LockAction, plain);
}

KeyAction selectWhileScaling(const AppState& state)
{
    return state.Technique().LockAspectRatio() ? &S::zoomAction : &S::toggleUniformScalingOverride;
}

} // namespace KeyTable
