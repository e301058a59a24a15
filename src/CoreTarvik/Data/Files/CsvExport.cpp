#include "CoreTarvik/Data/Files/CsvExport.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/SettingTexts.h"

#include <charconv>

using Utilities::format;

namespace CsvExport {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::size_t PieceBytes = 256 * 1024;

QString labelled(const QString& label, const QString& value)
{
    return label + ' ' + value;
}

QString sampleRateOf(const TarvoTechnique& technique, LengthUnit unit)
{
    if (!technique.EncoderSampling())
        return format("{0} {1}", technique.SampleRate(), Aapp::Translate("per sec"));
    const auto text = [&](double cm, const QString& per) {
        return format("{0:0.##} {1}", technique.SamplesPerCm() * cm, per);
    };
    switch (unit) {
    case LengthUnit::MM: return text(0.1, Aapp::Translate("per mm"));
    case LengthUnit::CM: return text(1, Aapp::Translate("per cm"));
    case LengthUnit::INCH: return text(cmPerInch, Aapp::Translate("per inch"));
    }
    return "?";
}

/// What follows "Auto" where a scanner's speed sets a cut-off.
QString automaticCutoff(const ECData& data, int (FilterControl::*cutoffAt)(double) const)
{
    const int rpm = data.Technique().Rpm();
    const int hertz = (data.filters().*cutoffAt)(data.filters().surfaceSpeed(rpm));
    return rpm != 0 && data.filters().Cutoffs() ? format(" ({0} {1})", hertz, Aapp::Translate("Hz")) : QString();
}

QStringList channelSummary(const ECData& data, int chan)
{
    const AcquisitionContext context = data.context();
    const auto invariant = Utilities::Culture::invariant();
    const ChannelTexts texts = data.texts();
    const TarvoTechChannel& channel = *data.Technique().GetChan(chan);
    // A pass that gave way to the other did not run, whatever its switch says.
    const FilterParams::Band& band = data.channel(chan).BandInUse();
    const QString off = Aapp::Translate("Off");
    QStringList items{
        labelled(Aapp::Translate("Frequency:"), texts.Frequency(chan, true)),
        labelled(Aapp::Translate("Drive:"), texts.Drive(chan, true)),
        labelled(Aapp::Translate("H-Scale:"), texts.ScaleX(chan, true)),
        labelled(Aapp::Translate("V-Scale:"), texts.ScaleY(chan, true)),
        labelled(Aapp::Translate("Rotation:"), texts.Rotation(chan, 0, true)),
        labelled(Aapp::Translate("Median:"), MedianString(channel, context.lengthUnit, invariant)),
        labelled(Aapp::Translate("SNR:"), SpikeString(channel, context.measMode, invariant)),
        labelled(Aapp::Translate("Lowpass:"),
                 band.lowPass
                     ? LowpassString(channel, automaticCutoff(data, &FilterControl::DetermineLowPassFilterCutoff))
                     : off),
        labelled(data.isRotating() ? Aapp::Translate("Highpass:") : Aapp::Translate("Highpass-1:"),
                 band.highPass
                     ? Highpass1String(channel, automaticCutoff(data, &FilterControl::DetermineHighPassFilterCutoff))
                     : off),
        labelled(data.isRotating() ? Aapp::Translate("Figure-6:") : Aapp::Translate("Highpass-2:"),
                 Highpass2String(channel)),
    };
    for (QString& item : items)
        item = format("C{0} {1}", chan + 1, item);
    return items;
}

QString summaryLine(const ECData& data)
{
    const TarvoTechnique& technique = data.Technique();
    QStringList items{labelled(Aapp::Translate("Technique:"), technique.Name()),
                      labelled(Aapp::Translate("Sample Rate:"), sampleRateOf(technique, data.context().lengthUnit)),
                      labelled(Aapp::Translate("Gain:"), technique.GainString())};
    if (data.isRotating())
        items << format("{0} {1} {2}", Aapp::Translate("Motor Speed:"), technique.Rpm(), Aapp::Translate("rpm"))
              << labelled(Aapp::Translate("Hole Diameter:"), data.texts().HoleDiameterString(true));
    for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan)
        items << channelSummary(data, chan);
    return items.join(", ");
}

QString headerLine(const ECData& data)
{
    constexpr const char* RawColumns =
        "CH{0}H Coil{1} Raw, CH{0}V Coil{1} Raw, CH{0}H Coil{1} Processed, CH{0}V Coil{1} Processed";
    constexpr const char* MixColumns = "CH{0}H Coil{1} Mix,CH{0}V Coil{1} Mix";
    QStringList columns;
    for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan)
        for (int coil = 0; coil < data.channel(chan).NumCoils(); ++coil)
            columns << format(data.channel(chan).IsMix() ? MixColumns : RawColumns, chan + 1, coil + 1);
    if (data.isRotating())
        columns << "Trigger";
    return columns.join(", ");
}

/// The shortest text that reads back as the value, and its comma.
template <class Number>
void appendCell(std::string& text, Number value)
{
    char digits[32];
    if constexpr (std::is_floating_point_v<Number>)
        text.append(digits,
                    std::to_chars(digits, std::end(digits), value == 0 ? 0 : value, std::chars_format::general).ptr);
    else
        text.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
    text += ',';
}

void appendSlice(std::string& text, const ECChannel& channel, const PreparedWindow& prepared, int slice)
{
    const RawRing& raw = channel.Raw();
    for (int coil = 0; coil < raw.held.width; ++coil) {
        const int entry = raw.held.index(slice, coil);
        if (!channel.IsMix()) {
            appendCell(text, raw.points[entry].h);
            appendCell(text, raw.points[entry].v);
        }
        // The newest slices of an array have no display values until its last row has passed over them.
        const PlanePoint shown = slice < prepared.length ? prepared.entry(entry) : PlanePoint{};
        appendCell(text, shown.h);
        appendCell(text, shown.v);
    }
}

} // namespace

bool saveToCsv(ECData& data, const ByteSink& sink)
{
    std::vector<PreparedWindow> prepared;
    for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan)
        prepared.push_back(data.prepared(chan));

    std::string text;
    for (const QString& line : {summaryLine(data), headerLine(data)})
        text.append(line.toStdString()).append(LineEnd);

    const int slices = data.NumSlices();
    for (int slice = 0; slice < slices; ++slice) {
        for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan)
            appendSlice(text, data.channel(chan), prepared[chan], slice);
        if (data.isRotating())
            text += data.InfoChan().sliceAt(slices - 1 - slice).trigger ? '1' : '0';
        text += LineEnd;

        if (text.size() >= PieceBytes) {
            if (!sink(Base::bytesOf(text)))
                return false;
            text.clear();
        }
    }
    return sink(Base::bytesOf(text));
}

} // namespace CsvExport
