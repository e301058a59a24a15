/*
 * Keeps a probe's encoder objects in step with its assembly type and number, and writes and reads
 * them as XML. Changes of type or number run through setToDefaults, which corrects the number and
 * has fit make, retype or destroy each encoder, so a pointer taken earlier may no longer be valid.
 * Operations of several steps block the assembly's own signals and emit one ValueChanged at the
 * end.
 */
#include "CoreTarvik/Model/Probe/TarvoEncoderAssembly.h"

#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

namespace {

// An empty result means that the assembly has no encoder, and makes fit destroy the one in place.
std::optional<WheelEncoderType> wheelOf(EncoderAssemblyType type)
{
    switch (type) {
    case EncoderAssemblyType::Orvil: return WheelEncoderType::OrvilInline;
    case EncoderAssemblyType::OrvilFlex: return WheelEncoderType::OrvilFlexInline;
    case EncoderAssemblyType::Traverin: return WheelEncoderType::Traverin;
    case EncoderAssemblyType::Lumbrel: return WheelEncoderType::Lumbrel;
    case EncoderAssemblyType::Druva: return WheelEncoderType::Druva;
    case EncoderAssemblyType::Custom: return WheelEncoderType::Custom;
    default: return std::nullopt;
    }
}

int wheelCountOf(EncoderAssemblyType type, int customCount)
{
    switch (type) {
    case EncoderAssemblyType::None: return 0;
    case EncoderAssemblyType::Traverin:
    case EncoderAssemblyType::Lumbrel: return 2;
    // A custom assembly takes two wheels only when asked for exactly 2; other numbers, such as the
    // 0 left by `None`, become 1.
    case EncoderAssemblyType::Custom: return customCount == 2 ? 2 : 1;
    default: return 1;
    }
}

bool match(const WheelEncoderInfo* a, const WheelEncoderInfo* b)
{
    // With a null on either side the pointers themselves are compared: two absent encoders match,
    // an absent and a present one do not.
    return a && b ? a->Matches(*b) : a == b;
}

// Files call the flexible array's encoder by the rigid one's name, and add "flex_inline" for readers that know better.

void writeWheel(Utilities::XmlWriter& writer, const QString& prefix, const WheelEncoderInfo& wheel)
{
    const QString form = "0.######";
    const bool flex = wheel.EncoderType() == WheelEncoderType::OrvilFlexInline;
    writer.attribute(prefix + "type", flex ? WheelEncoderType::OrvilInline : wheel.EncoderType());
    writer.attribute(prefix + "count_direction", wheel.CountDirection());
    writer.attribute(prefix + "counts_per_rev", wheel.CountsPerRev(), form);
    writer.attribute(prefix + "wheel_circumference", wheel.WheelCircumference(), form);
    // Left out when there is no override, because readWheel takes the attribute's absence to mean
    // just that.
    if (wheel.usesOverride())
        writer.attribute(prefix + "counts_per_cm_override", *wheel.CountsPerCmOverride(), form);
    writer.attribute(prefix + "preset", wheel.Preset());
    writer.attribute(prefix + "preset_active", wheel.PresetActive());
}

/// The circumference is mandatory unless `usualCircumference` is given.
void readWheel(const Utilities::XmlElement& element, const QString& prefix, WheelEncoderInfo& wheel,
               std::optional<float> usualCircumference)
{
    const auto type = element.tryGet<WheelEncoderType>(prefix + "type").value_or(WheelEncoderType::Custom);
    // The mark applies to the whole element, so the type is checked as well; a wheel of another
    // type keeps the type it was stored with.
    const bool flex = element.has("flex_inline") && type == WheelEncoderType::OrvilInline;
    const QString circumference = prefix + "wheel_circumference", resolution = prefix + "counts_per_cm_override";

    wheel.setEncoderType(flex ? WheelEncoderType::OrvilFlexInline : type);
    wheel.setCountDirection(element.get<CountDirection>(prefix + "count_direction"));
    wheel.setCountsPerRev(element.get<float>(prefix + "counts_per_rev"));
    wheel.setWheelCircumference(usualCircumference ? element.get(circumference, *usualCircumference)
                                                   : element.get<float>(circumference));
    wheel.setCountsPerCmOverride(element.has(resolution) ? std::optional(element.get<float>(resolution))
                                                         : std::nullopt);
    wheel.setPreset(element.get<int>(prefix + "preset"));
    wheel.setPresetActive(element.get<bool>(prefix + "preset_active"));
}

} // namespace

TarvoEncoderAssembly::TarvoEncoderAssembly(EncoderAssemblyType type) : assembly_type(type)
{
    // DefaultCustomResolution is still empty here, so an encoder made now starts without it. One
    // set later reaches only the encoders that fit makes after that.
    setToDefaults(true);
}

void TarvoEncoderAssembly::setAssemblyType(EncoderAssemblyType type)
{
    // The exchange stores the new type and yields the old one, so setting the same type again
    // neither refits nor signals.
    if (std::exchange(assembly_type, type) != type)
        setToDefaults(false);
}

void TarvoEncoderAssembly::setNumEncoders(int count)
{
    // The number is stored as asked and then corrected by setToDefaults: asking an `Orvil`
    // assembly for 2 ends at 1 again, though ValueChanged is still emitted.
    if (std::exchange(num_encoders, count) != count)
        setToDefaults(false);
}

WheelEncoderInfo* TarvoEncoderAssembly::AxialEncoder() const
{
    // The two wheels of a `Lumbrel` assembly count as neither axial nor transverse, so both
    // distances are 0 for it.
    return assembly_type == EncoderAssemblyType::Lumbrel ? nullptr : enc1.get();
}

WheelEncoderInfo* TarvoEncoderAssembly::TransEncoder() const
{
    return assembly_type == EncoderAssemblyType::Traverin ? enc2.get() : nullptr;
}

float TarvoEncoderAssembly::AxialDistanceCm(float counts) const
{
    return HasAxialEncoder() ? enc1->DistanceCm(counts) : 0;
}

float TarvoEncoderAssembly::TransDistanceCm(float counts) const
{
    return HasTransEncoder() ? enc2->DistanceCm(counts) : 0;
}

void TarvoEncoderAssembly::SetCountDirection(CountDirection direction)
{
    for (const auto wheel : {&enc1, &enc2})
        if (*wheel)
            (*wheel)->setCountDirection(direction);
}

void TarvoEncoderAssembly::setToDefaults(bool resetEncoders)
{
    // The blocker puts back the state it found. Called from assign or load, which hold blockers of
    // their own, the emit below stays silent and only the outermost call signals.
    QSignalBlocker silence(this);
    // Settled before the fitting, which depends on it for the second encoder. Without a reset the
    // present number is carried over, so going from `Traverin` to `Custom` keeps two wheels.
    num_encoders = wheelCountOf(assembly_type, resetEncoders ? 1 : num_encoders);
    if (resetEncoders && enc1)
        enc1->setToDefaults(true);
    if (resetEncoders && enc2)
        enc2->setToDefaults(true);
    fit(enc1, wheelOf(assembly_type), CountDirection::Normal);
    // The first encoder is fitted before this, so that a new second one can start with its
    // direction.
    fit(enc2, num_encoders == 2 ? wheelOf(assembly_type) : std::nullopt,
        enc1 ? enc1->CountDirection() : CountDirection::Normal);
    silence.unblock();
    emit ValueChanged();
}

/// An encoder that stays keeps its direction and preset; a new one counts in `direction`.
void TarvoEncoderAssembly::fit(std::unique_ptr<WheelEncoderInfo>& place, std::optional<WheelEncoderType> type,
                               CountDirection direction)
{
    if (!type) {
        place.reset();
    } else if (place) {
        place->setEncoderType(*type);
    } else {
        place = std::make_unique<WheelEncoderInfo>(*type, DefaultCustomResolution);
        place->setCountDirection(direction);
        // Connected after the direction is set, so the set-up itself is not passed on. The direct
        // connection forwards a change at once, while a blocker is still in force; a queued one
        // could arrive after it was lifted.
        connect(place.get(), &WheelEncoderInfo::ValueChanged, this, &TarvoEncoderAssembly::ValueChanged,
                Qt::DirectConnection);
    }
}

void TarvoEncoderAssembly::assign(const TarvoEncoderAssembly& other)
{
    QSignalBlocker silence(this);
    // The type goes first, since it decides whether the number is accepted. After both steps this
    // assembly has the same encoders as the other, which is why the other's pointers can be
    // followed below after checking only its own.
    setAssemblyType(other.assembly_type);
    setNumEncoders(other.num_encoders);
    if (enc1)
        enc1->assign(*other.enc1);
    if (enc2)
        enc2->assign(*other.enc2);
    silence.unblock();
    emit ValueChanged();
}

bool TarvoEncoderAssembly::Matches(const TarvoEncoderAssembly& other) const
{
    // The number needs no test of its own, as a missing second encoder already fails to match a
    // present one.
    return assembly_type == other.assembly_type && match(Encoder1(), other.Encoder1()) &&
           match(Encoder2(), other.Encoder2());
}

void TarvoEncoderAssembly::save(Utilities::XmlWriter& writer) const
{
    const bool flex = assembly_type == EncoderAssemblyType::OrvilFlex;
    writer.startElement("TarvoEncoderInfo");
    writer.attribute("version", "1.0");
    writer.attribute("assembly_type", flex ? EncoderAssemblyType::Orvil : assembly_type);
    if (flex)
        writer.attribute("flex_inline", "yes");
    if (enc1)
        writeWheel(writer, "enc1_", *enc1);
    if (enc2)
        writeWheel(writer, "enc2_", *enc2);
    writer.endElement();
}

bool TarvoEncoderAssembly::load(const Utilities::XmlElement& probe)
{
    QSignalBlocker silence(this);
    bool loaded = true;
    try {
        // Values are read straight into the live encoders, so a failure midway keeps what was read
        // until then. ValueChanged follows in either case. Exceptions other than `CorruptData`
        // pass through, and the blocker's destructor lifts the block.
        read(probe.require("TarvoEncoderInfo"));
    } catch (const Base::CorruptData&) {
        loaded = false;
    }
    silence.unblock();
    emit ValueChanged();
    return loaded;
}

void TarvoEncoderAssembly::read(const Utilities::XmlElement& element)
{
    std::ignore = element.version();
    // The mark alone settles the type, and assembly_type is then not read.
    setAssemblyType(element.has("flex_inline") ? EncoderAssemblyType::OrvilFlex
                                               : element.get<EncoderAssemblyType>("assembly_type"));
    // The number comes from the presence of the second wheel's type, and counts only for a custom
    // assembly. It has to be set before the wheels are read, because this is what makes the
    // encoders that are filled below.
    setNumEncoders(element.has("enc2_type") ? 2 : 1);
    // Only the first wheel may lack a circumference and take the standard one; for the second it
    // must be in the file.
    if (enc1)
        readWheel(element, "enc1_", *enc1, WheelEncoderInfo::standardCircumference);
    if (enc2)
        readWheel(element, "enc2_", *enc2, std::nullopt);
}
