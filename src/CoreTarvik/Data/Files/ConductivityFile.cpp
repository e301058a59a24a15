#include "CoreTarvik/Data/Files/ConductivityFile.h"

#include "Base/Log.h"
#include "CoreTarvik/Model/Technique/ReferenceLists.h"
#include "Utilities/Xml/XmlAttributes.h"

namespace ConductivityFile {

namespace {

constexpr Base::Logger Log{"ECData"};
constexpr const char* RootName = "ConductivityCalibration";

void instrumentSettings(const auto& xml, auto& points)
{
    xml("cond_freq", points.cond_freq, {.since = 13});
    xml("cond_drive", points.cond_drive, {.since = 13, .form = "0.00"});
    xml("cond_gain", points.cond_gain, {.since = 13});
}

/// Each group is its count and then its pairs.
QString textOf(const PointGroups& groups)
{
    QStringList values;
    for (const std::vector<EcDataPoint>& group : groups) {
        values << QString::number(group.size());
        for (const EcDataPoint point : group)
            values << QString::number(point.h) << QString::number(point.v);
    }
    return values.join('|');
}

PointGroups groupsOf(const std::vector<std::int16_t>& values)
{
    PointGroups groups;
    for (auto next = values.begin(); next != values.end();) {
        std::vector<EcDataPoint>& group = groups.emplace_back();
        for (int count = *next++; count > 0 && values.end() - next >= 2; --count, next += 2)
            group.push_back({next[0], next[1]});
    }
    return groups;
}

} // namespace

void storeCalPts(Utilities::XmlWriter& writer, const ConductivityPoints& points, const PointGroups& groups)
{
    instrumentSettings(Utilities::AttributeWriter(writer), points);
    writer.attribute("cal_pts", textOf(groups));
}

void loadCalPts(const Utilities::XmlElement& element, ConductivityPoints& points)
{
    points = {.cond_refs = std::move(points.cond_refs), .liftoff_refs = std::move(points.liftoff_refs)};
    if (element.version() > 10)
        points.cond_cal_pts = groupsOf(element.getList<std::int16_t>("cal_pts", '|'));
    instrumentSettings(Utilities::AttributeReader(element, element.version()), points);
}

QByteArray write(const ConductivityPoints& points)
{
    Utilities::XmlWriter writer;
    writer.startElement(RootName);
    writer.attribute("version", "1.4");
    writer.attribute("cond_refs", createMaterialsString(points.cond_refs));
    writer.attribute("liftoff_refs", createDoublesString(points.liftoff_refs));
    storeCalPts(writer, points, points.cond_cal_pts);
    return writer.finish();
}

std::optional<ConductivityCurves> read(QByteArrayView document)
{
    try {
        const auto root = Utilities::XmlElement::parse(document);
        const Utilities::XmlElement& element = root.require(RootName);
        ConductivityPoints points{.cond_refs = parseMaterialsString(element.get<QString>("cond_refs", {})),
                                  .liftoff_refs = parseDoublesString(element.get<QString>("liftoff_refs", {}))};
        loadCalPts(element, points);
        if (ConductivityCurves curves(std::move(points), nullptr); curves.conductivityCalibrated())
            return curves;
    } catch (const Base::CorruptData& error) {
        Log.because(error).error("conductivity calibration read error");
    }
    return std::nullopt;
}

} // namespace ConductivityFile
