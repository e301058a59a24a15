/*
 * Turns measured values into the short texts that the readouts show. Most functions take an
 * optional value and `DisplayOptions`: an empty value gives an empty or fallback text, and a
 * present one is brought to the operator's unit before it is formatted. Lengths go through
 * `convertFromCm` and `lengthUnitText`, so number and unit follow the same setting. The functions
 * on `ECData` read the signal or encoder at the data's cursor, or word a channel's name. Nothing
 * is kept between calls.
 */
#include "Tarvik/Displays/Readouts/MeasTexts.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

QString MeasVolts(std::optional<float> volts, const DisplayOptions& options)
{
    if (!volts)
        return {};
    // The sign is dropped in both forms. In raw volts 0.0125 becomes "12.5mV"; otherwise 3.24
    // becomes "3.24v".
    return options.MeasMode() == MeasurementMode::RawVolts
               ? Utilities::format(Aapp::Culture(), "{0:0.##}mV", std::abs(*volts) * 1000)
               : Utilities::format(Aapp::Culture(), "{0:0.##}v", std::abs(*volts));
}

QString MeasVolts(const Measurement::Volts& volts, const DisplayOptions& options)
{
    // The components keep their signs and get no unit, so they need the same factor of 1000 that
    // the magnitude gets in raw volts.
    const float factor = options.MeasMode() == MeasurementMode::RawVolts ? 1000 : 1;
    return MeasVolts(volts.magnitude, options) + Utilities::format(Aapp::Culture(), " (V:{0:0.##} H:{1:0.##})",
                                                                   volts.vertical * factor, volts.horizontal * factor);
}

QString MeasAngle(std::optional<float> angle, const DisplayOptions& options, bool add_at)
{
    if (!angle)
        return {};
    return (add_at ? "@ " : "") + options.RotationString(options.SoftwareAngleToUserAngle(*angle), true);
}

QString MeasDepth(std::optional<float> depth, const DisplayOptions& options, bool add_unit)
{
    return depth ? ThicknessUnit(options.DepthUnit()).SystemValToDisplayString(*depth, add_unit, true)
                 : Aapp::Translate("requires curve");
}

QString MeasDist(std::optional<float> cm, const DisplayOptions& options)
{
    return cm ? withUnit(*convertFromCm(cm, options), lengthUnitText(options)) : Aapp::Translate("unknown");
}

QString MeasDistDeg(std::optional<int> degrees)
{
    return degrees ? QString::number(*degrees) + u'°' : Aapp::Translate("unknown");
}

QString MeasDistScans(std::optional<int> scans)
{
    return scans ? QString::number(*scans) + " " + Aapp::Translate("scans") : Aapp::Translate("unknown");
}

std::optional<ConductivityCalibration::Reading> readConductivityAtCursor(ECData& data, int chan, bool acquiring)
{
    ECChannel* const channel = data.baseChannel(chan);
    if (!channel || !data.conductivityCalibrated())
        return {};
    const PreparedWindow counts = channel->conductivityData();
    // The cursor's offset counts back from the newest scan: with 500 scans and an offset of 20
    // this is scan 479. An offset beyond the oldest scan goes negative and gives none.
    const int scan = counts.length - 1 - data.cursor().GetAxialCursorEndOffset(acquiring);
    if (!counts || scan < 0)
        return {};
    const PlanePoint point = counts.at(scan, data.cursor().coilAtCursor(counts.width));
    return data.conductivity().read(point.h, point.v);
}

QString conductivityText(double iacs, const DisplayOptions& options)
{
    return Utilities::format(Aapp::Culture(), "{0:0.00}", iacs * conductivityFactor(options.ConductivityUnit()));
}

QString lengthUnitText(const DisplayOptions& options)
{
    return LengthUnitString(options.LengthUnit());
}

std::optional<double> convertFromCm(std::optional<float> cm, const DisplayOptions& options)
{
    return cm ? std::optional(*cm * unitsPerCm(options.LengthUnit())) : std::nullopt;
}

QString axialDistanceText(std::optional<float> cm, const DisplayOptions& options)
{
    const std::optional<double> distance = convertFromCm(cm, options);
    if (!distance)
        return {};
    constexpr std::array forms{"0.#", "0.##", "0.###"};
    // Indexed by the unit's enum value, so the forms must stay in the enum's order, and a unit
    // added there needs a form here.
    return withUnit(*distance, lengthUnitText(options), forms[static_cast<int>(options.LengthUnit())]);
}

std::optional<int> cursorEncoderCount(const ECData& data)
{
    const DataCursor& cursor = data.cursor();
    return data.InfoChan().encoderCountValue(
        cursor.helicalEndOffset(cursor.AxialCursorEndScanOffset(), cursor.TransCursorPctOffset()));
}

QString shortChanDescription(const ECData& data, int chan)
{
    const ChannelTexts texts = data.texts();
    QString name = QString::number(chan + 1);
    // Multi-drive channels are numbered in pairs: channels 2 and 3 both get the number 2, told
    // apart by the first letter of their type. A mix has its type text instead of a number.
    if (isOneOf(data.ChanType(chan), ChanType::MultiDriveReflection, ChanType::MultiDriveAbsolute))
        name = data.IsMix(chan) ? texts.TypeString(chan, true)
                                : texts.TypeString(chan).left(1) + QString::number(chan / 2 + 1);
    return name + ": " + texts.Frequency(chan);
}

QString longChanDescription(const ECData& data, int chan)
{
    // Trimming removes the blank left over when either text is empty.
    return (data.texts().Frequency(chan) + " " + data.texts().TypeString(chan)).trimmed();
}

QString filtersSuffix(const ECData& data, int chan)
{
    const QString filters = data.texts().ActiveFilters(chan, true);
    // The joining plus is added here, so a caller can append the result even when there are no
    // filters.
    return filters.isEmpty() ? filters : " + " + filters;
}
