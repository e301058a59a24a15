#include "CoreTarvik/Data/Files/DataFile.h"

#include "Base/Log.h"
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "CoreTarvik/Data/Files/SampleBlocks.h"
#include "CoreTarvik/Data/ScanWindow.h"
#include "Utilities/Text/Aapp.h"

namespace DataFile {

namespace {

constexpr Base::Logger Log{"ECData"};
/// Saved either side of the revolutions shown, so that their first and last triggers are kept.
constexpr int MarginSlices = 5;

/// 100 ns ticks since the year 1, in UTC, with the top bit saying that they stand for a local time.
std::uint64_t ticksOf(const QDateTime& time)
{
    constexpr std::int64_t MillisecondsBefore1970 = 62'135'596'800'000;
    return static_cast<std::uint64_t>(time.toMSecsSinceEpoch() + MillisecondsBefore1970) * 10'000 | 1ull << 63;
}

/// The slices behind what a zoomed display shows: the plane's stretch, placed on the cursor as the displays place it.
SampleBlocks::Stretch stretchToSave(const ECData& data)
{
    const AcquisitionContext context = data.context();
    const DataCursor& cursor = data.cursor();
    if (!context.zoomed)
        return {0, data.NumSlices()};

    if (data.isRotating() && context.reviewDisplay2d) {
        // Counted in rows of the map, as the waterfall counts them. Its oldest row is only a margin, so at the oldest
        // end it shows one revolution less than it has rows.
        const InfoChannel& info = data.InfoChan();
        const ScanWindow scans =
            ScanWindow::settled(cursor.AxialCursorEndScanOffset(context.acquiring), cursor.LissScans(),
                                data.channel(0).Revolutions().rowsHeld(info), context.acquiring);
        const int start = std::max(0, info.helicalEndOffset(scans.offset + 1, 1.0) - MarginSlices);
        const int end = std::min(data.AvailableSlices() - 1,
                                 info.helicalEndOffset(scans.offset + scans.length + 1, 0.0) + MarginSlices);
        return {start, std::max(0, end - start + 1)};
    }

    const ScanWindow shown = ScanWindow::settled(cursor.GetAxialCursorEndOffset(context.acquiring), cursor.LissSlices(),
                                                 data.AvailableSlices(), context.acquiring);
    // The shown slices lie as many behind the newest held one as an array's last coil row lags, and their rows are
    // read from as far ahead of them.
    return {shown.offset, shown.length + data.slew_cant_process()};
}

Base::Bytes headOf(const ECData& data, Content content, const QDateTime& savedAt)
{
    const bool multiDrive = data.Technique().Mode() == DriveMode::ReflectionPlusAbsolute;
    // A coil that was masked while acquiring holds no data, so the set-up must not show it.
    const ECChannel::CoilRange withData{data.cursor().InnerPreTransArrayHideyPct(),
                                        data.cursor().InnerPostTransArrayHideyPct()};
    Base::ByteWriter head;
    head.write<std::int32_t>(content == Content::Recording ? TarvoTechnique::TARVIK_HC : TarvoTechnique::TARVIK_SC);
    head.write<std::int16_t>(multiDrive ? TARVIK_DFILE_VERSION : TARVIK_DFILE_VERSION5_COMPATIBLE_MODE);
    head.write(ticksOf(savedAt));
    head.writeBlock(Base::bytesOf(data.ProbeInfo().save()));
    head.writeBlock(Base::bytesOf(data.Technique().saveTechnique()));
    head.writeBlock(Base::bytesOf(DataSetup::saveSetup(data, withData)));
    if (content == Content::Recording)
        head.writeBlock(Base::bytesOf(VersionInformation(data.VersionInfo).saveTo()));
    return head.release();
}

QByteArrayView readDocument(Base::ByteReader& reader)
{
    const Base::ByteView block = reader.readBlock();
    return {block.data(), static_cast<qsizetype>(block.size())};
}

void require(bool sound, const char* what)
{
    if (!sound)
        throw Base::CorruptData(what);
}

/// Everything is read and checked before the data set is touched.
void readRecording(ECData& data, Base::ByteReader& reader, int version)
{
    // A probe element that does not load keeps what it read and defaults for the rest, and the recording is read on.
    TarvoProbeInfo probe;
    const bool probeLoaded = version <= 2 || probe.load(readDocument(reader));
    TarvoTechnique technique;
    require(technique.loadTechnique(readDocument(reader), true, &probe), "bad technique block");
    probe.ValidateEncoderAssembly(technique);
    const QByteArrayView setup = readDocument(reader);
    require(DataSetup::isSound(setup), "bad set-up block");
    VersionInformation versions;
    require(version <= 4 || versions.loadFrom(readDocument(reader)), "bad version block");
    const SampleBlocks samples(reader, version, technique, probe);
    // The probe's encoders decide the layout of the samples. Those of a probe that did not load may not be those of
    // the recording, and then the samples do not fill the file.
    require(probeLoaded || reader.atEnd(), "samples that do not fit the probe");

    data.init(technique, probe, 0, true);
    DataSetup::loadSetup(data, setup);
    data.VersionInfo = versions;
    data.cursor().noteAcquiredCoils();
    samples.appendTo(data);
}

/// Of the file's probe only what the operator sets counts: the direction, and a custom encoder's resolution.
void adoptEncoderChoices(TarvoEncoderAssembly& own, const TarvoEncoderAssembly& stored)
{
    if (!stored.HasEnc1())
        return;
    if (stored.AssemblyType() == EncoderAssemblyType::Custom) {
        own.setAssemblyType(EncoderAssemblyType::Custom);
        own.Encoder1()->setCountsPerCmOverride(stored.Encoder1()->CountsPerCmOverride());
    }
    own.SetCountDirection(stored.Encoder1()->CountDirection());
}

void readReviewSetup(ECData& data, Base::ByteReader& reader, int version)
{
    TarvoProbeInfo probe;
    const bool hasProbe = version > 2 && probe.load(readDocument(reader));
    TarvoTechnique technique;
    require(technique.loadTechnique(readDocument(reader), true, &data.ProbeInfo()), "bad technique block");
    const QByteArrayView setup = readDocument(reader);
    // A set-up that cannot be read takes none of its technique's settings with it either.
    require(DataSetup::isSound(setup), "bad set-up block");

    if (hasProbe)
        adoptEncoderChoices(data.ProbeInfo().EncoderAssembly(), probe.EncoderAssembly());
    data.updateLiveTechParams(technique);
    data.encoder().updateEncoderAndSlewOffset();
    DataSetup::loadSetup(data, setup);
}

} // namespace

bool saveTo(const ECData& data, const ByteSink& sink, Content content, const QDateTime& savedAt)
{
    const bool recording = content == Content::Recording;
    const bool written = sink(headOf(data, content, savedAt)) &&
                         (!recording || SampleBlocks::saveRawTo(data, stretchToSave(data), sink));
    if (!written)
        Log.error(recording ? "datafile write error" : "review setup write error");
    return written;
}

Outcome readFrom(ECData& data, Base::ByteView file, Content content)
{
    try {
        Base::ByteReader reader(file);
        const auto marker = reader.read<std::int32_t>();
        if (marker != TarvoTechnique::TARVIK_HC &&
            (marker != TarvoTechnique::TARVIK_SC || content == Content::Recording))
            return {
                .error = Aapp::Translate(
                    "Unable to load file.\nSelected file does not appear to be a Tarvik data file or review setup")};

        const auto version = reader.read<std::int16_t>();
        if (version < 1 || version > TARVIK_DFILE_VERSION)
            return {.error = Aapp::Translate(
                        "Unable to load file with version {0}.\nNewest file version this software supports is {1}",
                        version, TARVIK_DFILE_VERSION)};

        reader.read<std::uint64_t>(); // When it was saved.
        (content == Content::Recording ? readRecording : readReviewSetup)(data, reader, version);
        return {.loaded = true};
    } catch (const Base::CorruptData& error) {
        Log.because(error).error("datafile read error");
        return {};
    }
}

} // namespace DataFile
