/*
 * Works out the help and the prompt for the calibration wizard's present step. Nothing is stored
 * here: each call reads the calibration state and the step number from `state`, and `presentStep`
 * hands them to the function for that calibration. The step functions, `stepCount` and
 * `placementAt` must agree on the order of the steps, so a step added in one has to be allowed for
 * in the others. Steps without a text give empty strings.
 */
#include "CoreTarvik/State/WizardScript.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/State/AppState.h"
#include "CoreTarvik/State/Keys/KeyGlyphs.h"
#include "Utilities/Text/Aapp.h"

namespace WizardScript {

namespace {

constexpr int longestMaterialName = 999;

struct StepTexts {
    QString help;
    QString prompt;
};

/// Without a list of coupons the wizard takes the operator's own material.
int couponCount(const AppState& state)
{
    // Never 0, so `placementAt` can divide by it.
    return std::max(1, static_cast<int>(state.Technique().ConductivityRefs().size()));
}

int shimCount(const AppState& state)
{
    return static_cast<int>(state.Technique().LiftoffRefs().size());
}

QString shimText(const AppState& state, int shim)
{
    return state.liftoff_string(state.Technique().LiftoffRefs().at(shim));
}

template <class... Values>
StepTexts translated(const char* help, const char* prompt, const Values&... values)
{
    return {Aapp::Translate(help, values...), Aapp::Translate(prompt, values...)};
}

StepTexts result(bool calibrated)
{
    if (calibrated)
        return translated(TR_KEY("Calibration complete!\nPress Done to finish, or < to go back."),
                          TR_KEY("Successfully calibrated."));
    return translated(TR_KEY("Failed to calibrate.\nPress Done to finish anyway, or < to go back."),
                      TR_KEY("Failed to calibrate."));
}

StepTexts conductivityStep(const AppState& state, int step)
{
    if (step < conductivityNullStep)
        return {{}, Aapp::Translate("Place probe in air.")};
    if (step == conductivityNullStep) {
        return translated(
            TR_KEY(
                "Place probe in air. The instrument will perform a hardware null.\nPress Next or > to advance, or < to go back."),
            TR_KEY("Place probe in air."));
    }
    // The result is the last step: with 2 coupons and 3 shims, `stepCount` is 2 * 4 + 4 = 12, so
    // it is step 11. This test must precede `placementAt`, whose level could otherwise run past
    // the shims.
    if (step >= stepCount(state) - 1)
        return result(state.Data().conductivityCalibrated());

    const auto [level, coupon] = placementAt(step, state);
    const auto& coupons = state.Technique().ConductivityRefs();
    // With no coupons `couponCount` is still 1 and `coupon` 0, which would be out of range for the
    // empty list.
    const QString material = coupons.empty()
                                 ? Aapp::Translate("material")
                                 : coupons[coupon].description(longestMaterialName, state.Options().ConductivityUnit());
    if (level == 0) {
        return translated(TR_KEY("Place probe on {0} surface.\nPress Next or > to advance, or < to go back."),
                          TR_KEY("Place probe on {0} surface."), material);
    }
    // Level 0 is the bare surface, so level 1 stands for shim 0.
    return translated(
        TR_KEY("Place probe on {0} with {1} shim\nor coating. Press Next or > to advance, or < to go back."),
        TR_KEY("Place probe on {0}\nwith {1} shim or coating."), material, shimText(state, level - 1));
}

StepTexts liftoffStep(const AppState& state, int step)
{
    if (step < liftoffNullStep)
        return {};
    if (step == liftoffNullStep) {
        return translated(
            TR_KEY(
                "Place probe on material surface. The instrument will perform a hardware null.\nPress Next or > to advance, or < to go back."),
            TR_KEY("Place probe on material surface."));
    }
    // With 3 shims, the three steps after the null give 0 to 2, the next gives 3 for the reading
    // in air, and a later one shows the result.
    const int shim = step - liftoffNullStep - 1;
    if (shim < shimCount(state)) {
        return translated(
            TR_KEY("Place probe on material with {0} shim or coating.\nPress Next or > to advance, or < to go back."),
            TR_KEY("Place probe on material with {0} shim or coating."), shimText(state, shim));
    }
    if (shim == shimCount(state))
        return translated(TR_KEY("Place probe in air.\nPress Next or > to advance, or < to go back."),
                          TR_KEY("Place probe in air."));
    return result(state.Data().conductivity().coatingCurve().fitted());
}

StepTexts encoderStep(int step)
{
    // The cases match the 3 steps that `stepCount` gives for the encoder.
    switch (step) {
    case 0:
        return translated(TR_KEY("Move encoder to desired start location.\nPress Set Start or > to advance."),
                          TR_KEY("Move encoder to desired start location."));
    case 1:
        return translated(
            TR_KEY("Move encoder to desired end location.\nPress Set End or > to advance, or < to go back."),
            TR_KEY("Move encoder to desired end location."));
    case 2:
        return translated(
            TR_KEY("Move encoder as desired to validate calibration.\nPress Done when finished, or < to go back."),
            TR_KEY("Move encoder as desired to validate calibration.\nClick Done when finished."));
    default: return {};
    }
}

QString depthCurveHelp(const AppState& state)
{
    const QString curveType = Aapp::Translate("Click {0} to change curve type", KeyGlyphs::selectKey);
    // The line break keeps the one-channel help at two lines, like the other.
    if (state.Data().NumChans() < 2)
        return curveType + '\n';
    return Aapp::Translate("Click {0} to change channel\n", KeyGlyphs::upDown) + curveType;
}

QString depthPointPrompt(const AppState& state, int step)
{
    // Reached in the `CalibratingDepthCurves` state only, where `stepCount` is the size of
    // `DefectRefs`; the check thus keeps `at(step)` below from throwing for a step past the last
    // reference.
    if (step >= stepCount(state))
        return {};
    const ECData& data = state.Data();
    // The first line depends on the channel in `HeadChan`: a reference already taken for it offers
    // 'Unset', any other 'Set'.
    QStringList lines{
        Aapp::Translate(data.depthCurves().HasDepthCurveCalPt(state.HeadChan(), step)
                            ? TR_KEY("{0}: 'Unset' to reset or omit")
                            : TR_KEY("{0}: 'Set' to add to curve"),
                        state.depth_string(data.DefectRefs().at(step))),
        Aapp::Translate("{0}: next/prev reference", KeyGlyphs::leftRight),
    };
    if (data.NumChans() > 1)
        lines << Aapp::Translate("{0}: change channel", KeyGlyphs::upDown);
    lines << Aapp::Translate("{0}: change curve type", KeyGlyphs::selectKey);
    return lines.join('\n');
}

StepTexts presentStep(const AppState& state)
{
    const int step = state.WizardStep();
    switch (state.CalibrationState()) {
    case CalibrationFunction::ConfiguringConductivity: return conductivityStep(state, step);
    case CalibrationFunction::ConfiguringLiftoff: return liftoffStep(state, step);
    case CalibrationFunction::ConfiguringEncoder: return encoderStep(step);
    case CalibrationFunction::ConfiguringDepthCurves: return {depthCurveHelp(state), {}};
    case CalibrationFunction::CalibratingDepthCurves: return {depthCurveHelp(state), depthPointPrompt(state, step)};
    default: return {};
    }
}

} // namespace

int stepCount(const AppState& state)
{
    switch (state.CalibrationState()) {
    // Every coupon is read once bare and once with each shim, hence the + 1 in the brackets;
    // without shims, 2 coupons make 2 * 1 + 4 = 6 steps.
    case CalibrationFunction::ConfiguringConductivity: return couponCount(state) * (shimCount(state) + 1) + 4;
    case CalibrationFunction::ConfiguringLiftoff: return shimCount(state) + 4;
    case CalibrationFunction::ConfiguringEncoder: return 3;
    case CalibrationFunction::CalibratingDepthCurves: return static_cast<int>(state.Data().DefectRefs().size());
    default: return 0;
    }
}

QString helpText(const AppState& state)
{
    return presentStep(state).help;
}

QString prompt(const AppState& state)
{
    return presentStep(state).prompt;
}

// All coupons are read at one level before the next level begins. With 2 coupons, reading 5 is
// level 5 / 2 = 2 and coupon 5 % 2 = 1: the second coupon under the second shim. The step must lie
// after the null step; at the null step itself the reading is -1, and with 2 coupons the coupon
// would be -1.
Placement placementAt(int step, const AppState& state)
{
    const int reading = step - conductivityNullStep - 1;
    return {reading / couponCount(state), reading % couponCount(state)};
}

} // namespace WizardScript
