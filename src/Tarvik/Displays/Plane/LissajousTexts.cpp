/*
 * Composes the plane's texts as plain strings; nothing here paints or changes state. composeStatus
 * chooses one source for the status by priority: the conductivity reading, the wizard's text, the
 * invitation to calibrate, then the live or the review wording. The last two take the readout from
 * the caller and the distance from cursorDistance. scaleOrAlarmText is a separate text, shown
 * while scale or alarms are being adjusted. Pieces that do not apply are left as empty strings,
 * which joined drops.
 */
#include "Tarvik/Displays/Plane/Lissajous.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

namespace {

QString joined(QStringList parts, const QString& separator = "\n")
{
    // A null QString equals an empty one, so every empty part goes and leaves no blank line
    // behind.
    parts.removeAll(QString());
    return parts.join(separator);
}

QString cursorDistance(const AppState& state, const Measurement* measurement)
{
    // A count stored with the measurement goes before the one at the cursor, so the distance
    // belongs to the measurement shown. Without a depth encoder there is no conversion to a
    // length: the stored count appears as a bare number, and the cursor's count is not looked up.
    const ECData& data = state.Data();
    std::optional<int> count = measurement ? measurement->CursorEncoderValue : std::nullopt;
    if (state.Technique().DepthEncoder() == DepthEncoderType::None)
        return count ? QString::number(*count) : QString();
    if (!count)
        count = cursorEncoderCount(data);
    return count ? axialDistanceText(data.InfoChan().axialDistanceCm(static_cast<float>(*count)), state.Options())
                 : QString();
}

QString alarmLimits(const AlarmSetting& alarm, const DisplayOptions& options)
{
    const AlarmArea& area = alarm.area;
    const auto line = [](const QString& name, float value) {
        return Utilities::format(Aapp::Culture(), "{0}: {1:0.##}", name, value);
    };
    if (alarm.type == ChannelSettings::AlarmSector) {
        const float t1 = options.AppropriatelyRoundedAngle(area.t1), t2 = options.AppropriatelyRoundedAngle(area.t2);
        // A sector that spans the whole circle would otherwise read as two angles that nearly
        // coincide. The margin of 0.01 allows for float rounding.
        const QString window =
            AlarmPie::Sector{t1, t2}.sweep() >= 359.99f
                ? "360°"
                : options.SoftwareAngleToDisplayAngle(t1, true) + " - " + options.SoftwareAngleToDisplayAngle(t2, true);
        return joined({line(Aapp::Translate("Inner Mag"), area.mag1), line(Aapp::Translate("Outer Mag"), area.mag2),
                       Aapp::Translate("Phase Window") + ": " + window});
    }
    // Types other than the sector and the box have no horizontal limits to show, so they give the
    // Y lines alone.
    QStringList lines;
    if (alarm.type == ChannelSettings::AlarmBox)
        lines << line(Aapp::Translate("Alarm X1"), area.x1) << line(Aapp::Translate("Alarm X2"), area.x2);
    return joined(lines << line(Aapp::Translate("Alarm Y1"), area.y1) << line(Aapp::Translate("Alarm Y2"), area.y2));
}

} // namespace

QString Lissajous::composeStatus(const QString& readout, const Measurement* measurement) const
{
    // The wizard's last step does not count as amid: with four steps, steps 0 to 2 hold the
    // conductivity reading back and step 3 lets it show.
    const bool amidWizard = state.CalibratingConductivity() && state.WizardStep() != state.NumWizardSteps() - 1;
    if (data.conductivityCalibrated() && !amidWizard)
        return conductivityStatus();
    if (state.IsAcquiring() && state.LiveWizarding())
        return state.WizardText();
    if (technique.IsConductivity())
        return Aapp::Translate("Tap to Calibrate");
    const QString distance = cursorDistance(state, measurement);
    return state.IsAcquiring() ? liveStatus(readout, distance)
                               : reviewStatus(readout, distance, measurement != nullptr);
}

QString Lissajous::conductivityStatus() const
{
    // Either value may be missing or invalid on its own. The separator appears only between two
    // valid ones, and with neither the status is empty.
    const auto reading = readConductivityAtCursor(data, Channel(), state.IsAcquiring());
    QStringList parts;
    if (reading && reading->conductivity.valid)
        parts << conductivityText(reading->conductivity.value, options) + " " +
                     MaterialsList::DisplayUnitString(options.ConductivityUnit());
    if (reading && reading->liftoff.valid)
        parts << ThicknessUnit(options.LiftoffUnit()).SystemValToDisplayString(reading->liftoff.value);
    return parts.join(" @ ");
}

QString Lissajous::liveStatus(const QString& readout, const QString& distance) const
{
    const ChannelTexts texts = data.texts();
    // While a live calibration is awaited the prompt tells the operator what to do with the probe;
    // otherwise it gives the current scale or rotation.
    const bool awaited = controller.AwaitingLiveCalibration().has_value();
    QString prompt;
    if (isAdjustable() && state.AdjustingScale()) {
        prompt = awaited ? Aapp::Translate("Slide probe across calibration defect.")
                         : "V: " + texts.ScaleY(Channel()) + "\nH: " + texts.ScaleX(Channel());
    } else if (isAdjustable() && state.AdjustingRotation()) {
        prompt = awaited ? Aapp::Translate("Slowly lift or tilt probe.")
                         : Aapp::Translate("ROT") + ": " + texts.Rotation(Channel());
    }
    const QString coil = !IsWeldKellChan() ? "" : IsPrimaryLiss ? " C1 " : " C2 ";
    return joined(
        {longChanDescription(data, Channel()) + coil + filtersSuffix(data, Channel()), prompt, readout, distance});
}

QString Lissajous::reviewStatus(const QString& readout, const QString& distance, bool measured) const
{
    QString name;
    if (IsWeldKellChan())
        name = IsPrimaryLiss ? Aapp::Translate("Coil 1") : Aapp::Translate("Coil 2");
    else if (isMultiChanReviewMode())
        name = shortChanDescription(data, Channel());
    // The name stays empty for a lone ordinary channel, so the text may be just the filters and
    // the readout, or nothing.
    const QString text = joined({name + filtersSuffix(data, Channel()), readout});
    if (distance.isEmpty())
        return text;
    // With readout "R" and distance "5", a measurement gives "R (Cursor: 5)" and a plain cursor "R
    // (5)". With no other text the result is "Cursor: 5".
    const QString labelled = Aapp::Translate("Cursor:") + " " + distance;
    return text.isEmpty() ? labelled : text + " (" + (measured ? labelled : distance) + ")";
}

QString Lissajous::scaleOrAlarmText() const
{
    // Scale adjustment wins over alarm limits, which need both an alarm that is on and alarm
    // adjustment.
    if (isAdjustable() && state.AdjustingScale())
        return state.ScalingModeString();
    const AlarmSetting alarm = data.alarms().Alarm(Channel());
    return alarm.state != ChannelSettings::AlarmOff && state.AdjustingAlarms() ? alarmLimits(alarm, options)
                                                                               : QString();
}
