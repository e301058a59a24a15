/*
 * Keeps the reference points of a depth curve, derives from them the range of readings to
 * evaluate, and moves them to and from XML. There the points are three space-separated lists,
 * matched by position, so the lists have to agree in length and order.
 */
#include "CoreTarvik/Model/DepthCurveSettings.h"

#include "Utilities/Text/Aapp.h"
#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

namespace {

constexpr float voltsHeadroom = 1.25f;
constexpr float angleMargin = 10;

/// By reading, type and mode.
constexpr const char* descriptors[2][3][2] = {
    {
        {TR_KEY("Volts (Best Fit)"), TR_KEY("Volts (Continuous)")},
        {TR_KEY("Volts (Quadratic Best Fit)"), TR_KEY("Volts (Quadratic Continuous)")},
        {TR_KEY("Volts (Linear Best Fit)"), TR_KEY("Volts (Linear Continuous)")},
    },
    {
        {TR_KEY("Angle (Best Fit)"), TR_KEY("Angle (Continuous)")},
        {TR_KEY("Angle (Quadratic Best Fit)"), TR_KEY("Angle (Quadratic Continuous)")},
        {TR_KEY("Angle (Linear Best Fit)"), TR_KEY("Angle (Linear Continuous)")},
    },
};

// Reads one list. For integers, " 2 3" is taken as 0, 2, 3.
template <class T>
std::vector<T> readList(const Utilities::XmlElement& element, const QString& attribute)
{
    std::vector<T> values;
    QString text = element.get(attribute, QString());
    // A list of indices that begins with a space has left out its first one, 0.
    if constexpr (std::is_integral_v<T>)
        if (text.startsWith(' '))
            text.prepend('0');
    // Splitting an empty text would give one empty item, so it is turned into an empty list
    // beforehand.
    for (const QString& item : text.isEmpty() ? QStringList() : text.split(' ')) {
        const std::optional<T> value = Utilities::parseValue<T>(item);
        // The value is dereferenced right after this, which relies on `refuse` not returning.
        if (!value)
            element.refuse(attribute);
        values.push_back(*value);
    }
    return values;
}

} // namespace

std::optional<volts_angle_pair> DepthCurveSettings::getCalPt(int index) const
{
    return hasCalPt(index) ? std::optional(cal_pts.at(index)) : std::nullopt;
}

float DepthCurveSettings::maxVoltsInput() const
{
    float largest = 0;
    for (const auto& [index, point] : cal_pts)
        largest = std::max(largest, point.volts);
    // A largest reading of 4 volts gives 5; without points the result is 0.
    return largest * voltsHeadroom;
}

float DepthCurveSettings::minAngleInput() const
{
    // Without points this ends at 350 and `maxAngleInput` at 10, so the two form a range only once
    // a point exists.
    float smallest = 360;
    for (const auto& [index, point] : cal_pts)
        smallest = std::min(smallest, point.angle);
    return std::max(smallest - angleMargin, 0.0f);
}

float DepthCurveSettings::maxAngleInput() const
{
    float largest = 0;
    for (const auto& [index, point] : cal_pts)
        largest = std::max(largest, point.angle);
    return std::min(largest + angleMargin, 360.0f);
}

QString DepthCurveSettings::Descriptor(CurveState state, CurveType type, CurveMode mode)
{
    if (state == CurveState::Off)
        return Aapp::Translate("Off");
    // The enum values serve as indices, so a change to the order of `CurveType` or `CurveMode`
    // needs the same change in the table. `Off` has no row and is handled above.
    return Aapp::Translate(descriptors[state == CurveState::Angle][static_cast<int>(type)][static_cast<int>(mode)]);
}

void DepthCurveSettings::saveTo(Utilities::XmlWriter& writer) const
{
    QStringList indices, volts, angles;
    // The map iterates by ascending index, and one pass fills all three lists, which keeps their
    // positions matched.
    for (const auto& [index, point] : cal_pts) {
        indices << QString::number(index);
        volts << Utilities::formatValue(point.volts, "0.0000");
        angles << Utilities::formatValue(point.angle, "0.0000");
    }
    writer.attribute("state", state);
    writer.attribute("type", type);
    writer.attribute("mode", mode);
    writer.attribute("indices", indices.join(' '));
    writer.attribute("volts", volts.join(' '));
    writer.attribute("angles", angles.join(' '));
}

void DepthCurveSettings::loadFrom(const Utilities::XmlElement& element, bool pointsOnly)
{
    if (!pointsOnly) {
        state = element.get<CurveState>("state");
        type = element.get<CurveType>("type");
        mode = element.get<CurveMode>("mode");
    }
    // All lists are parsed before the old points are cleared, so a refused item leaves those
    // points in place. The state, type and mode may have been replaced by then.
    const auto indices = readList<int>(element, "indices");
    const auto volts = readList<float>(element, "volts");
    const auto angles = readList<float>(element, "angles");

    clearCalPts();
    // Lists of unequal length leave the settings without points and refuse nothing.
    if (volts.size() != indices.size() || angles.size() != indices.size())
        return;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // A repeated index would otherwise silently overwrite the earlier point.
        if (hasCalPt(indices[i]))
            element.refuse("indices");
        setCalPt(indices[i], volts[i], angles[i]);
    }
}
