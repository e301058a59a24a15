#include "CoreTarvik/Data/Files/ChannelSetup.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/Display/Angles.h"
#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

using Utilities::XmlElement;
using Utilities::XmlWriter;

namespace {

constexpr const char* Coarse = "0.00";
constexpr const char* Fine = "0.########";
constexpr const char* LengthCurveName = "DepthCurveSettings";
constexpr const char* PercentCurveName = "PctDepthCurveSettings";
constexpr std::size_t PlainMixCoefs = 4;

/// A transverse row has 14 coils, or 15 when they are packed tightly; a set-up of the one serves the other.
constexpr int LooseRow = 14;

void writeList(XmlWriter& writer, const QString& name, const auto& items, const auto& valueOf, const char* form = "")
{
    QStringList texts;
    for (const auto& item : items)
        texts << Utilities::formatValue(std::invoke(valueOf, item), form);
    writer.attribute(name, texts.join(' '));
}

void writeAngle(XmlWriter& writer, const QString& name, float degrees)
{
    const auto [whole, tenths] = Angles::BreakAngle(degrees);
    writer.attribute(name, whole);
    writer.attribute(name + "_tenths", tenths);
}

void writeAlarmArea(XmlWriter& writer, const AlarmArea& area)
{
    writer.attribute("alarmx", (area.x1 + area.x2) / 2, Coarse);
    writer.attribute("alarmy", (area.y1 + area.y2) / 2, Coarse);
    writer.attribute("alarmwid", area.x2 - area.x1, Coarse);
    writer.attribute("alarmht", area.y2 - area.y1, Coarse);
    writeAngle(writer, "alarmp1", area.t1);
    writeAngle(writer, "alarmp2", area.t2);
    writer.attribute("alarmm1", area.mag1, Coarse);
    writer.attribute("alarmm2", area.mag2, Coarse);
}

void writeCoils(XmlWriter& writer, std::span<const ChannelSettings> coils)
{
    writeList(writer, "rot", coils, [](const auto& coil) { return Angles::BreakAngle(coil.rotation).whole; });
    writeList(writer, "rot_tenths", coils, [](const auto& coil) { return Angles::BreakAngle(coil.rotation).tenths; });
    writeList(writer, "vscale", coils, &ChannelSettings::scale_y, Fine);
    writeList(writer, "hscale", coils, &ChannelSettings::scale_x, Fine);
    writeList(writer, "vnull", coils, &ChannelSettings::null_v);
    writeList(writer, "hnull", coils, &ChannelSettings::null_h);
}

void writeMix(XmlWriter& writer, const Mix& mix, bool turbo)
{
    std::vector values{mix.mix_offset_h, mix.mix_offset_v};
    std::copy_n(mix.mix_coefs.begin(), turbo ? mix.mix_coefs.size() : PlainMixCoefs, std::back_inserter(values));
    writeList(writer, "mix_coefs", values, std::identity(), Fine);
}

void writeCurve(XmlWriter& writer, const QString& name, const DepthCurveSettings& curve)
{
    writer.startElement(name);
    curve.saveTo(writer);
    writer.endElement();
}

Mix readMix(const XmlElement& element)
{
    const auto values = element.getList<double>("mix_coefs", ' ');
    Mix mix;
    if (values.size() == 2 + PlainMixCoefs || values.size() == 2 + mix.mix_coefs.size()) {
        mix = {values[0], values[1]};
        std::copy(values.begin() + 2, values.end(), mix.mix_coefs.begin());
    }
    return mix;
}

DepthCurveSettings readCurvePoints(const XmlElement* element)
{
    DepthCurveSettings curve;
    if (element)
        curve.loadFrom(*element, true);
    return curve;
}

} // namespace

void ChannelSetup::write(XmlWriter& writer, const ECChannel& channel)
{
    writer.startElement(ElementName);
    writeAlarmArea(writer, channel.coils()[0].alarm);
    writer.attribute("origin_x", channel.OriginOffsetX, Coarse);
    writer.attribute("origin_y", channel.OriginOffsetY, Coarse);
    writeCoils(writer, channel.coils().all());
    if (channel.IsMix())
        writeMix(writer, channel.MixSettings(), channel.TurboMixing);
    writeCurve(writer, LengthCurveName, channel.depth.len_depth_curve_settings);
    writeCurve(writer, PercentCurveName, channel.depth.pct_depth_curve_settings);
    writer.endElement();
}

void ChannelSetup::write(XmlWriter& writer, const LayerChannel& channel)
{
    // The layer channel has no alarm, but older readers expect one in every element.
    constexpr std::pair<const char*, const char*> Fixed[] = {
        {"layer_chan", "true"}, {"alarmx", "-3.0"}, {"alarmy", "1.5"},  {"alarmwid", "-1.0"}, {"alarmht", "4.5"},
        {"alarmp1", "15"},      {"alarmp2", "75"},  {"alarmm1", "2.0"}, {"alarmm2", "4.5"},
    };
    writer.startElement(ElementName);
    for (const auto& [name, text] : Fixed)
        writer.attribute(name, text);
    writeCoils(writer, channel.coils().all());
    writer.endElement();
}

ChannelSetup::ChannelSetup(const XmlElement& element, int version, const Rules& rules)
    : rules(rules), layer_chan(element.has("layer_chan")), coils(readCoils(element))
{
    if (layer_chan)
        return;
    alarm = readAlarmArea(element, version);
    origin_x = element.tryGet<double>("origin_x");
    origin_y = element.tryGet<double>("origin_y");
    mix = readMix(element);
    lengthCurve = readCurvePoints(version > 19 ? element.find(LengthCurveName) : nullptr);
    percentCurve = readCurvePoints(version > 20 ? element.find(PercentCurveName) : nullptr);
}

AlarmArea ChannelSetup::readAlarmArea(const XmlElement& element, int version)
{
    const auto x = element.get<float>("alarmx");
    const auto y = element.get<float>("alarmy");
    const auto width = element.get<float>("alarmwid");
    const auto height = element.get<float>("alarmht");
    AlarmArea area{x - width / 2, x + width / 2, y - height / 2, y + height / 2};
    if (version > 16) {
        const auto angle = [&](const QString& name) {
            return element.get<float>(name) + element.get<float>(name + "_tenths", 0) / 10;
        };
        area.t1 = angle("alarmp1");
        area.t2 = angle("alarmp2");
        area.mag1 = element.get<float>("alarmm1");
        area.mag2 = element.get<float>("alarmm2");
    }
    return area;
}

std::optional<std::vector<ChannelSetup::Coil>> ChannelSetup::readCoils(const XmlElement& element) const
{
    const auto rot = element.getList<int>("rot", ' ');
    auto tenths = element.getList<int>("rot_tenths", ' ');
    const auto vscale = element.getList<float>("vscale", ' ');
    const auto hscale = rules.lockAspectRatio ? vscale : element.getList<float>("hscale", ' ');
    const auto vnull = element.getList<int>("vnull", ' ');
    const auto hnull = element.getList<int>("hnull", ' ');

    for (const std::size_t length : {vscale.size(), hscale.size(), vnull.size(), hnull.size()})
        if (length != rot.size())
            return std::nullopt;
    if (tenths.size() != rot.size())
        tenths.assign(rot.size(), 0);

    std::vector<Coil> read;
    for (std::size_t i = 0; i < rot.size(); ++i)
        read.push_back({Angles::AssembleAngle(rot[i], tenths[i]),
                        hscale[i],
                        vscale[i],
                        {Base::saturateTo<std::int16_t>(hnull[i]), Base::saturateTo<std::int16_t>(vnull[i])}});
    return read;
}

void ChannelSetup::applyCoils(ChannelCoils& target) const
{
    const int saved = static_cast<int>(coils->size());
    const bool fits =
        saved == target.size() || saved == target.size() + 1 || (saved == LooseRow && target.size() == LooseRow + 1);
    if (!fits) {
        target.resetToDefaults();
        return;
    }
    target.edit([&](ChannelSettings& settings, int index) {
        const Coil& coil = (*coils)[std::min(index, saved - 1)];
        settings.setRotation(coil.rotation, rules.angleMode);
        settings.setScale(coil.hscale, coil.vscale, rules.angleMode);
        if (!rules.keepNulls) {
            settings.null_h = coil.null.h;
            settings.null_v = coil.null.v;
        }
    });
}

void ChannelSetup::applyTo(ECChannel& channel) const
{
    channel.OriginOffsetX = origin_x.value_or(channel.OriginOffsetX);
    channel.OriginOffsetY = origin_y.value_or(channel.OriginOffsetY);
    channel.coils().setAlarmStuff(channel.coils()[0].alarm_state, channel.coils()[0].alarm_type, alarm);
    if (!coils)
        return;
    applyCoils(channel.coils());
    channel.setMix(mix);
    channel.depth.len_depth_curve_settings.cal_pts = lengthCurve.cal_pts;
    channel.depth.pct_depth_curve_settings.cal_pts = percentCurve.cal_pts;
}

void ChannelSetup::applyTo(LayerChannel& channel) const
{
    if (coils)
        applyCoils(channel.coils());
}
