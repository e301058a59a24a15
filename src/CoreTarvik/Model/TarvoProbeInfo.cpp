/*
 * Holds the identity of a probe with its encoders, and writes and reads it as XML. The flex id
 * leads: setting a new one looks up the family, with its dimensions, and then refits the encoder
 * assembly to that family. Text setters emit changed when the text differs, and the encoders'
 * ValueChanged is passed on as the same signal. Loading uses these setters, so listeners can be
 * called while a record is half read; it ends by fitting the encoders once more.
 */
#include "CoreTarvik/Model/TarvoProbeInfo.h"

#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

namespace {

constexpr char rigidId[] = "QMBT-620";
constexpr char rigidName[] = "QMB/T-05K031/RH462-7718200";
constexpr int sinceSerialNumbers = 11;
constexpr int sinceEncoderElement = 12;

} // namespace

// Id, name and family are set together here, because setFlexId() returns early on an equal id and
// would not look the family up.
TarvoProbeInfo::TarvoProbeInfo() : family(findFlexFamily(rigidId)), flexid(rigidId), flexname(rigidName)
{
    ClearDruva();
    // A direct connection emits changed inside the encoder's own call, before that call returns to
    // whoever made the change.
    connect(&encoders, &TarvoEncoderAssembly::ValueChanged, this, &TarvoProbeInfo::changed, Qt::DirectConnection);
}

// The order counts, because knownFlexFamily() returns the first entry that matches. Fields that an
// entry leaves out keep the defaults of FlexFamilyInfo.
std::vector<FlexFamilyInfo> TarvoProbeInfo::FlexProbes()
{
    // clang-format off
    return {
        {.Assembly = ArrayAssembly::Orvil, .GenericBaseId = rigidId,
         .GenericBaseDescription = rigidName, .GenericIsSpecific = true},
        {.Assembly = ArrayAssembly::OrvilFlex, .GenericBaseId = "ORVIL-K0",
         .GenericBaseDescription = "ORVIL-04X012/60to2400kHz-000300", .LegacyId = "518C241-00"},
        {.Assembly = ArrayAssembly::OrvilLowFreq, .GenericBaseId = "ORVIL-KA",
         .GenericBaseDescription = "ORVIL/LF-04X012/2to95kHz-000300", .LegacyId = "518C247-00",
         .BraceletSep = 0.8001f, .AbsoluteSensingWidth = 11.811f, .ReflectionSensingWidth = 10.668f},
        {.Assembly = ArrayAssembly::OrvilWeld, .GenericBaseId = "ORVILW-K0",
         .GenericBaseDescription = "ORVIL/W-04X012/60to2400kHz/2kell-000300", .LegacyId = "518C249-00",
         .KellSep = 1.5f, .KellSensingWidth = 0.508f},
        {.Assembly = ArrayAssembly::OrvilTape, .GenericBaseId = "ORVILT-K001",
         .GenericBaseDescription = "ORVIL/T-04X012/2to5MHz-000300",
         .BraceletSep = 0.13709f, .AbsoluteSensingWidth = 2.7305f, .ReflectionSensingWidth = 2.400054f},
        {.Assembly = ArrayAssembly::OrvilTape, .GenericBaseId = "ORVILT-K002",
         .GenericBaseDescription = "ORVIL/T-04X012/2to5MHz-000400",
         .BraceletSep = 0.27713f, .AbsoluteSensingWidth = 5.461f, .ReflectionSensingWidth = 4.7998624f},
    };
    // clang-format on
}

std::optional<FlexFamilyInfo> TarvoProbeInfo::knownFlexFamily(const QString& id)
{
    for (const FlexFamilyInfo& family : FlexProbes())
        if (family.Matches(id))
            return family;
    return std::nullopt;
}

FlexFamilyInfo TarvoProbeInfo::findFlexFamily(const QString& id)
{
    // The id also serves as the description, and the remaining fields keep their defaults, so the
    // lookup yields a family for an unknown id too.
    return knownFlexFamily(id).value_or(
        FlexFamilyInfo{.GenericBaseId = id, .GenericBaseDescription = id, .GenericIsSpecific = true});
}

QString TarvoProbeInfo::DisplayName(const QString& id)
{
    return Utilities::format("{0} ({1})", id, CoreStringers::ArrayAssemblyString(findFlexFamily(id).Assembly));
}

void TarvoProbeInfo::update(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void TarvoProbeInfo::setFlexId(const QString& id)
{
    if (id == flexid)
        return;
    flexid = id;
    // The family must be replaced before the encoders are fitted, since the fitting reads it. If
    // the fitting makes the encoders announce a change, listeners already find the new id and
    // family together.
    family = findFlexFamily(id);
    ValidateEncoderAssembly();
    emit changed();
}

void TarvoProbeInfo::setEditing(bool on)
{
    if (std::exchange(editing, on) != on)
        emit changed();
}

void TarvoProbeInfo::ClearFlex()
{
    // Setting the id also restores the rigid family and refits the encoders. The scanner's texts
    // are left as they are.
    setFlexId(rigidId);
    setFlexName(rigidName);
    for (QString* const text : {&flexsn, &flexdist, &flextime, &emtime})
        update(*text, {});
}

void TarvoProbeInfo::ClearDruva()
{
    // The cleared state is not empty: it has the id "005" and the name "Druva", and just the
    // serial number is blank.
    setDruvaId("005");
    setDruvaName("Druva");
    setDruvaSN({});
}

void TarvoProbeInfo::ValidateEncoderAssembly(const TarvoTechnique& technique)
{
    if (technique.Probe() == ProbeType::SurfaceArray)
        return fitArrayEncoder();
    // A probe that is not a surface array loses whatever assembly it had, a custom one included.
    // It gets the Druva assembly when a rotating scanner measures depth with that encoder, and
    // none otherwise.
    const bool measuresDepth = technique.Probe() == ProbeType::RotatingScanner &&
                               technique.DepthEncoder() == DepthEncoderType::DruvaDepthEncoder;
    encoders.setAssemblyType(measuresDepth ? EncoderAssemblyType::Druva : EncoderAssemblyType::None);
}

void TarvoProbeInfo::ValidateEncoderAssembly()
{
    // Without a technique, a Druva assembly is taken to belong to a scanner and is left alone.
    // Otherwise a new flex id would replace the depth encoder with one for an array.
    if (encoders.AssemblyType() != EncoderAssemblyType::Druva)
        fitArrayEncoder();
}

void TarvoProbeInfo::fitArrayEncoder()
{
    using Type = EncoderAssemblyType;
    // The three listed assemblies survive. Anything else, None included, is replaced: the Orvil
    // family gets the Orvil assembly and every other family the OrvilFlex one.
    if (!isOneOf(encoders.AssemblyType(), Type::Traverin, Type::Lumbrel, Type::Custom))
        encoders.setAssemblyType(FlexFamily() == ArrayAssembly::Orvil ? Type::Orvil : Type::OrvilFlex);
}

bool TarvoProbeInfo::Matches(const TarvoProbeInfo& other) const
{
    // Names, serial numbers and usage texts do not count, so two units of the same kind match if
    // their encoders do.
    return flexid == other.flexid && druvaid == other.druvaid && encoders.Matches(other.encoders);
}

void TarvoProbeInfo::assign(const TarvoProbeInfo& other)
{
    // The fields are copied directly, because setFlexId() would refit the encoders and emit
    // changed before the other texts had been copied.
    family = other.family;
    for (const auto text : {&TarvoProbeInfo::flexid, &TarvoProbeInfo::flexname, &TarvoProbeInfo::flexsn,
                            &TarvoProbeInfo::flexdist, &TarvoProbeInfo::flextime, &TarvoProbeInfo::emtime,
                            &TarvoProbeInfo::druvaid, &TarvoProbeInfo::druvaname, &TarvoProbeInfo::druvasn})
        this->*text = other.*text;
    editing = false;
    // The encoders announce every assignment, and so the whole of this one.
    encoders.assign(other.encoders);
}

QByteArray TarvoProbeInfo::save() const
{
    // HasEnc1() must come first, because Encoder1() is dereferenced. Without a first encoder the
    // direction is written as forward.
    const bool reversed = encoders.HasEnc1() && encoders.Encoder1()->CountDirection() != CountDirection::Normal;
    Utilities::XmlWriter writer;
    writer.startElement("TarvoProbeInfo");
    writer.attribute("version", "1.2");
    writer.attribute("flexname", flexname);
    writer.attribute("flexid", flexid);
    writer.attribute("flexsn", flexsn);
    writer.attribute("slew_mode", reversed ? SlewMode::SlewReverse : SlewMode::SlewForward);
    writer.attribute("druvaname", druvaname);
    writer.attribute("druvaid", druvaid);
    writer.attribute("druvasn", druvasn);
    encoders.save(writer);
    return writer.finish();
}

bool TarvoProbeInfo::load(QByteArrayView document)
{
    // Editing ends before the document is parsed, and so also when the load fails.
    setEditing(false);
    try {
        const bool complete = read(Utilities::XmlElement::parse(document).require("TarvoProbeInfo"));
        // This runs even when the encoders report an incomplete load, but not after CorruptData,
        // which leaves the assembly as the reading left it.
        ValidateEncoderAssembly();
        return complete;
    } catch (const Base::CorruptData&) {
        return false;
    }
}

bool TarvoProbeInfo::read(const Utilities::XmlElement& element)
{
    const int version = element.version();
    // A missing attribute gives an empty text. The flex id is read without this fallback.
    const auto text = [&](const QString& attribute) { return element.get(attribute, QString()); };
    setFlexName(text("flexname"));
    setFlexId(element.get<QString>("flexid"));
    // For older documents the serial number is cleared, so that the one from the previous record
    // does not linger.
    setFlexSN(version >= sinceSerialNumbers ? text("flexsn") : QString());
    setDruvaName(text("druvaname"));
    setDruvaId(text("druvaid"));
    setDruvaSN(version >= sinceSerialNumbers ? text("druvasn") : QString());
    if (version >= sinceEncoderElement)
        return encoders.load(element);

    const bool forward = element.get<SlewMode>("slew_mode") == SlewMode::SlewForward;
    // This assembly is provisional: load() refits it afterwards, so a record of the OrvilFlex
    // family ends up with the OrvilFlex assembly.
    encoders.setAssemblyType(EncoderAssemblyType::Orvil);
    encoders.SetCountDirection(forward ? CountDirection::Normal : CountDirection::Reverse);
    return true;
}
