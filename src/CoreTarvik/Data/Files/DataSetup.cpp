/*
 * Turns a data set's display and calibration settings into one XML element and back. Saving
 * collects the values that belong to the whole set in a `General`, writes them as attributes of
 * the root, then adds an element for each channel, the layer channel last. Loading has two stages:
 * the root and the channel elements are first read into plain values and only then applied, so a
 * document that cannot be read changes no setting. The general values go in before the channels'
 * own, because applying them can clear depth points that a channel's set-up then supplies.
 */
#include "CoreTarvik/Data/Files/DataSetup.h"

#include "Base/Log.h"
#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Data/Files/ChannelSetup.h"
#include "CoreTarvik/Data/Files/ConductivityFile.h"
#include "CoreTarvik/Model/Technique/ReferenceLists.h"
#include "Utilities/Xml/XmlAttributes.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using Utilities::XmlElement;

namespace DataSetup {

namespace {

constexpr Base::Logger Log{"ECData"};
constexpr const char* RootName = "DataSetup";
// A loaded window below this is raised to it, so 0 becomes 3.
constexpr int ShortestLissWindow = 3;

/// The root element's attributes. Reading starts from the data set's own, so what an old version lacks stays.
struct General {
    double origin_x = 0;
    double origin_y = 0;
    bool underlay_enabled = true;
    int trig_offset = 0;
    int review_liss_slices = 0;
    ECChannel::CoilRange transmask;
    std::vector<double> defect_refs;
    std::vector<double> pct_defect_refs;
    // Empty when the file names none, and then the filters keep their diameter. Saving does not
    // use this field: `saveSetup` asks the data set directly.
    std::optional<double> hole_diam_inch;
    ConductivityPoints points;
};

// Serves both directions, so that names and formats cannot drift apart: with a writer `general` is
// const and only read, with a reader its fields are filled in.
void plainAttributes(const auto& xml, auto& general)
{
    xml("origin_x", general.origin_x, {.form = "0.##"});
    xml("origin_y", general.origin_y, {.form = "0.##"});
    xml("underlay_enabled", general.underlay_enabled, {.since = 12});
    xml("trig_offset", general.trig_offset, {.since = 14});
    xml("review_liss_slices", general.review_liss_slices, {.since = 15});
    xml("pre_transmask", general.transmask.pre, {.since = 18, .form = "0.##"});
    xml("post_transmask", general.transmask.post, {.since = 18, .form = "0.##"});
}

// `visible` comes from the caller because the uses differ: saving passes the coils to claim,
// loading passes a default range, so that a file without the mask attributes does not inherit the
// mask in force.
General generalOf(const ECData& data, ECChannel::CoilRange visible)
{
    return {.origin_x = data.geometry().getOriginOffsetX(0),
            .origin_y = data.geometry().getOriginOffsetY(0),
            .underlay_enabled = data.UnderlaySwitchedOn(),
            .trig_offset = data.InfoChan().TrigOffsetPct(),
            .review_liss_slices = data.cursor().review_liss_slices,
            .transmask = visible,
            .defect_refs = data.depthCurves().LenDefectRefs(),
            .pct_defect_refs = data.depthCurves().PctDefectRefs(),
            .points = data.conductivity().points()};
}

// `general` comes in holding the fallback values and goes out with the file's laid over them. The
// reference lists depend on the version: up to 18 those passed in stay, 19 and 20 give lengths but
// no percentages, and from 21 on both are read.
General readGeneral(const XmlElement& element, General general)
{
    const int version = element.version();
    plainAttributes(Utilities::AttributeReader(element, version), general);
    if (version > 18) {
        general.defect_refs = parseDoublesString(element.get<QString>("defect_refs", {}));
        general.pct_defect_refs = parseDoublesString(version > 20 ? element.get<QString>("pct_defect_refs", {}) : "");
        general.hole_diam_inch = element.tryGet<double>("hole_diam_inch");
    }
    ConductivityFile::loadCalPts(element, general.points);
    return general;
}

/// The coating's points are stored as one group, with the point in air last.
ConductivityFile::PointGroups groupsOf(CoatingLiftoff coating)
{
    // A point in air is not stored alone. With four calibration points the group has five.
    if (coating.nc_liftoff_cal_pts.empty())
        return {};
    coating.nc_liftoff_cal_pts.push_back(coating.nc_liftoff_air_pt);
    return {std::move(coating.nc_liftoff_cal_pts)};
}

// Undoes `groupsOf`: joins the groups in order and takes the last point as the one in air, so five
// stored points give four and the air point. Without points the coating stays as constructed.
CoatingLiftoff coatingOf(const ConductivityFile::PointGroups& groups)
{
    CoatingLiftoff coating;
    std::vector<EcDataPoint>& points = coating.nc_liftoff_cal_pts;
    for (const std::vector<EcDataPoint>& group : groups)
        points.insert(points.end(), group.begin(), group.end());
    if (!points.empty()) {
        coating.nc_liftoff_air_pt = points.back();
        points.pop_back();
    }
    return coating;
}

/// A channel that the set-up gives no points of its own keeps those it has only while their reference defects stay:
/// point i was measured on reference defect i.
void keepDepthPointsOnlyFor(ECData& data, const General& general)
{
    const DepthCalibration& held = data.depthCurves();
    // Compared in the text form that `saveSetup` stores, so a difference too small to show there
    // does not cost a channel its points.
    const bool lengths = createDoublesString(general.defect_refs) != createDoublesString(held.LenDefectRefs());
    const bool percents = createDoublesString(general.pct_defect_refs) != createDoublesString(held.PctDefectRefs());
    for (const auto& channel : data.channels()) {
        if (lengths)
            channel->depth.len_depth_curve_settings.clearCalPts();
        if (percents)
            channel->depth.pct_depth_curve_settings.clearCalPts();
    }
}

void applyGeneral(ECData& data, General general)
{
    for (const auto& channel : data.channels()) {
        channel->OriginOffsetX = general.origin_x;
        channel->OriginOffsetY = general.origin_y;
    }
    // The file has one place for both kinds of point. Unless the technique is for conductivity,
    // the groups just read are the coating's; moving them out here keeps `setPoints` from taking
    // them as conductivity points as well.
    const CoatingLiftoff coating = data.Technique().IsConductivity()
                                       ? CoatingLiftoff{}
                                       : coatingOf(std::exchange(general.points.cond_cal_pts, {}));
    data.conductivity().setPoints(std::move(general.points), coating);
    data.setUnderlayDataEnabled(general.underlay_enabled);

    DataCursor& cursor = data.cursor();
    // The cursor takes a change, not a value: to go from 30 to 45 it is given 15. Limiting the
    // file's number to 16 bits first keeps the subtraction from overflowing.
    cursor.incTrigOffset(Base::saturateTo<std::int16_t>(general.trig_offset) - data.InfoChan().TrigOffsetPct());
    cursor.review_liss_slices = std::max(ShortestLissWindow, general.review_liss_slices);
    cursor.setVisibleCoils(general.transmask);

    // Compares the new references with those still held, so it has to run before the two setters
    // below.
    keepDepthPointsOnlyFor(data, general);
    data.depthCurves().setLenDefectRefs(std::move(general.defect_refs));
    data.depthCurves().setPctDefectRefs(std::move(general.pct_defect_refs));
    if (general.hole_diam_inch)
        data.filters().setHoleDiameterInches(*general.hole_diam_inch);
}

std::vector<ChannelSetup> readChannels(const XmlElement& root, const ChannelSetup::Rules& rules)
{
    std::vector<ChannelSetup> setups;
    for (const XmlElement* element : root.findAll(ChannelSetup::ElementName))
        setups.emplace_back(*element, root.version(), rules);
    return setups;
}

// Set-ups are matched to raw and mix channels by their order alone, and one for the layer channel
// uses up no number. With two set-ups for four channels the last two get nothing here; surplus
// set-ups are passed over.
void applyChannels(ECData& data, const std::vector<ChannelSetup>& setups)
{
    int chan = 0;
    for (const ChannelSetup& setup : setups) {
        if (!setup.isForLayerChannel() && data.IsRawOrMixChan(chan))
            setup.applyTo(data.channel(chan++));
        else if (setup.isForLayerChannel() && data.LayerChanActive())
            setup.applyTo(*data.layerChannel());
    }
}

/// Hands the document's "DataSetup" element to `use`. A fault in either is logged.
bool withRoot(QByteArrayView document, const auto& use)
{
    try {
        use(XmlElement::parse(document).require(RootName));
        return true;
    } catch (const Base::CorruptData& error) {
        // Other kinds of exception pass through to the caller.
        Log.because(error).error("setup read error");
        return false;
    }
}

} // namespace

QByteArray saveSetup(const ECData& data)
{
    return saveSetup(data, data.cursor().visibleCoils());
}

QByteArray saveSetup(const ECData& data, ECChannel::CoilRange visible)
{
    const General general = generalOf(data, visible);
    Utilities::XmlWriter writer;
    writer.startElement(RootName);
    writer.attribute("version", "2.1");
    plainAttributes(Utilities::AttributeWriter(writer), general);
    writer.attribute("defect_refs", createDoublesString(general.defect_refs));
    writer.attribute("pct_defect_refs", createDoublesString(general.pct_defect_refs));
    if (data.isRotating())
        writer.attribute("hole_diam_inch", data.HoleDiameterInches(), "0.####");
    // The points belong to the root, so they are written before the first channel element opens.
    // Which kind they are is not marked here: `applyGeneral` decides by the technique again.
    ConductivityFile::storeCalPts(writer, general.points,
                                  data.Technique().IsConductivity() ? general.points.cond_cal_pts
                                                                    : groupsOf(data.conductivity().coating()));

    for (const auto& channel : data.channels())
        ChannelSetup::write(writer, *channel);
    if (data.LayerChanActive())
        ChannelSetup::write(writer, *data.layerChannel());
    return writer.finish();
}

bool loadSetup(ECData& data, QByteArrayView document, Nulls nulls)
{
    const bool loaded = withRoot(document, [&](const XmlElement& root) {
        // Read whole first: a set-up that breaks part way leaves the one before standing.
        General general = readGeneral(root, generalOf(data, {}));
        const std::vector<ChannelSetup> channels =
            readChannels(root, {data.context().angleMode, data.Technique().LockAspectRatio(), nulls == Nulls::Keep});
        applyGeneral(data, std::move(general));
        applyChannels(data, channels);
    });
    // These two calls run after a failed load as well, so the measurement is cleared either way.
    data.clearMeasurement();
    data.checkCurveValidity();
    return loaded;
}

// Goes through the same readers as `loadSetup`, but starts from default values and drops the
// result, so it needs no data set.
bool isSound(QByteArrayView document)
{
    return withRoot(document, [](const XmlElement& root) {
        readGeneral(root, {});
        readChannels(root, {});
    });
}

// Copies the document token by token and writes the root's `cal_pts` empty. Elements inside the
// root go through with their attributes as they are.
QString withoutCalPts(const QString& document)
{
    QString copy;
    QXmlStreamWriter writer(&copy);
    QXmlStreamReader reader(document);
    bool held = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String(RootName)) {
            writer.writeStartElement(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const bool points = attribute.name() == QLatin1String("cal_pts");
                // Remembers whether there was anything to remove. If not, the caller gets the
                // original text back and not a rewritten one.
                held = held || (points && !attribute.value().isEmpty());
                writer.writeAttribute(attribute.name().toString(), points ? QString() : attribute.value().toString());
            }
        } else if (!reader.hasError()) {
            writer.writeCurrentToken(reader);
        }
    }
    return held && !reader.hasError() ? copy : document;
}

} // namespace DataSetup
