/*
 * Holds the operator's preferences and tells the displays when they change. Most of them sit in
 * one private struct, so a reset is a single assignment, while the angle and acquisition modes
 * stay outside it. Setters pass through small templates that store the value, compare it with the
 * old one and emit signals only for a real change. Through its base classes the object also
 * carries the display modes, the head channel and the C-scan view, which is why code that draws
 * data can work from this one object.
 */
#pragma once

#include "CoreTarvik/Model/Display/Angles.h"
#include "CoreTarvik/Model/Display/CscanPalette.h"
#include "CoreTarvik/Model/Display/CscanView.h"
#include "CoreTarvik/Model/Display/DataDisplaysPalette.h"
#include "CoreTarvik/Model/Display/ShownChannels.h"
#include "Utilities/Text/Aapp.h"

/// The operator's preferences that belong to no technique: units, language, the look of the displays, and what they
/// show. Every change is announced by `changed`, and then by the signal of its kind, if it has one.
class DisplayOptions : public QObject, public ShownChannels, public CscanView {
    Q_OBJECT

public:
    // Prepares the layer palette; the preferences start from their initialisers.
    DisplayOptions();

    /// The factory settings. Language, angle mode, acquisition mode and custom encoder resolution stay.
    void init();

    // The zoom state and the acquisition mode are not part of the result, so they do not outlast
    // the session.
    [[nodiscard]] QByteArray saveOptions() const;
    /// Announces nothing but the language. After a failure, what was read up to it holds.
    [[nodiscard]] bool loadOptions(QByteArrayView document);

    ::CscanPalette CscanPalette;
    ::CscanPalette LayersPalette;
    // Derived from the colour choice. Code that assigns `chosen` as a whole must call
    // rebuildDataPalette afterwards.
    DataDisplaysPalette DataPalette;
    std::optional<float> LastCustomEncoderResolution; ///< Counts per cm.

    // The language is held by Aapp for the whole program, not by this object, hence the static
    // getter.
    [[nodiscard]] static Aapp::Language Language() { return Aapp::CurrentLanguage(); }
    /// Acts even when the language stays the same.
    void setLanguage(Aapp::Language language);

    // Units
    [[nodiscard]] ::LengthUnit LengthUnit() const { return chosen.length_unit; }
    // The leading `::` is required: within the class, the getter of the same name hides the enum.
    [[nodiscard]] ::LiftoffUnit LiftoffUnit() const { return chosen.liftoff_unit; }
    [[nodiscard]] ::DepthUnit DepthUnit() const { return chosen.depth_unit; }
    [[nodiscard]] ::ConductivityUnit ConductivityUnit() const { return chosen.conductivity_unit; }
    [[nodiscard]] ::ScaleUnit ScaleUnit() const { return chosen.scale_unit; }
    [[nodiscard]] AngleModes AngleMode() const { return angle_mode; }
    void setLengthUnit(::LengthUnit unit) { updateUnit(chosen.length_unit, unit); }
    void setLiftoffUnit(::LiftoffUnit unit) { updateUnit(chosen.liftoff_unit, unit); }
    void setDepthUnit(::DepthUnit unit) { updateUnit(chosen.depth_unit, unit); }
    void setConductivityUnit(::ConductivityUnit unit) { updateUnit(chosen.conductivity_unit, unit); }
    void setScaleUnit(::ScaleUnit unit) { updateUnit(chosen.scale_unit, unit); }
    // Counts as a unit, so displays that print angles refresh on `unitsChanged`.
    void setAngleMode(AngleModes mode) { updateUnit(angle_mode, mode); }

    // The data view
    [[nodiscard]] ::ColorPalette ColorPalette() const { return chosen.color_palette; }
    [[nodiscard]] ::GridType GridType() const { return chosen.grid_type; }
    [[nodiscard]] ::UnderlayType UnderlayType() const { return chosen.underlay_type; }
    [[nodiscard]] bool PlotLeftToRight() const { return chosen.plot_left_to_right; }
    [[nodiscard]] bool PlotCoilsReversed() const { return chosen.plot_coils_reversed; }
    [[nodiscard]] bool Zoomed() const { return chosen.zoomed; }
    [[nodiscard]] MeasurementType MeasType() const { return chosen.meas_type; }
    [[nodiscard]] MeasurementMode MeasMode() const { return chosen.meas_mode; }
    [[nodiscard]] ::CalMeasDisplayMode CalMeasDisplayMode() const { return chosen.calmeas_display_mode; }
    [[nodiscard]] CscanClockDisplayType ClockPosition() const { return chosen.clock_position; }
    [[nodiscard]] float AcqCscanSec() const { return chosen.cscan_sec; }
    [[nodiscard]] float AcqCscanCm() const { return chosen.cscan_cm; }
    // The only data view setter that also emits `paletteChanged`, and the one that does not emit
    // `dataViewChanged`.
    void setColorPalette(::ColorPalette palette);
    void setGridType(::GridType type) { updateView(chosen.grid_type, type); }
    void setUnderlayType(::UnderlayType type) { updateView(chosen.underlay_type, type); }
    void setPlotLeftToRight(bool on) { updateView(chosen.plot_left_to_right, on); }
    void setPlotCoilsReversed(bool on) { updateView(chosen.plot_coils_reversed, on); }
    // Lasts until it is changed or `init` is called; it is not saved.
    void setZoomed(bool on) { updateView(chosen.zoomed, on); }
    void setMeasType(MeasurementType type) { updateView(chosen.meas_type, type); }
    void setMeasMode(MeasurementMode mode) { updateView(chosen.meas_mode, mode); }
    void setCalMeasDisplayMode(::CalMeasDisplayMode mode) { updateView(chosen.calmeas_display_mode, mode); }
    void setClockPosition(CscanClockDisplayType type) { updateView(chosen.clock_position, type); }
    void setAcqCscanSec(float seconds) { updateView(chosen.cscan_sec, seconds); }
    void setAcqCscanCm(float cm) { updateView(chosen.cscan_cm, cm); }
    /// The order in which the displays draw the coils; a rotating scanner's is the other way round.
    [[nodiscard]] bool plotCoilsReversed(ProbeType probe) const;

    // The live impedance plane keeps a trail of some seconds (persistence), or is erased every so many seconds.
    [[nodiscard]] bool AcqLissPersistence() const { return chosen.liss_persistence; }
    [[nodiscard]] float AcqLissPersistSec() const { return chosen.liss_persist_sec; }
    [[nodiscard]] float AcqLissEraseSec() const { return chosen.liss_erase_sec; }
    // The persistence time while persistence is on, otherwise the erase time.
    [[nodiscard]] float AcqLissActiveSec() const;
    // Both times are kept when this switches, but AcqLissActiveSec answers with the other one from
    // then on.
    void setAcqLissPersistence(bool on) { updateView(chosen.liss_persistence, on); }
    void setAcqLissPersistSec(float seconds) { updateView(chosen.liss_persist_sec, seconds); }
    void setAcqLissEraseSec(float seconds) { updateView(chosen.liss_erase_sec, seconds); }
    // Writes to whichever time is in force, so persistence must be set first when both are to
    // change.
    void setAcqLissActiveSec(float seconds);
    [[nodiscard]] QString AcqLissToolsLabel(ProbeType probe) const;
    /// Whether the live impedance planes accumulate. `awaitingLiveCal`: a live rotation or scale calibration waits.
    [[nodiscard]] bool isContinuousLissAcqDispMode(const TarvoTechnique& technique, bool awaitingLiveCal);

    // The unit's behaviour
    [[nodiscard]] int MinutesToShutoff() const { return chosen.minutes_to_shutoff; }
    [[nodiscard]] bool TouchDisabled() const { return chosen.touch_disabled; }
    [[nodiscard]] bool DynamicSampling() const { return chosen.dynamic_sampling; }
    [[nodiscard]] bool ContinuousMode() const { return chosen.continuous_mode; }
    [[nodiscard]] ::ReviewSetupMode ReviewSetupMode() const { return chosen.review_setup_mode; }
    [[nodiscard]] ::AcquisitionMode AcquisitionMode() const { return acquisition_mode; }
    // The setters of this group emit `changed` alone, without a signal of a narrower kind.
    void setMinutesToShutoff(int minutes) { update(chosen.minutes_to_shutoff, minutes); }
    void setTouchDisabled(bool on) { update(chosen.touch_disabled, on); }
    void setDynamicSampling(bool on) { update(chosen.dynamic_sampling, on); }
    void setContinuousMode(bool on) { update(chosen.continuous_mode, on); }
    void setReviewSetupMode(::ReviewSetupMode mode) { update(chosen.review_setup_mode, mode); }
    /// Announces `acquisitionModeChosen` on every call, even for the mode in force.
    void setAcquisitionMode(::AcquisitionMode mode)
    {
        // For a new mode `changed` comes first; for the mode in force only the second signal goes
        // out.
        update(acquisition_mode, mode);
        emit acquisitionModeChosen();
    }

    // `Angles`, in the chosen angle mode
    [[nodiscard]] bool FineRotationControl() const { return Angles::isFine(angle_mode); }
    // Software angles are what the program computes with, and user angles are what the operator
    // reads and enters in the chosen mode.
    [[nodiscard]] float SoftwareAngleToUserAngle(float angle) const;
    [[nodiscard]] float UserAngleToSoftwareAngle(float angle) const;
    [[nodiscard]] float AppropriatelyRoundedAngle(float angle) const;
    // Takes a user angle and only formats it. For a software angle use
    // SoftwareAngleToDisplayAngle, which converts it first.
    [[nodiscard]] QString RotationString(float angle, bool withDegreeSign, bool invariantCulture = false) const;
    [[nodiscard]] QString SoftwareAngleToDisplayAngle(float angle, bool withDegreeSign,
                                                      bool invariantCulture = false) const;

signals:
    // Comes before the narrower signal, so a slot connected to both runs twice for one change of
    // unit.
    void changed();
    void unitsChanged();
    // Also emitted while a file is being loaded, even if its language is the one in force.
    void languageChanged();
    void dataViewChanged();
    // DataPalette is already rebuilt when this arrives.
    void paletteChanged();
    /// Someone set the acquisition mode, whether or not that changed it.
    void acquisitionModeChosen();

private:
    // The initialisers are the factory settings, to which `init` returns by assigning a fresh
    // value. A new field is therefore reset without further work, but it must be added to the
    // attribute list in the source file to be saved.
    struct Preferences {
        ::LengthUnit length_unit = LengthUnit::INCH;
        ::LiftoffUnit liftoff_unit = LiftoffUnit::MILS;
        ::DepthUnit depth_unit = DepthUnit::MILS;
        ::ConductivityUnit conductivity_unit = ConductivityUnit::IACS;
        ::ScaleUnit scale_unit = ScaleUnit::DB;
        ::ColorPalette color_palette = ColorPalette::Normal;
        ::GridType grid_type = GridType::Linear;
        ::UnderlayType underlay_type = UnderlayType::CalPoints;
        bool plot_left_to_right = false;
        bool plot_coils_reversed = false;
        // Not among the saved attributes.
        bool zoomed = false;
        MeasurementType meas_type = MeasurementType::VPP;
        MeasurementMode meas_mode = MeasurementMode::ScaledVolts;
        ::CalMeasDisplayMode calmeas_display_mode = CalMeasDisplayMode::WhileAdjusting;
        CscanClockDisplayType clock_position = CscanClockDisplayType::Degrees;
        float cscan_sec = 1;
        // Ten inches, at 2.54 cm each.
        float cscan_cm = 25.4f;
        // Selects which of the two times below is in force.
        bool liss_persistence = true;
        float liss_persist_sec = 1;
        float liss_erase_sec = 1;
        int minutes_to_shutoff = 15;
        bool touch_disabled = false;
        bool dynamic_sampling = false;
        bool continuous_mode = true;
        ::ReviewSetupMode review_setup_mode = ReviewSetupMode::FromReviewSetup;
    };

    // Both arguments must have exactly the same type, or T cannot be deduced. The new value is
    // stored before the comparison and the signal, so a slot that calls the getter sees it.
    // Setting an equal value is silent, which also stops two controls bound to each other from
    // going round in circles. A float NaN never equals itself and would be announced every time.
    template <class T>
    bool update(T& field, T value)
    {
        if (std::exchange(field, value) == value)
            return false;
        emit changed();
        return true;
    }

    // Going from INCH to CM emits `changed` and then `unitsChanged`; setting CM again emits
    // nothing.
    template <class T>
    void updateUnit(T& field, T value)
    {
        if (update(field, value))
            emit unitsChanged();
    }

    // The counterpart for settings that alter how data are drawn rather than the unit of a number.
    template <class T>
    void updateView(T& field, T value)
    {
        if (update(field, value))
            emit dataViewChanged();
    }

    // Lets errors through to loadOptions and writes straight into the members, with no copy to
    // return to.
    void read(QByteArrayView document);
    // Emits nothing; the caller announces the change.
    void rebuildDataPalette();

    Preferences chosen;
    // Kept apart from `chosen` so that `init` leaves it as it is, though it is saved along with
    // the preferences.
    AngleModes angle_mode = AngleModes::ASME;
    ::AcquisitionMode acquisition_mode = AcquisitionMode::Normal;
};
