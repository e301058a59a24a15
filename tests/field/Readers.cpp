/*
 * Pairs makers of sound input with functions that feed bytes, sound or damaged, to one of the
 * instrument's loaders. A harness takes an entry from allReaders(), calls `seeds` on a bench and
 * then `read` with those bytes or changed ones. Many of the read functions go on to acquire,
 * prepare, measure or save, so that odd values which got past the loader also meet the code that
 * uses them. The bench carries its state from one call to the next.
 */
#include "Readers.h"

#include "../PcLink/LinkFixture.h"
#include "CoreTarvik/Data/Files/ConductivityFile.h"
#include "CoreTarvik/Data/Files/DataFile.h"
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "CoreTarvik/Data/Files/UnderlayFile.h"
#include "PcLink/FileTransfer/Messages.h"

#include "PcLink/Messaging/Packets/PacketBuilder.h"
#include "Utilities/Storage/ZipArchive.h"

namespace {

using Bench = TestInstrument;

QByteArray arrayOf(Base::ByteView bytes)
{
    return QByteArrayView(bytes).toByteArray();
}

// An empty `start` matches any name, which is how the Technique entry takes in its whole folder.
QByteArrayList filesStarting(const std::filesystem::path& folder, const std::string& start)
{
    QByteArrayList contents;
    for (const std::string& name : namesIn(folder)) {
        if (name.starts_with(start))
            contents << contentOf(folder / name);
    }
    return contents;
}

/// A technique may refuse to start.
void acquire(Bench& bench, std::chrono::milliseconds time)
{
    bench.controller.StartAcquisition();
    bench.runFor(time);
    bench.controller.HaltAcquisition();
}

/// What `take` makes of a short acquisition under each of the packaged techniques.
QByteArrayList fromEveryTechnique(Bench& bench, QByteArray (*take)(Bench&))
{
    QByteArrayList taken;
    for (const QString& application : bench.files.GetApplicationNames()) {
        for (const QString& name : bench.files.GetTechniqueNames(application)) {
            bench.selectTechnique(application, name);
            // An array technique needs a probe of its own assembly. The family is looked at again
            // after each simulated install, and the loop stops at a match or after as many
            // installs as there are flex probes, so a technique without a matching probe cannot
            // hang it.
            for (std::size_t tries = TarvoProbeInfo::FlexProbes().size();
                 bench.data.isArray() && tries > 0 && bench.probe.FlexFamily() != bench.technique.ArrayAssembly();
                 --tries)
                bench.controller.simulateOneWireInstall();
            acquire(bench, 160ms);
            taken << take(bench);
        }
    }
    return taken;
}

/// Asks of a data set what the displays and the readouts do.
void show(ECData& data)
{
    data.prepareData();
    for (int chan = 0; chan < data.NumChans(); ++chan) {
        for (const PreparedWindow& window : {data.prepared(chan), data.prepared2d(chan)}) {
            // The last entry is the first that a wrong length or width would push out of the
            // buffer: for 10 by 4 it is at(9, 3). An empty window has no last entry and is passed
            // over.
            if (window.length > 0 && window.width > 0)
                std::ignore = window.at(window.length - 1, window.width - 1);
        }
        data.measurer().measure(chan);
    }
}

QByteArray dataFileOf(Bench& bench)
{
    QByteArray file;
    const auto append = [&](Base::ByteView piece) { return !file.append(QByteArrayView(piece)).isEmpty(); };
    EXPECT_TRUE(DataFile::saveTo(bench.data, append, DataFile::Content::Recording, bench.unit.calendar().localTime()));
    return file;
}

bool readDataFile(Bench& bench, const QByteArray& bytes)
{
    // The answer is read from ReviewMode() at the end, so review mode left by an earlier input has
    // to go first, or refused bytes would count as accepted.
    bench.controller.exitReviewMode();
    writeFile(bench.root / "hostile.tvk", bytes);
    bench.controller.SelectStoredDataFile(bench.root / "hostile.tvk");
    bench.runFrame();
    show(bench.data);
    std::ignore = DataFile::readFrom(bench.data, Base::bytesOf(bytes), DataFile::Content::ReviewSetup);
    show(bench.data);
    return bench.state.ReviewMode();
}

void acquireBriefly(Bench& bench)
{
    acquire(bench, 40ms);
    show(bench.data);
}

bool readTechnique(Bench& bench, const QByteArray& bytes)
{
    TarvoTechnique technique;
    if (!technique.loadTechnique(bytes))
        return false;
    bench.controller.SelectTechnique(technique);
    acquireBriefly(bench);
    return true;
}

bool readDisplayOptions(Bench& bench, const QByteArray& bytes)
{
    const bool loaded = bench.options.loadOptions(bytes);
    bench.state.updateAppState();
    bench.controller.InitColorMaps();
    acquireBriefly(bench);
    return loaded;
}

/// The set-up meets a recording of each kind, whichever it was made for.
bool readSetup(Bench& bench, const QByteArray& bytes)
{
    const char* const applications[] = {"Surface Cracks", "Sub-Surface", "Bolt Holes", "Surface Array",
                                        "Conductivity and Coating Thickness"};
    // The checksum makes the choice depend on the bytes alone, so an input that fails can be tried
    // again under the same application. A checksum of 12 leaves 2 when divided by the 5 names and
    // picks "Bolt Holes".
    bench.controller.SelectApplication(applications[qChecksum(bytes) % std::size(applications)]);
    acquireBriefly(bench);
    const bool loaded = DataSetup::loadSetup(bench.data, bytes);
    show(bench.data);
    std::ignore = DataSetup::saveSetup(bench.data);
    return loaded;
}

bool readConductivity(Bench& bench, const QByteArray& bytes)
{
    const std::optional<ConductivityCurves> curves = ConductivityFile::read(bytes);
    // The lambda keeps its own copy of the curves because it can be called after this function has
    // returned. It gives the same answer for any argument, and after a refusal that answer is an
    // empty optional.
    bench.data.conductivity().setGoldenSource([curves](int) { return curves; });
    bench.controller.SelectApplication("Conductivity and Coating Thickness");
    bench.data.calibrateCurves();
    std::ignore = bench.data.conductivity().read(0.1f, 0.2f);
    return curves.has_value();
}

QByteArrayList underlays(Bench& bench)
{
    bench.record(200ms);
    return {arrayOf(UnderlayFile::saveForUnderlay(bench.data, false).value())};
}

bool readUnderlay(Bench& bench, const QByteArray& bytes)
{
    const bool loaded = UnderlayFile::readUnderlayData(bench.data, Base::bytesOf(bytes));
    std::ignore = UnderlayFile::saveForUnderlay(bench.data, true);
    return loaded;
}

QByteArrayList balances(Bench& bench)
{
    bench.record(40ms);
    EXPECT_TRUE(bench.instrument.performBalance());
    return {arrayOf(BalanceInfo(bench.instrument).writeTo())};
}

bool readBalance(Bench& bench, const QByteArray& bytes)
{
    BalanceInfo info;
    const bool loaded = info.readFrom(Base::bytesOf(bytes));
    bench.controller.StartAcquisition();
    info.assignToInstrument(bench.instrument);
    acquireBriefly(bench);
    return loaded;
}

QByteArrayList translations(Bench& bench)
{
    const QByteArray packaged = contentOf(bench.places().package / "Assets/langstrings.txt");
    // The handwritten lines cover widths, number formats, escaped braces and line breaks. From the
    // packaged table comes a head of whole lines: the search goes back from position 2000, so a
    // line break at 1950 keeps 1951 bytes, and none at all gives -1 + 1 = 0 bytes.
    return {"Saved {0}|{0} enregistré|{0,8:0.##} gespeichert\n{0:N2}\\n{1}|{1}\\n{0:X4}|{{{0:E3}}} {1,-4}\n" +
            packaged.left(packaged.lastIndexOf('\n', 2000) + 1)};
}

bool readTranslations(Bench& bench, const QByteArray& bytes)
{
    writeFile(bench.root / "table.txt", bytes);
    const Aapp::Table table = Aapp::LoadLangStrings(bench.root / "table.txt", Aapp::Language::GERMAN);
    // Loading does not show whether the placeholders in a text can be filled, so the texts are
    // formatted with a real number, a string and an integer as {0}, {1} and {2}.
    for (const QString& text : table)
        std::ignore = Utilities::format(Aapp::Culture(), text, 1.5, "name", 7);
    return !table.isEmpty();
}

bool readArchive(Bench&, const QByteArray& bytes)
{
    const TemporaryFolder folder;
    writeFile(folder / "update.install", bytes);
    std::filesystem::create_directory(folder / "into");
    const bool extracted = !Utilities::extractArchive(folder / "update.install", folder / "into");
    // Accepted or not, the archive may add nothing beside its own folder. An entry called "../x"
    // that was written out as named would show up here as a third name.
    EXPECT_THAT(namesIn(folder.path()), testing::ElementsAre("into", "update.install"));
    return extracted;
}

QByteArrayList frames(Bench&)
{
    const auto hub = LinkHub::Create(std::make_shared<TestHost>());
    const auto frame = [&](const char* type, const Payload& payload, const SendReceiveOptions& options) {
        const Packet packet(*hub, type, payload, options);
        return arrayOf(packet.SerialiseHeader()) + arrayOf(packet.PacketData.ToArray());
    };
    const ConnectionInfo caller(ConnectionType::TCP, ShortGuid::Empty, {IPAddress::Parse("127.0.0.1"), 7734}, true);
    const FileTransfer::SendInfo block = FileTransfer::describeBlock(FileTransfer::fileIn({}, "run.tvk"), 100, 0, 1);
    const ReceivedPacket inner(PacketHeader("PartialFileData", 8), Bytes(8));
    DPSManager& known = hub->Serializers;
    const QByteArrayList each{frame("ConnectionSetup", caller, known.Options<ExplicitSerializer>()),
                              frame("NestedPacket", inner, known.Options<ExplicitSerializer>()),
                              frame("PartialFileDataInfo", block, known.Options<ProtobufSerializer>()),
                              frame("PartialFileData", Bytes(100), known.Options<NullSerializer, LZMACompressor>())};
    // Four single packets, and a fifth seed with the four in a row and a zero byte between
    // neighbours, so that one input holds several packets.
    return each + QByteArrayList{each.join('\0')};
}

void decode(const LinkHub& hub, ReceivedPacket packet)
{
    constexpr auto named = PacketHeaderLongItems::SerializerProcessors;
    // A header may name the serializer and processors of its payload; without that option the
    // hub's defaults apply. The inner packet of a NestedPacket comes back here with a header of
    // its own, so it makes this choice anew.
    const SendReceiveOptions options =
        packet.header.ContainsOption(named)
            ? hub.Serializers.GetSerializerDataProcessorsFromIdentifier(packet.header.GetOption(named))
            : hub.DefaultSendReceiveOptions;
    const std::string& type = packet.header.PacketType();
    if (type == "ConnectionSetup")
        std::ignore = options.Deserialise<ConnectionInfo>(packet.payload);
    else if (type == "NestedPacket")
        decode(hub, options.Deserialise<ReceivedPacket>(packet.payload));
    else if (type == "PartialFileDataInfo")
        std::ignore = options.Deserialise<FileTransfer::SendInfo>(packet.payload);
    else
        std::ignore = options.Deserialise<Bytes>(packet.payload);
}

/// The bytes arrive `pieceSize` at a time. As on a connection, any exception is a refusal.
template <int pieceSize>
bool readFrames(Bench&, const QByteArray& bytes)
{
    const auto hub = LinkHub::Create(std::make_shared<TestHost>());
    std::ignore = hub->Serializers.GetDataProcessor<LZMACompressor>();
    PacketBuilder builder(hub->Log, hub->Settings.ReceiveLimitBytes);
    try {
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
            builder.AddPartialPacket(Base::bytesOf(bytes.mid(at, pieceSize)));
            // One piece may complete several packets, or none, so packets are taken out for as
            // long as the cache covers what is expected. In pieces of 7, an input of 100 bytes
            // arrives in 15, the last of 2 bytes.
            while (builder.TotalBytesCached() >= builder.TotalBytesExpected()) {
                if (builder.TakeNullPacket())
                    continue;
                std::optional<PacketBuilder::Frame> frame = builder.TakeFrame();
                if (!frame)
                    break;
                decode(*hub, std::move(frame->packet));
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    // Bytes left in the cache belong to a packet that was not completed, which counts as a
    // refusal.
    return builder.TotalBytesCached() == 0;
}

// The fuzz target matches TARVIK_READER against these names and aborts when none fits. The lambdas
// must capture nothing, as Reader stores plain function pointers. The two link entries share their
// seeds and differ in the size of the pieces.
const Reader readers[] = {
    {"DataFile", 60, [](Bench& b) { return fromEveryTechnique(b, dataFileOf); }, readDataFile},
    {"Technique", 60, [](Bench& b) { return filesStarting(b.places().package / "Assets/Templates", ""); },
     readTechnique},
    {"DisplayOptions", 100, [](Bench& b) { return QByteArrayList{b.options.saveOptions()}; }, readDisplayOptions},
    {"SystemOptions", 100, [](Bench& b) { return QByteArrayList{b.controller.System().SaveOptions()}; },
     [](Bench& b, const QByteArray& bytes) { return b.await(b.controller.System().LoadOptions(bytes), 60s); }},
    {"Setup", 60, [](Bench& b) { return fromEveryTechnique(b, [](Bench& b) { return DataSetup::saveSetup(b.data); }); },
     readSetup},
    {"Conductivity", 40, [](Bench& b) { return filesStarting(b.places().package / "Assets", "calpts"); },
     readConductivity},
    {"Underlay", 500, underlays, readUnderlay},
    {"Balance", 100, balances, readBalance},
    {"Translations", 300, translations, readTranslations},
    {"UpdateArchive", 200,
     [](Bench&) { return QByteArrayList{contentOf(testSource("CoreTarvik/Store/sample.install"))}; }, readArchive},
    {"LinkFrames", 500, frames, readFrames<7>},
    {"LinkDatagrams", 500, frames, readFrames<65'507>},
};

} // namespace

std::span<const Reader> allReaders()
{
    return readers;
}
