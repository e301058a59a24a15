// The rows of the key table that are in force while data is being acquired.

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/State/Keys/HelpTexts.h"
#include "CoreTarvik/State/Keys/KeyGlyphs.h"
#include "CoreTarvik/State/Keys/KeyTable.h"

namespace KeyTable {

namespace {

/// `text`, which is about holding Select, where live calibration is worth mentioning.
QString liveCalibrationHint(const AppState& state, const char* text)
{
    const TarvoTechnique& technique = state.Technique();
    // All four conditions must hold; otherwise the result is an empty string and there is no hint
    // to show.
    const bool offered = !state.SweptFreqMode() && !state.NoiseTestMode() && !technique.IsConductivity() &&
                         technique.Probe() != ProbeType::SurfaceArray;
    return offered ? Aapp::Translate(text, KeyGlyphs::selectKey) : QString();
}

KeyLayout scanning(const AppState& state)
{
    const bool swept = state.SweptFreqMode();
    // A calibrated conductivity wins over the noise test, which is asked about only in the other
    // branch, so Vessimo keeps the third key even during such a test.
    const SoftKeyEntry third =
        state.Data().conductivityCalibrated()
            ? key(TR_KEY("Vessimo™"), &S::toggleVessimo, state.VessimoActive() ? lockedAlone : plainUnlocked)
            : onlyIf(!state.NoiseTestMode(), key(TR_KEY("Instrument Null"), &S::instrumentNullAction, plainUnlocked));

    // A noise test leaves early with two blank keys and a default navigation, so the third is the
    // only soft key that can still act.
    if (state.NoiseTestMode())
        return {blank(unlocked), blank(unlocked), third, {}};
    return {
        key(TR_KEY("Display Null"), &S::displayNullAction, unlocked),
        swept ? sweptAutoScaleKey(state, unlocked) : key(TR_KEY("Clear"), &S::clearAction, unlocked),
        third,
        {swept ? sweptLive : watching, &S::zoomAction,
         liveCalibrationHint(state, TR_KEY("Hold {0} to enter live calibration mode"))},
    };
}

KeyLayout choosingCalibration(const AppState& state)
{
    const bool merge = state.Data().IsAbsRefMerge(state.HeadChan());
    const BtnStates third = state.Keys().flags(ButtonType::Btn3);
    // The second lock of the third key means trigger offset on a sweep display and orientation on
    // the others, and it is tested before the plain lock. For example, second-locked flags on a
    // sweep give triggerOffset, the same flags elsewhere give orientation, locked flags give
    // balancePoint, and unlocked ones give watching.
    const bool zeroing = secondlocked(third) && state.isSweepDisplay();
    return {
        onlyIf(!merge && !state.IsoTestMode(), key(TR_KEY("Adjust Rotation"), &S::adjustRotationAction, unlocked)),
        onlyIf(!merge, key(TR_KEY("Adjust Scale"), &S::adjustScaleAction, unlocked)),
        positionKey(state, state.isCscanAcqDisplay()),
        {
            zeroing               ? triggerOffset
            : secondlocked(third) ? orientation
            : islocked(third)     ? balancePoint
                                  : watching,
            &S::zoomAction,
            liveCalibrationHint(state, TR_KEY("Hold {0} to exit live calibration mode")),
            islocked(third) && !zeroing,
        },
    };
}

KeyLayout calibrating(const AppState& state, SoftKeyEntry automatic, const Navigation& byHand)
{
    // Replaces whatever look the automatic key was built with. The entry was passed by value, so
    // the caller's own is not touched.
    automatic.look = unlocked;
    return {
        automatic,
        key(TR_KEY("Clear"), &S::clearAction, unlocked),
        {state.liveCalibrationDoneText(), &S::doneCalibrationAction, highlighted},
        byHand,
    };
}

} // namespace

std::optional<KeyLayout> whileAcquiring(const AppState& state)
{
    using HelpTexts::withArrows;
    // In Normal mode the calibration state is not consulted, so a state left at Rotating or
    // Scaling has no effect on the keys until the mode is Calibration.
    if (state.AcqCmdMode() == AcqFunction::Normal)
        return scanning(state);

    switch (state.CalibrationState()) {
    case CalibrationFunction::Idle: return choosingCalibration(state);
    case CalibrationFunction::Rotating:
        return calibrating(state, autoRotateKey(state),
                           {rotating, &S::zoomAction, withArrows(TR_KEY("Press {0} {1} to rotate signal."))});
    case CalibrationFunction::Scaling:
        return calibrating(state, autoScaleKey(state),
                           {scaling, selectWhileScaling(state), withArrows(TR_KEY("Press {0} {1} to adjust scale."))});
    // The conductivity, liftoff, encoder and depth curve states have no row here; the empty
    // optional tells the caller to find the keys elsewhere.
    default: return std::nullopt;
    }
}

} // namespace KeyTable
