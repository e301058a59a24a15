// Where automatic calibration puts a signal, depth curves, reference points, and the conductivity and liftoff alarms.

#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "Tarvik/Editors/Catalogue/Editing.h"
#include "Tarvik/Editors/Views/ReferencePointsConfig.h"

using Curves = DepthCurveSettings;
using RefType = ReferencePointsConfig::RefType;

namespace {

constexpr double thickestReference = 1000; ///< mils
constexpr float highestIacs = 110;

// Height and width share this form and differ only in the title and the pair of member functions.
// The presets are 4, 6 and 8 divisions, and the keypad takes 0.5 to 10.
Form calibrationSize(const Editing& e, const char* title, float (TarvoTechnique::*get)() const,
                     void (TarvoTechnique::*set)(float))
{
    return titled(title, e.number(get, set,
                                  {.values = {4, 6, 8},
                                   .label = inUnit(TR_KEY("divisions"), "0.#"),
                                   .keypad = always(Keypad::decimal(0.5, 10, 0.5, 2, Aapp::Translate("divisions")))}));
}

/// For a thickness that is stored in mils, or as percent. The bounds are as stored.
Keypad thicknessKeypad(ThicknessUnit unit, double least, double most, double step)
{
    // What one stored unit reads as serves as the scale for both the bounds and the value, so this
    // suits only units that are proportional to the stored one. In millimetres 1 mil is 0.0254, so
    // a bound of 1000 mils becomes 25.4. The step is not multiplied: callers give it in the unit
    // shown.
    const double factor = unit.SystemValToDisplayVal(1);
    return Keypad::decimal(least * factor, most * factor, step, unit.Precision(), unit.name()).scaled(factor);
}

/// The function key changes the unit for the whole instrument, and keeps it as the display preferences would.
Keypad withUnitKey(Keypad keypad, std::function<Keypad()> nextUnit)
{
    // The key is labelled with the unit in use, which is the keypad's suffix, so the suffix has to
    // be in place before this is called.
    keypad.setup.FunctionBtnText = keypad.setup.Suffix;
    // The callback switches the unit and builds the keypad for it before it asks for the options
    // to be saved, so the request is made with the new unit already set.
    keypad.nextUnit = [nextUnit = std::move(nextUnit)] {
        Keypad next = nextUnit();
        ECController::me().RequestOptionsSave();
        return next;
    };
    return keypad;
}

template <class Unit>
Unit nextThicknessUnit(Unit unit)
{
    // Goes round from millimetres to mils to micrometres and back to millimetres. Any other unit
    // comes back unchanged, so the key leaves a depth in percent as percent.
    return unit == Unit::MM ? Unit::MILS : unit == Unit::MILS ? Unit::UM : unit == Unit::UM ? Unit::MM : unit;
}

Keypad liftoffKeypad(DisplayOptions& display)
{
    // Bounds, decimals, suffix and conversion all depend on the unit, so each press sets the next
    // unit and calls this function again for a whole new keypad. The display options are held by
    // reference and must outlive the keypad.
    return withUnitKey(thicknessKeypad(display.LiftoffUnit(), 0, thickestReference, 1), [&display] {
        display.setLiftoffUnit(nextThicknessUnit(display.LiftoffUnit()));
        return liftoffKeypad(display);
    });
}

Keypad depthKeypad(DisplayOptions& display)
{
    // The bounds are in stored terms, so percent needs its own: 0 to 100 in steps of 1, against 0
    // to 1000 mils in steps of 0.1 of the unit shown.
    const bool percent = display.DepthUnit() == DepthUnit::PCT;
    return withUnitKey(thicknessKeypad(display.DepthUnit(), 0, percent ? 100 : thickestReference, percent ? 1 : 0.1),
                       [&display] {
                           display.setDepthUnit(nextThicknessUnit(display.DepthUnit()));
                           return depthKeypad(display);
                       });
}

/// For a resistivity.
Keypad conductivityKeypad(DisplayOptions& display, const MaterialsList& materials)
{
    // The limits are asked for in the unit shown, so they are not converted again here.
    // Resistivity is the inverse of conductivity, which no single factor can express; that is why
    // this keypad has a pair of conversion functions where the thickness keypads have a scale.
    const ConductivityUnit unit = display.ConductivityUnit();
    Keypad keypad = Keypad::decimal(materials.MinConductivity(unit), materials.MaxConductivity(unit), 0.01, 2,
                                    MaterialsList::DisplayUnitString(unit));
    keypad.toShown = [unit](double resistivity) { return MaterialsList::ResistivityToDisplayVal(resistivity, unit); };
    keypad.toStored = [unit](double shown) { return MaterialsList::DisplayValToResistivity(shown, unit); };
    // The unit is captured by value, so the key moves on from the unit this keypad was built for.
    // Anything other than IACS leads back to IACS.
    return withUnitKey(keypad, [&display, &materials, unit] {
        display.setConductivityUnit(unit == ConductivityUnit::IACS ? ConductivityUnit::SIEMENS_PER_METER
                                                                   : ConductivityUnit::IACS);
        return conductivityKeypad(display, materials);
    });
}

template <class T>
T entryOf(const std::vector<T>& references, int index)
{
    // An index past the end gives a default entry, which is 0 for a number and an empty material
    // for a coupon, so a form can open on a point that the list does not have yet. The index must
    // not be negative. The result is a copy, so a temporary list may be passed in.
    return index < std::ssize(references) ? references[index] : T();
}

/// One point of a reference list. A calibration is measured against it, so it takes only what is entered: a value
/// half typed is never kept, whichever way its keypad goes.
Form referenceEntry(const char* title, double value, Store store, Keypad keypad)
{
    return titled(title,
                  NumberEntry{.value = value, .store = std::move(store), .keypad = std::move(keypad), .live = false})
        .leavingSoftKeys();
}

Form referenceList(const Editing& e, const char* title, RefType kind)
{
    // A standalone editor has no back arrow except for coating thickness, where it is there in
    // both cases. The factory takes copies of the kind and of this flag, so it needs nothing from
    // the editing context when it runs.
    const bool withBackArrow = !e.options.standalone || kind == RefType::CoatingThickness;
    return titled(title, HostedView{[=] { return new ReferencePointsConfig(kind, withBackArrow); }});
}

/// The conductivity or the liftoff alarm.
struct BandAlarm {
    // The technique hands over and takes back both ends of the band together, so changing one end
    // means writing the pair. The ceiling and the keypad's two bounds are in stored units, and the
    // keypad function converts them for display.
    MinMax (TarvoTechnique::*get)() const;
    void (TarvoTechnique::*set)(MinMax);
    float ceiling;
    std::function<Keypad(double least, double most)> keypad;

    static BandAlarm conductivity(const Editing& e)
    {
        // The alarm band is stored as IACS, not as resistivity like the coupons. The other unit is
        // proportional to it, so one factor converts the bounds and the value.
        const ConductivityUnit unit = e.display.ConductivityUnit();
        return {&TarvoTechnique::CondAlarmMinMax, &TarvoTechnique::setCondAlarmMinMax, highestIacs,
                [unit](double least, double most) {
                    const double factor = conductivityFactor(unit);
                    return Keypad::decimal(least * factor, most * factor, 0.1, 2, ConductivityUnitString(unit))
                        .scaled(factor);
                }};
    }

    static BandAlarm liftoff(const Editing& e)
    {
        // The band is stored in mils, so the bounds go to the thickness keypad as they are, and it
        // converts them to the liftoff unit in use when the form is made.
        return {&TarvoTechnique::LiftoffAlarmMinMax, &TarvoTechnique::setLiftoffAlarmMinMax,
                TarvoTechnique::MAX_LIFTOFF_MILS, [unit = e.display.LiftoffUnit()](double least, double most) {
                    return thicknessKeypad(unit, least, most, 0.1);
                }};
    }

    [[nodiscard]] Form limit(const Editing& e, const char* title, float MinMax::*end) const
    {
        // The band is read once, when the form is made. Each store starts from this copy and
        // replaces one end, so the other end is written back as it was at that moment.
        const MinMax band = (e.technique.*get)();
        // The setter is copied into the closure by name, because capturing it through the object
        // would leave a dangling pointer: callers make the BandAlarm as a temporary, which is gone
        // once the form has been returned.
        const Store store = [e, band, end, set = set](double value) {
            MinMax moved = band;
            moved.*end = float(value);
            (e.technique.*set)(moved);
        };
        // Each end is bounded by the other, so the minimum cannot be set above the maximum. With a
        // conductivity band of 20 to 60 IACS, the minimum takes 0 to 60 and the maximum 20 to 110.
        // The bounds are those of the band as the form found it.
        return titled(title, NumberEntry{band.*end, store,
                                         end == &MinMax::min ? keypad(0, band.max) : keypad(band.min, ceiling)})
            .leavingSoftKeys();
    }
};

Form alarmSwitch(const char* title, bool on, const auto& set)
{
    return titled(title, oneOf(on, set, {true, false}, BoolToOnOff)).leavingSoftKeys();
}

Menu SetupManagementView(const Editing& e)
{
    // This refers to the controller's own state, so the action below that captures it by reference
    // does not depend on a local variable and can run after this function has returned.
    AppState& state = e.controller.State();
    Menu menu{.first = RowList::none, .afterItem = [e] { e.data.updateLiveTechParams(e.technique); }};
    // Adds a row only if the setting applies to this technique, so the number of rows varies and a
    // row has no fixed position. The order of the calls is the order on the screen.
    const auto offer = [&](bool applies, const char* label, Type type, std::optional<QString> value = {}) {
        if (applies)
            menu.items.push_back(e.item(label, type, std::move(value)));
    };
    const bool conductivity = e.technique.IsConductivity();
    offer(state.ReviewMode(), TR_KEY("Review Setup Mode"), Type::ReviewSetupMode);
    offer(!conductivity, TR_KEY("V/H Scale Ratio"), Type::LockAspectRatio);
    offer(!conductivity, TR_KEY("Auto Rotate Orientation"), Type::CalAngle);
    offer(!conductivity, TR_KEY("Auto Scale Defect Height"), Type::CalScaleHt);
    // The width has a row of its own only while the V/H ratio is unlocked. With the ratio locked,
    // the height is the one size offered.
    offer(!conductivity && !e.technique.LockAspectRatio(), TR_KEY("Auto Scale Defect Width"), Type::CalScaleWid);
    offer(e.technique.Probe() == ProbeType::SurfaceArray, TR_KEY("Auto Rotate/Scale Mode"), Type::ArrayCalMode);
    offer(e.technique.MixAllowed(), TR_KEY("Mix Active"), Type::MixActive);
    offer(e.technique.MergeAvailable(),
          e.isRotating() ? TR_KEY("Reflection/Absolute Merge") : TR_KEY("Axial/Transverse Merge"), Type::ArrayMerge);
    offer(e.technique.LayerChannelAllowed(), TR_KEY("Layer Channel Mode"), Type::LayerChannelMode);
    offer(e.isRotating(), TR_KEY("Hole Diameter"), Type::HoleDiameter);
    if (!conductivity) {
        // The editor goes first: the new state gives the soft keys a meaning that the editor must not take back.
        menu.items.push_back({Aapp::Translate("Depth Curves"), {}, [e, &state]() -> Screen* {
                                  e.editor->Cleanup();
                                  state.setCalibrationState(CalibrationFunction::ConfiguringDepthCurves);
                                  return nullptr;
                              }});
    }
    return menu;
}

} // namespace

template <>
Form describe<Type::CalibrationManager>(const Editing& e)
{
    // The review setup mode is read when the key is pressed, not when the form is made, so a mode
    // picked meanwhile in this same menu is the one that gets loaded. The editor is cleaned up
    // after the load.
    const Action loadReviewSetup = [e] {
        e.controller.LoadReviewSetup(e.display.ReviewSetupMode(), false);
        e.editor->Cleanup();
    };
    return titled(e.controller.State().ReviewMode() ? TR_KEY("Manage Review Setup") : TR_KEY("Manage Calibration"),
                  SetupManagementView(e))
        .withSoftKey(ButtonType::Btn1, {Aapp::Translate("Load Setup"), loadReviewSetup})
        .withSoftKey(ButtonType::Btn2,
                     {Aapp::Translate("Save Review Setup"), [e] { e.controller.SaveReviewSetup(false); }})
        .withSoftKey(ButtonType::Btn3, {Aapp::Translate("Done"), [e] { e.editor->Cleanup(); }});
}

template <>
Form describe<Type::LockAspectRatio>(const Editing& e)
{
    // Free angles can be typed only while the ratio is locked. Unlocking therefore sends an angle
    // that is neither 0 nor 90 back to 0: 45 becomes 0, while 90.005 is within the tolerance of
    // 0.01 and stays.
    const auto set = [&technique = e.technique](bool locked) {
        technique.setLockAspectRatio(locked);
        if (!locked && std::abs(technique.CalAngle()) >= 0.01f && std::abs(technique.CalAngle() - 90) >= 0.01f)
            technique.setCalAngle(0);
    };
    return titled(TR_KEY("V/H Scale Ratio"),
                  oneOf(e.technique.LockAspectRatio(), set, {true, false}, LockAspectString));
}

template <>
Form describe<Type::CalAngle>(const Editing& e)
{
    // The presets are stored angles, and the angle shown for them follows the display's own
    // convention. The labels go through this conversion so that the number beside Horizontal or
    // Vertical agrees with the rest of the display.
    const auto shown = [e](double angle) { return e.display.SoftwareAngleToDisplayAngle(float(angle), true); };
    Choices choices =
        e.number(&TarvoTechnique::CalAngle, &TarvoTechnique::setCalAngle,
                 {.values = {0, 90},
                  .label = shown,
                  .keypad = e.technique.LockAspectRatio() ? always(angleKeypad(e.display).inParts(100)) : nullptr,
                  .presetLabels = {Utilities::format("{0} ({1})", Aapp::Translate("Horizontal"), shown(0)),
                                   Utilities::format("{0} ({1})", Aapp::Translate("Vertical"), shown(90))}});
    // A negative index would mean that no choice is marked. It is raised to 0, so Horizontal is
    // marked instead.
    choices.current = std::max(choices.current, 0);
    return titled(TR_KEY("Auto Rotate Orientation"), std::move(choices));
}

template <>
Form describe<Type::CalScaleHt>(const Editing& e)
{
    return calibrationSize(e, TR_KEY("Auto Scale Defect Height"), &TarvoTechnique::CalScaleHt,
                           &TarvoTechnique::setCalScaleHt);
}

template <>
Form describe<Type::CalScaleWid>(const Editing& e)
{
    return calibrationSize(e, TR_KEY("Auto Scale Defect Width"), &TarvoTechnique::CalScaleWid,
                           &TarvoTechnique::setCalScaleWid);
}

template <>
Form describe<Type::ArrayCalMode>(const Editing& e)
{
    using enum ArrayAutocalMode;
    return titled(TR_KEY("Auto Rotate/Scale Mode"),
                  oneOf(e.technique.ArrayCalMode(), e.setter(&TarvoTechnique::setArrayCalMode),
                        {Independent, SinglePhase, SingleGain, SingleGainPhase}, ArrayCalModeString));
}

template <>
Form describe<Type::Curves>(const Editing& e)
{
    using enum Curves::CurveState;
    using enum Curves::CurveType;
    using Curve = std::pair<Curves::CurveState, Curves::CurveType>;
    // State, type and mode are kept separately for each depth unit. What is read and changed here
    // belongs to the unit in use when the form was made.
    const DepthUnit unit = e.display.DepthUnit();
    const TarvoTechChannel& channel = e.channel();
    // The list has a single entry for Off, paired with Velmar. A channel that is off but still
    // holds another type would match no entry, so its type is read as Velmar.
    const Curve current(channel.CurveState(unit), channel.CurveState(unit) == Off ? Velmar : channel.CurveType(unit));
    const auto set = [e, unit](Curve curve) {
        // Both halves of the pair are written, so picking Off also sets the type to Velmar: after
        // Volts with Linear, switching off does not keep Linear.
        for (TarvoTechChannel* each : e.channels()) {
            each->setCurveState(unit, curve.first);
            each->setCurveType(unit, curve.second);
        }
    };
    const Action toggleCurveMode = [e, unit] {
        // The channel being edited decides the new mode and the others follow it, so channels
        // whose modes differed are alike after one press. The list's texts include the mode, hence
        // the refresh that follows.
        const bool bestFit = e.channel().CurveMode(unit) == Curves::CurveMode::BestFit;
        for (TarvoTechChannel* each : e.channels())
            each->setCurveMode(unit, bestFit ? Curves::CurveMode::Continuous : Curves::CurveMode::BestFit);
        e.editor->refresh();
    };

    Form form{
        e.channelTitle(TR_KEY("Depth Curve")),
        oneOf(current, set,
              {{Off, Velmar},
               {Volts, Velmar},
               {Volts, Quadratic},
               {Volts, Linear},
               {Angle, Velmar},
               {Angle, Quadratic},
               {Angle, Linear}},
              [&](Curve curve) { return Curves::Descriptor(curve.first, curve.second, channel.CurveMode(unit)); })};
    // Clearing is offered only while depth curves are being configured or calibrated; in other
    // states the form does not get this key.
    if (isOneOf(e.controller.State().CalibrationState(), CalibrationFunction::ConfiguringDepthCurves,
                CalibrationFunction::CalibratingDepthCurves))
        form.softKeys[1] = {Aapp::Translate("Clear Calibration"),
                            [e] { e.controller.ClearHeadChanDepthCurveCalibration(); }};
    return std::move(form).withRows(45).withSoftKey(ButtonType::Btn1,
                                                    {Aapp::Translate("Continuous / Best Fit"), toggleCurveMode});
}

template <>
Form describe<Type::ConductivityRefs>(const Editing& e)
{
    return referenceList(e, TR_KEY("Conductivity Calibration Coupons"), RefType::Conductivity);
}
template <>
Form describe<Type::LiftoffRefs>(const Editing& e)
{
    return referenceList(e, TR_KEY("Liftoff Calibration References"), RefType::CoatingThickness);
}
template <>
Form describe<Type::DefectRefs>(const Editing& e)
{
    return referenceList(e, TR_KEY("Depth Calibration References"), RefType::FlawDepth);
}

template <>
Form describe<Type::ConductivityRef>(const Editing& e)
{
    // Kept from when the form was made, so that the store can put back the very same material,
    // with all it holds besides its resistivity.
    const Material before = entryOf(e.technique.ConductivityRefs(), e.options.target);
    const Store store = [e, before](double resistivity) {
        // A value that reads as it did is still that material.
        const Material typed({}, resistivity);
        // Read at the time of storing, because the keypad's function key may have changed the unit
        // since the form was made. Both texts must be in the same unit for the comparison to mean
        // anything.
        const ConductivityUnit unit = e.display.ConductivityUnit();
        e.technique.SetConductivityRef(e.options.target,
                                       typed.display_string(unit) == before.display_string(unit) ? before : typed);
    };
    return referenceEntry(TR_KEY("Conductivity Coupon"), before.resistivity, store,
                          conductivityKeypad(e.display, e.controller.State().Materials()));
}

template <>
Form describe<Type::LiftoffRef>(const Editing& e)
{
    // The value arrives in mils whichever unit was typed, as the keypad converts it back first.
    const Store store = [e](double mils) { e.technique.SetLiftoffRef(e.options.target, mils); };
    return referenceEntry(TR_KEY("Liftoff Reference"), entryOf(e.technique.LiftoffRefs(), e.options.target), store,
                          liftoffKeypad(e.display));
}

template <>
Form describe<Type::DefectRef>(const Editing& e)
{
    const Store store = [e](double depth) {
        // The list is read afresh, changed at one place and set as a whole, so the other depths
        // keep their current values. A target past the end changes none of them: the same list is
        // set again.
        std::vector<double> depths = e.data.DefectRefs();
        if (e.options.target < std::ssize(depths))
            depths[e.options.target] = depth;
        e.data.depthCurves().setDefectRefs(std::move(depths));
    };
    return referenceEntry(TR_KEY("Depth Reference"), entryOf(e.data.DefectRefs(), e.options.target), store,
                          depthKeypad(e.display));
}

template <>
Form describe<Type::ConductivityAlarms>(const Editing& e)
{
    const MinMax band = e.technique.CondAlarmMinMax();
    // The band is held in IACS, so each end is multiplied into the unit shown before it becomes
    // text. The limit forms use the same factor, so a row and its keypad agree.
    const auto text = [unit = e.display.ConductivityUnit()](float iacs) {
        return withUnit(iacs * conductivityFactor(unit), ConductivityUnitString(unit), "0.00");
    };
    return titled(TR_KEY("Conductivity Alarm"),
                  Menu{{e.item(TR_KEY("Alarm:"), Type::CondAlarmOn),
                        e.item(TR_KEY("Min Allowable Conductivity:"), Type::CondAlarmMin, text(band.min)),
                        e.item(TR_KEY("Max Allowable Conductivity:"), Type::CondAlarmMax, text(band.max))}});
}

template <>
Form describe<Type::LiftoffAlarms>(const Editing& e)
{
    // Held in mils; the unit turns each end into text for its row.
    const MinMax band = e.technique.LiftoffAlarmMinMax();
    const ThicknessUnit unit = e.display.LiftoffUnit();
    return titled(TR_KEY("Liftoff Alarm"), Menu{{e.item(TR_KEY("Alarm:"), Type::LiftoffAlarmOn),
                                                 e.item(TR_KEY("Min Allowable Liftoff:"), Type::LiftoffAlarmMin,
                                                        unit.SystemValToDisplayString(band.min)),
                                                 e.item(TR_KEY("Max Allowable Liftoff:"), Type::LiftoffAlarmMax,
                                                        unit.SystemValToDisplayString(band.max))}});
}

template <>
Form describe<Type::CondAlarmOn>(const Editing& e)
{
    return alarmSwitch(TR_KEY("Conductivity Alarm On/Off"), e.technique.CondAlarmOn(),
                       e.setter(&TarvoTechnique::setCondAlarmOn));
}

template <>
Form describe<Type::LiftoffAlarmOn>(const Editing& e)
{
    return alarmSwitch(TR_KEY("Liftoff Alarm On/Off"), e.technique.LiftoffAlarmOn(),
                       e.setter(&TarvoTechnique::setLiftoffAlarmOn));
}

template <>
Form describe<Type::CondAlarmMin>(const Editing& e)
{
    return BandAlarm::conductivity(e).limit(e, TR_KEY("Conductivity Alarm Minimum"), &MinMax::min);
}
template <>
Form describe<Type::CondAlarmMax>(const Editing& e)
{
    return BandAlarm::conductivity(e).limit(e, TR_KEY("Conductivity Alarm Maximum"), &MinMax::max);
}
template <>
Form describe<Type::LiftoffAlarmMin>(const Editing& e)
{
    return BandAlarm::liftoff(e).limit(e, TR_KEY("Liftoff Alarm Minimum"), &MinMax::min);
}
template <>
Form describe<Type::LiftoffAlarmMax>(const Editing& e)
{
    return BandAlarm::liftoff(e).limit(e, TR_KEY("Liftoff Alarm Maximum"), &MinMax::max);
}
