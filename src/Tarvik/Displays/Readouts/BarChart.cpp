/*
 * Shows one quantity as a large figure with its description above and its unit below. DisplayType
 * chooses the quantity from the state and the chart's position, read turns it into texts and an
 * alarm flag, and readCalibrated does so for liftoff and conductivity. paint only lays out the
 * reading already held.
 */
#include "Tarvik/Displays/Readouts/BarChart.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"

BarChart::Type BarChart::DisplayType() const
{
    // Encoder calibration takes over both charts, whatever the technique: the first shows the
    // count, the other the distance.
    if (state.CalibratingEncoder())
        return isFirst ? Type::EncoderCount : Type::EncoderDistance;
    if (!isFirst)
        return Type::Liftoff;
    return technique.IsConductivity() || !data.DefectRefs().empty() ? Type::ConductivityOrDepth
                                                                    : Type::VerticalComponent;
}

BarChart::Reading BarChart::read() const
{
    switch (const Type type = DisplayType()) {
    case Type::VerticalComponent: return {Aapp::Translate("defect depth"), "NO BARCHART\nFOR YOU!"};
    case Type::EncoderCount: {
        const std::optional<int> count = data.encoder().GetCursorEncoderValue(true, true);
        return {Aapp::Translate("encoder count"), count ? QString::number(*count) : "-"};
    }
    case Type::EncoderDistance: {
        // The plus is written for zero and above, as in "+1.25"; a negative number brings its own
        // sign. A dash stands for a missing distance.
        const std::optional<double> distance =
            convertFromCm(data.encoder().GetCursorEncoderDistance(true, true), options);
        return {Aapp::Translate("encoder distance"),
                distance ? Utilities::format(Aapp::Culture(), *distance >= 0 ? "+{0:0.00}" : "{0:0.00}", *distance)
                         : "-",
                options.LengthUnit() == LengthUnit::INCH ? Aapp::Translate("inches") : lengthUnitText(options)};
    }
    // Liftoff and ConductivityOrDepth end up here, since both come from the same reading at the
    // cursor.
    default: return readCalibrated(type);
    }
}

BarChart::Reading BarChart::readCalibrated(Type type) const
{
    const auto found = readConductivityAtCursor(data, Channel(), state.IsAcquiring());
    // No reading at all gives an empty result, without even a description. A reading with an
    // invalid value keeps the description and shows a dash, and its alarm is not consulted.
    if (!found)
        return {};
    const auto& [conductivity, liftoff] = *found;
    if (type == Type::Liftoff) {
        if (!liftoff.valid)
            return {Aapp::Translate("liftoff"), "-"};
        return {Aapp::Translate("liftoff"),
                ThicknessUnit(options.LiftoffUnit()).SystemValToDisplayString(liftoff.value, false),
                LiftoffUnitString(options.LiftoffUnit()), data.alarms().isLiftoffAlarming(liftoff)};
    }
    if (!conductivity.valid)
        return {Aapp::Translate("conductivity"), "-"};
    return {Aapp::Translate("conductivity"), conductivityText(conductivity.value, options),
            MaterialsList::DisplayUnitString(options.ConductivityUnit()),
            data.alarms().isConductivityAlarming(conductivity)};
}

void BarChart::paint(QPainter& painter)
{
    painter.fillRect(rect(), toColor(colors().BackgroundColor));
    // The figure's size follows the tighter dimension. A chart of 400 by 200 gives digits of 100,
    // small type of 33 clamped to 24, and a middle band 125 high that starts at 37. The
    // description's line, 36 high, then starts at 1.
    const int digits = std::max(12, std::min(width() / 4, height() / 2));
    const Theme::Type small = Theme::rowType.sized(std::clamp(digits / 3, 14, 24));
    const QRect middle(Theme::gap, (height() - digits * 5 / 4) / 2, width() - 2 * Theme::gap, digits * 5 / 4);
    const QRect line(middle.left(), 0, middle.width(), small.size * 3 / 2);
    const QColor color = toColor(reading.alarming ? colors().AlarmColor : colors().CursorColor);

    Paint::text(painter, line.translated(0, middle.top() - line.height()), reading.description, small,
                toColor(colors().CursorColor, 0.7), Paint::centre);
    // Text with a line break goes through the general text painter, and a single line through the
    // readout painter. Both are called with the same arguments.
    const auto write = reading.bigtext.contains('\n') ? Paint::text : Paint::readout;
    write(painter, middle, reading.bigtext, Theme::entryType.sized(digits), color, Paint::centre);
    Paint::text(painter, line.translated(0, middle.bottom()), reading.units, small, color, Paint::centre);
}
