/*
 * Checks that recordings survive the way into the binary file format and back, and that the CSV
 * export has the right columns and values. A Recorder makes the live data; fileOf saves it into a
 * byte array, and load reads that into a separate ECData, whose samples, display values or
 * re-saved bytes are compared with the live ones. Files of older versions are put together by
 * hand, which tests the reader apart from the writer. Technique and probe settings go in before
 * start(), while cursor and zoom are set on the running data.
 */
#include "../Recorder.h"
#include "CoreTarvik/Data/Files/CsvExport.h"
#include "CoreTarvik/Data/Files/DataFile.h"
#include "CoreTarvik/Data/Files/DataSetup.h"

#include <QtEndian>

namespace {

using DataFile::Content;

// The sink keeps a reference to the array, so the array has to outlive it. It accepts every write,
// which leaves the tests of failing writes to sinks of their own.
ByteSink into(QByteArray& file)
{
    return [&file](Base::ByteView bytes) {
        file.append(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
        return true;
    };
}

// The time stamp is fixed, so two saves of equal data are equal byte for byte and can be compared
// as whole files.
QByteArray fileOf(const ECData& data, Content content = Content::Recording)
{
    QByteArray file;
    EXPECT_TRUE(DataFile::saveTo(data, into(file), content, QDateTime({2026, 1, 1}, {0, 0}, Qt::UTC)));
    return file;
}

// The content says what the caller wants to read, which need not be what the file was saved as: a
// full recording can also be loaded as a review setup.
DataFile::Outcome load(ECData& data, const QByteArray& file, Content content = Content::Recording)
{
    return DataFile::readFrom(data, Base::bytesOf(file), content);
}

// Splitting leaves one more item than there are line breaks, so whatever follows the last break
// counts as a line too.
QStringList csvOf(ECData& data)
{
    QByteArray text;
    EXPECT_TRUE(CsvExport::saveToCsv(data, into(text)));
    return QString::fromUtf8(text).split("\r\n");
}

// Shifting the bytes out lowest first gives the same file on any host. Only the low bytes that fit
// Int are kept: 1000 as 16 bits becomes e8 03, and -1 becomes ff ff.
template <class Int>
QByteArray littleEndian(const std::vector<long long>& values)
{
    QByteArray bytes;
    for (const long long value : values)
        for (std::size_t byte = 0; byte < sizeof(Int); ++byte)
            bytes += static_cast<char>(value >> 8 * byte);
    return bytes;
}

// The length in front counts the document alone, not its own four bytes. To get from one block to
// the next, a reader therefore adds 4 plus the length.
QByteArray block(const QByteArray& document)
{
    return littleEndian<std::int32_t>({document.size()}) + document;
}

struct DataFiles : testing::Test, Recorder {
    // The tests read into this one, apart from the Recorder's own data, so live and loaded values
    // can be held side by side. Several loads in a test replace one another here.
    ECData opened;

    /// A file up to its slice count, put together without the writer.
    QByteArray headByHand(int version, int slices, std::optional<QByteArray> probeDocument = {})
    {
        // No rotation, no nulls and scales of 0.001 make a processed value a thousandth of the raw
        // one, so the expected export can be worked out in the head.
        const QByteArray setup =
            R"(<DataSetup version="1.0" origin_x="0" origin_y="0"><ChannelSettings alarmx="2" )"
            R"(alarmy="2" alarmwid="1" alarmht="1" rot="0" vscale="0.001" hscale="0.001" vnull="0")"
            R"( hnull="0"/></DataSetup>)";
        const QByteArray versions = R"(<VersionInfo current_sw_version="3" sw_version_when_acquired="2")"
                                    R"( fpga_version_when_acquired="1"/>)";
        // Comes before the probe is saved below, so that the stored probe has the encoder assembly
        // as this call leaves it.
        probe.ValidateEncoderAssembly(technique);
        // Four signature bytes, two of version and eight of time put the first block at offset 14.
        // Files up to version 2 have no probe block, and only those from version 5 on have the
        // version information.
        return QByteArray::fromHex("52301200") + littleEndian<std::int16_t>({version}) + QByteArray(8, 0) +
               (version > 2 ? block(probeDocument.value_or(probe.save())) : "") + block(technique.saveTechnique()) +
               block(setup) + (version > 4 ? block(versions) : "") + littleEndian<std::int32_t>({slices});
    }

    // Twelve bytes for each slice, whatever the number of coils. They stand between the encoder or
    // trigger counts, if there are any, and the samples.
    static QByteArray noSaturation(int slices) { return QByteArray(12 * slices, 0); }
};

TEST_F(DataFiles, AFileAssembledByHandLoadsAndExports)
{
    // A pencil has no encoder counts, so the saturation bytes follow the slice count directly. The
    // last four bytes are one sample, low byte first: 03e8 is 1000 and fe0c is -500.
    ASSERT_TRUE(load(opened, headByHand(5, 1) + noSaturation(1) + QByteArray::fromHex("e8030cfe")).loaded);
    EXPECT_EQ(opened.VersionInfo.FpgaVersionWhenAcquired, "1");

    const QStringList lines = csvOf(opened);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_THAT(
        lines[0].toStdString(),
        testing::MatchesRegex("Technique: Default Pencil, Sample Rate: 200 per sec, Gain: 10 ?dB, C1 Frequency: "
                              "400kHz, C1 Drive: .*, C1 H-Scale: .*, C1 V-Scale: .*, C1 Rotation: .*, C1 Median: "
                              ".*, C1 SNR: .*, C1 Lowpass: .*, C1 Highpass-1: .*, C1 Highpass-2: .*"));
    EXPECT_EQ(lines[1], "CH1H Coil1 Raw, CH1V Coil1 Raw, CH1H Coil1 Processed, CH1V Coil1 Processed");
    EXPECT_EQ(lines[2], "1000,-500,1,-0.5,");
}

TEST_F(DataFiles, AScannersExportHasMixColumnsAndEndsInTheTrigger)
{
    useScanner(DriveMode::Reflection);
    technique.setNumFreqs(2);
    technique.setMixActive(true);
    start();
    record(std::vector<EcDataPoint>(9, {250, 0}));
    const QStringList lines = csvOf(data);
    ASSERT_FALSE(lines.isEmpty());
    for (const char* item : {", Motor Speed: 240 rpm, Hole Diameter: ", ", C3 Highpass: ", ", C3 Figure-6: "})
        EXPECT_TRUE(lines[0].contains(item)) << item;
    EXPECT_TRUE(lines[1].endsWith("CH2V Coil1 Processed, CH3H Coil1 Mix,CH3V Coil1 Mix, Trigger"));
    // Two raw channels give four columns each, raw pair then processed pair; the mix has no raw
    // samples and gives two, and the trigger makes eleven. Slice rows start at index 2, after the
    // settings and the column names.
    EXPECT_EQ(lines[2 + 6], "250,0,0.25,0,250,0,0.25,0,0.25,0,0");
    EXPECT_EQ(lines[2 + 7], "250,0,0.25,0,250,0,0.25,0,0.25,0,1");
}

TEST_F(DataFiles, AnExportNamesALowpassThatGaveWayToTheHighpassAsOff)
{
    useScanner(DriveMode::Reflection);
    FilterSettings filters = technique.GetChan(0)->Filters();
    filters.lp_active = filters.hp_active = true;
    filters.high_cut = FilterParams::Auto; // which this scanner puts under the highpass
    filters.low_cut = 400;
    technique.GetChan(0)->assignFilterParams(filters);
    start();
    // Makes sure that the two filters really clash here. The lowpass is still switched on in the
    // technique, so an export that read the setting instead of the band in use would fail below.
    ASSERT_FALSE(data.channel(0).BandInUse().lowPass);
    record(std::vector<EcDataPoint>(9, {250, 0}));
    const QString summary = csvOf(data).value(0);
    EXPECT_TRUE(summary.contains("C1 Lowpass: Off, C1 Highpass: 400 Hz,")) << summary.toStdString();
}

TEST_F(DataFiles, SavingLoadingAndSavingAgainGivesTheSameFile)
{
    // Each entry turns a fresh Recorder into another kind of instrument, so that the round trip
    // meets different numbers of channels and coils, mixes, encoders and both file versions that
    // the writer produces.
    const std::function<void(Recorder&)> kinds[] = {
        [](Recorder&) {},
        [](Recorder& r) { r.technique.setProbe(ProbeType::Conductivity); },
        [](Recorder& r) { r.technique.setProbe(ProbeType::Bobbin), r.technique.setMode(DriveMode::Differential); },
        [](Recorder& r) {
            r.useArray(DriveMode::Reflection), r.technique.setNumFreqs(2), r.technique.setMixActive(true);
        },
        [](Recorder& r) { r.useArray(DriveMode::ReflectionPlus, ArrayAssembly::OrvilWeld); },
        [](Recorder& r) {
            r.useScanner(DriveMode::ReflectionPlusAbsolute);
            r.technique.setDepthEncoder(DepthEncoderType::DruvaDepthEncoder);
        },
        [](Recorder& r) { r.useScanner(DriveMode::Absolute), r.technique.setLayerChannelSource(0); },
    };
    for (const auto& kind : kinds) {
        Recorder live;
        kind(live);
        live.start();
        // Uneven values, different in each place, so that a setting lost, swapped or stored with
        // the wrong sign on the way shows up in the loaded data.
        for (const auto& channel : live.data.channels()) {
            channel->coils().setRotation(33);
            channel->coils().setNulls({5, -6});
            channel->setMix({1.5, -2, {0.5, 0, 0.25, -1}});
        }
        live.record(live.data.BufferSlices() + 7, pattern); // The rings wrap, and a trigger is the oldest slice.

        const QByteArray file = fileOf(live.data);
        SCOPED_TRACE(live.technique.saveTechnique().left(400).toStdString());
        ASSERT_TRUE(load(opened, file).loaded);
        EXPECT_TRUE(fileOf(opened) == file);
        // The version follows the four signature bytes, low byte first. Only the mode with both
        // reflection and absolute signals needs version 6; the other kinds are still written as 5.
        EXPECT_EQ(file[4], live.technique.Mode() == DriveMode::ReflectionPlusAbsolute ? 6 : 5);
        EXPECT_EQ(opened.AvailableScans(), live.data.AvailableScans());
        // Equal files show only that reader and writer agree with each other. Comparing samples
        // and display values with the live data also catches a mistake that both of them make.
        for (int chan = 0; chan < live.data.NumRawAndMixChans(); ++chan) {
            EXPECT_EQ(samplesOf(opened, chan), samplesOf(live.data, chan));
            EXPECT_EQ(opened.prepared(chan).at(20), live.data.prepared(chan).at(20));
        }
    }
    // The time lies at offset 6, after signature and version, as eight little-endian bytes whose
    // top bit is set on top of the tick count.
    EXPECT_EQ(qFromLittleEndian<quint64>(fileOf(opened).data() + 6), 639'028'224'000'000'000ull | 1ull << 63);
}

TEST_F(DataFiles, OldVersionsHaveOtherCoilCountsCountDirectionsAndTriggers)
{
    // One slice of a channel, in which each coil holds its own number, counted from 1, as
    // horizontal value. A sample that lands on the wrong coil can then be told by its value.
    const auto slice = [](int coils) {
        std::vector<long long> words;
        for (int coil = 0; coil < coils; ++coil)
            words.insert(words.end(), {coil + 1, 0});
        return littleEndian<std::int16_t>(words);
    };
    const QByteArray information = littleEndian<std::int32_t>({100, 125}) + noSaturation(2);

    useArray(DriveMode::Reflection);
    ASSERT_TRUE(load(opened, headByHand(3, 2) + information + slice(31).repeated(2) + slice(14).repeated(2)).loaded);
    ASSERT_GT(samplesOf(opened, 0).size(), 30u);
    ASSERT_FALSE(samplesOf(opened, 1).empty());
    // The file has 31 coils in the first channel, but the loaded channel keeps 30: index 30 is
    // already coil 1 of the second slice, and the stored 31 is dropped.
    EXPECT_EQ(samplesOf(opened, 0)[30], (EcDataPoint{1, 0}));
    EXPECT_EQ(samplesOf(opened, 1).back(), (EcDataPoint{14, 0}));
    // Offset 0 is the newest slice, whose stored count is 125. Version 3 counted the other way, so
    // it is read back negated.
    EXPECT_EQ(opened.InfoChan().encoderCountValue(0), -125);
    EXPECT_EQ(opened.VersionInfo.SwVersionWhenAcquired, "");

    useArray(DriveMode::Reflection, ArrayAssembly::OrvilWeld);
    ASSERT_TRUE(load(opened, headByHand(2, 2) + information + slice(29).repeated(2) + slice(13).repeated(2)).loaded);
    // Here the file has one coil too few. Thirteen are stored, and the fourteenth is filled with
    // an empty sample; without the filling, index 13 would hold coil 1 of the next slice.
    EXPECT_EQ(samplesOf(opened, 1)[12], (EcDataPoint{13, 0}));
    EXPECT_EQ(samplesOf(opened, 1)[13], EcDataPoint{});

    useScanner(DriveMode::Reflection);
    const QByteArray samples = noSaturation(7) + slice(7);
    // Version 1 stores the trigger counts in 16 bits without sign. They fall back to 0 twice, at
    // slice 2 after 65535 and at slice 5 after 9, and the revolution between is the three slices
    // expected below. Version 5 has 32-bit counts, and a file with -1 among them is refused.
    ASSERT_TRUE(
        load(opened, headByHand(1, 7) + littleEndian<std::uint16_t>({0, 65535, 0, 9, 9, 0, 1}) + samples).loaded);
    EXPECT_EQ(opened.InfoChan().getEnclosedTrigSlices(0)->length, 3);
    EXPECT_FALSE(load(opened, headByHand(5, 7) + littleEndian<std::int32_t>({0, -1, 0, 1, 2, 0, 1}) + samples).loaded);
}

TEST_F(DataFiles, ADamagedFileLeavesTheOpenRecordingUntouched)
{
    useScanner(DriveMode::Reflection);
    start();
    record(60, pattern);
    // Serves as a fingerprint of the open recording, compared again after all the failed loads.
    // Whatever a load changed among the things a save stores would show.
    const QByteArray open = fileOf(data);

    Recorder other;
    other.start();
    other.record(3, pattern);
    const QByteArray sound = fileOf(other.data);
    std::vector<QByteArray> damaged;
    // Cuts the file off at each length up to 30, then in steps of 37, and one by one again once
    // within 70 bytes of the end. The tail of three slices is short: 4 bytes of slice count, 36 of
    // saturation and 12 of samples. The full length is never reached, so the sound file is not
    // among the damaged ones.
    for (int length = 0; length < sound.size(); length += length < 30 || length > sound.size() - 70 ? 1 : 37)
        damaged.push_back(sound.left(length));
    // Walks from block to block by the stored lengths, starting at offset 14. Fields 0 to 3 are
    // the probe, technique, setup and version blocks; field 4 is the slice count, which is a
    // number of the same size and so is spoilt the same way, with a negative and a huge value.
    for (int field = 0, at = 14; field < 5; ++field, at += 4 + qFromLittleEndian<qint32>(sound.data() + at)) {
        for (const long long length : {-1, 2'000'000'000})
            damaged.push_back(QByteArray(sound).replace(at, 4, littleEndian<std::int32_t>({length})));
        if (field > 0 && field < 4) // A probe block that does not load has a test of its own.
            damaged.push_back(QByteArray(sound).replace(at + 60, 1, "<"));
    }
    // The replacement is as long as the original, so the block length still fits and only the
    // number itself cannot be read.
    damaged.push_back(QByteArray(sound).replace("vscale=\"0.001", "vscale=\"0.0x1"));
    // At 0.01 samples per cm, 10 cm of buffer come to 0.1 of a slice. The file is well formed, yet
    // describes a recording that cannot hold anything, and has to be refused too.
    other.technique.setEncoderSampling(true);
    other.technique.setSamplesPerCm(0.01f);
    other.technique.setBufferCm(10);
    other.start();
    damaged.push_back(fileOf(other.data));

    for (const QByteArray& file : damaged) {
        const DataFile::Outcome outcome = load(data, file);
        ASSERT_FALSE(outcome.loaded) << file.size();
        ASSERT_EQ(outcome.error, "");
    }
    // Byte 4 is the low byte of the version. Unlike the damaged files, which fail with an empty
    // error text, a version that is too new and a file of another kind are explained to the user.
    EXPECT_EQ(load(data, QByteArray(sound).replace(4, 1, "\7")).error,
              "Unable to load file with version 7.\nNewest file version this software supports is 6");
    EXPECT_TRUE(
        load(data, fileOf(data, Content::ReviewSetup)).error.contains("does not appear to be a Tarvik data file"));
    EXPECT_TRUE(fileOf(data) == open);
}

TEST_F(DataFiles, AProbeThatDoesNotLoadLeavesTheSamplesWithinReach)
{
    useArray(DriveMode::Absolute);
    probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Traverin);
    const QByteArray stored = probe.save();
    // One slice with two counts, 8 bytes, then 12 of saturation and 128 for 32 coils, which makes
    // 148. Read with a single encoder the slice would take only 144, so the number of encoders
    // decides whether the file fits.
    const QByteArray samples = littleEndian<std::int32_t>({100, 125}) + noSaturation(1) +
                               littleEndian<std::int16_t>(std::vector<long long>(64, 7));

    // Without its second wheel the probe keeps both encoders, and the samples fit.
    const QByteArray wheel = R"( enc2_wheel_circumference="8.155575")";
    // Without this check a change in how the probe writes the number would make the replacement
    // find nothing, and the test would pass with an undamaged probe.
    ASSERT_TRUE(stored.contains(wheel));
    ASSERT_TRUE(load(opened, headByHand(5, 1, QByteArray(stored).replace(wheel, "")) + samples).loaded);
    EXPECT_EQ(opened.ProbeInfo().EncoderAssembly().AssemblyType(), EncoderAssemblyType::Traverin);
    EXPECT_EQ(opened.InfoChan().sliceAt(0).axial, 100);
    EXPECT_EQ(opened.InfoChan().sliceAt(0).transverse, 125);
    EXPECT_EQ(samplesOf(opened, 0), std::vector<EcDataPoint>(32, {7, 7}));

    // A probe that is no XML at all has the encoders of its technique: one here, so these samples are not its.
    const DataFile::Outcome unreadable = load(opened, headByHand(5, 1, "<TarvoProbeInfo") + samples);
    EXPECT_FALSE(unreadable.loaded);
    EXPECT_EQ(unreadable.error, "");

    // A pencil has no encoders to lose.
    technique.setProbe(ProbeType::Pencil);
    ASSERT_TRUE(load(opened, headByHand(5, 1, "<TarvoProbeInfo") + noSaturation(1) + littleEndian<std::int16_t>({3, 4}))
                    .loaded);
    EXPECT_THAT(samplesOf(opened, 0), testing::ElementsAre(EcDataPoint{3, 4}));
    EXPECT_EQ(opened.ProbeInfo().FlexId(), "QMBT-620");
}

TEST_F(DataFiles, AZoomedSaveHoldsOnlyTheStretchOnShow)
{
    start();
    record(500, pattern);
    data.cursor().SetAxialCursorEndOffset(200);
    context.zoomed = true;
    ASSERT_TRUE(load(opened, fileOf(data)).loaded);
    EXPECT_EQ(opened.NumSlices(), 121);
    ASSERT_FALSE(samplesOf(opened, 0).empty());
    // Samples come oldest first. The cursor is on slice 299, and a stretch of 121 centred there
    // starts 60 earlier, at 239.
    EXPECT_EQ(samplesOf(opened, 0).front(), pattern(239, 0, 0));

    useScanner(DriveMode::Reflection);
    start();
    record(1000, pattern);
    context.reviewDisplay2d = true;
    data.cursor().setReviewLissBufferSlices(4);
    data.cursor().set2dCursor(8, 0.5);
    ASSERT_TRUE(load(opened, fileOf(data)).loaded);
    EXPECT_EQ(opened.AvailableScans(), 4);
}

/// The raw samples of `slices` slices of a channel, the newest of them `newest` slices before the newest held.
std::vector<EcDataPoint> samplesOf(const ECData& data, int chan, int newest, int slices)
{
    // Samples lie slice after slice, oldest first, so both ends are counted back from the end in
    // whole slices. With 30 coils, a newest of 2 and 5 slices, the last 60 samples are skipped and
    // the 150 before them returned. The two counts together must not exceed the slices held, or
    // the range would start before the vector.
    const std::vector<EcDataPoint> all = samplesOf(data, chan);
    const int width = data.channel(chan).NumCoils();
    const auto end = all.end() - std::ptrdiff_t{newest} * width;
    return {end - std::ptrdiff_t{slices} * width, end};
}

/// The end offsets of the newest and the oldest slice of a revolution of a rotating scanner, 0 being the newest whole
/// one; none when it is not held whole.
std::optional<std::pair<int, int>> revolutionAt(const ECData& data, int scan)
{
    const std::optional<RingLayout> slices = data.InfoChan().getEnclosedTrigSlices(scan);
    if (!slices)
        return {};
    const RingLayout raw = data.channel(0).ReadOnlyRawData();
    // Both starts are places in a ring, and the revolution may lie at a lower place than the
    // oldest slice; wrapping turns the difference into a distance from the oldest. With 1000
    // slices, a revolution of 50 that starts 900 after the oldest has end offsets 50 to 99.
    const int first = slices->wrapped(slices->start_loc - raw.start_loc) / raw.width;
    return std::pair{raw.length - first - slices->length, raw.length - 1 - first};
}

std::vector<EcDataPoint> revolutionOf(const ECData& data, int scan)
{
    const auto ends = revolutionAt(data, scan);
    return ends ? samplesOf(data, 0, ends->first, ends->second - ends->first + 1) : std::vector<EcDataPoint>{};
}

TEST_F(DataFiles, AZoomedSaveReadsBackAsExactlyTheSlicesOnShow)
{
    struct Case {
        const char* kind;
        std::function<void(Recorder&)> use;
        bool wrapped;
    };
    const Case cases[] = {
        {"pencil", [](Recorder&) {}, false},
        {"pencil, wrapped", [](Recorder&) {}, true},
        {"array", [](Recorder& r) { r.useArray(DriveMode::Absolute); }, false},
        {"array, wrapped", [](Recorder& r) { r.useArray(DriveMode::Absolute); }, true},
        {"array with a mix",
         [](Recorder& r) {
             r.useArray(DriveMode::Reflection), r.technique.setNumFreqs(2), r.technique.setMixActive(true);
         },
         true},
        {"weld array", [](Recorder& r) { r.useArray(DriveMode::ReflectionPlus, ArrayAssembly::OrvilWeld); }, false},
        {"scanner on a strip", [](Recorder& r) { r.useScanner(DriveMode::Reflection); }, true},
    };
    for (const Case& each : cases) {
        Recorder live;
        each.use(live);
        live.start();
        live.record(each.wrapped ? live.data.BufferSlices() + 300 : 900, pattern);
        live.context.zoomed = true;
        // Slices at the newest end that cannot be shown yet are counted in NumSlices but not in
        // AvailableSlices. The array kinds must have some, or the extra rows checked below would
        // go untested.
        const int held = live.data.AvailableSlices(), lag = live.data.slew_cant_process();
        ASSERT_EQ(live.data.NumSlices(), held + lag);
        if (std::string_view(each.kind).find("array") != std::string_view::npos) {
            ASSERT_GT(lag, 0) << each.kind;
        }

        // The plane's stretch, centred on the cursor but for where that would pass an end of what is shown.
        for (const int cursor : {0, 1, held / 2, held - 2, held - 1}) {
            SCOPED_TRACE(std::string(each.kind) + ", cursor " + std::to_string(cursor));
            live.data.cursor().SetAxialCursorEndOffset(cursor);
            const int shown = std::min(held, live.data.cursor().review_liss_slices);
            // With 900 slices held and 121 shown, a cursor at 450 gives 390 as the newest offset.
            // At cursor 0 the result of -60 is raised to 0, and at 899 the 839 is lowered to 779,
            // so the stretch keeps its full length at both ends.
            const int newest = std::clamp(cursor - shown / 2, 0, held - shown);

            ECData opened;
            ASSERT_TRUE(load(opened, fileOf(live.data)).loaded);
            EXPECT_EQ(opened.AvailableSlices(), shown);
            // Behind each slice shown lie the rows of as many slices ahead as the array's rows lag.
            for (int chan = 0; chan < live.technique.NumRawChans(); ++chan)
                EXPECT_EQ(samplesOf(opened, chan), samplesOf(live.data, chan, newest, shown + lag)) << chan;
        }
    }
}

TEST_F(DataFiles, AZoomedSaveOfAScannersRevolutionsKeepsTheRevolutionsOnShowWithAMarginEachSide)
{
    useScanner(DriveMode::Reflection);
    for (const bool wrapped : {false, true}) {
        start();
        record(wrapped ? data.BufferSlices() + 7 : 1000, pattern);
        context.zoomed = context.reviewDisplay2d = true;
        const int held = data.AvailableScans();
        for (const int windowScans : {4, 5, held + 10}) {
            data.cursor().setReviewLissBufferSlices(windowScans);
            for (const int cursor : {0, 9, held - 1}) {
                SCOPED_TRACE("window " + std::to_string(windowScans) + ", cursor " + std::to_string(cursor) +
                             (wrapped ? ", wrapped" : ""));
                data.cursor().set2dCursor(cursor, 0.5);
                // The map has a row for each trigger, and its oldest row is only a margin.
                const int rows = held + 1;
                // With 19 revolutions held there are 20 rows. A window of 4 and a cursor offset of
                // 18 give 16 as the newest row, and only the three revolutions 16 to 18 can be
                // whole, because the fourth row is the margin.
                const int shown = std::min(rows, windowScans);
                const int newest = std::clamp(data.cursor().AxialCursorEndScanOffset() - shown / 2, 0, rows - shown);
                const int revolutions = std::min(shown, held - newest);

                ASSERT_TRUE(load(opened, fileOf(data)).loaded);
                EXPECT_EQ(opened.AvailableScans(), revolutions);
                for (int scan = 0; scan < revolutions; ++scan)
                    EXPECT_EQ(revolutionOf(opened, scan), revolutionOf(data, newest + scan)) << scan;
                // Kept too: five slices either side, and the revolution before the oldest shown, whose trigger
                // starts it.
                const int newestKept = std::max(0, revolutionAt(data, newest)->first - 5);
                const auto before = revolutionAt(data, newest + revolutions);
                // When no whole revolution lies before the oldest one shown, there is no trigger
                // to stop at, and the file goes back to the oldest slice held.
                const int oldestKept = before ? before->second + 5 : data.AvailableSlices() - 1;
                EXPECT_EQ(samplesOf(opened, 0), samplesOf(data, 0, newestKept, oldestKept - newestKept + 1));
            }
        }
    }
}

/// Where `read` shows otherwise than `live` from its slice `first` on: the display values of every channel and the
/// too-fast marks, slice by slice.
std::string differences(ECData& live, ECData& read, int first)
{
    std::string found;
    for (int chan = 0; chan < live.NumChans(); ++chan) {
        const PreparedWindow shown = live.prepared(chan);
        const PreparedWindow readBack = read.prepared(chan);
        // An empty window, or one that reaches past the live one, counts as a difference in
        // itself. The loop below compares only slices that both have and would otherwise find
        // nothing wrong.
        if (readBack.length == 0 || first + readBack.length > shown.length)
            found += "channel " + std::to_string(chan) + " shows " + std::to_string(readBack.length) + " slices; ";
        for (int slice = 0; slice < readBack.length && first + slice < shown.length; ++slice) {
            for (int coil = 0; coil < shown.width; ++coil) {
                if (readBack.at(slice, coil) != shown.at(first + slice, coil)) {
                    found += "channel " + std::to_string(chan) + " slice " + std::to_string(slice) + " coil " +
                             std::to_string(coil) + "; ";
                    break;
                }
            }
        }
    }
    const RingView<std::uint8_t> marks = live.encoder().tooFasts();
    const RingView<std::uint8_t> readMarks = read.encoder().tooFasts();
    for (int slice = 0; slice < readMarks.length && first + slice < marks.length; ++slice) {
        if (readMarks.at(slice) != marks.at(first + slice))
            found += "too-fast mark of slice " + std::to_string(slice) + "; ";
    }
    return found;
}

TEST_F(DataFiles, AWrappedArrayRecordingReadsBackAsItWasReviewed)
{
    // Slice 30 is the oldest that the rings keep, and the file holds no count before it. The rows are lined up by the
    // probe's direction across a slice, and a mark of moving too fast follows from the steps into it.
    constexpr int oldest = 30;
    // In the last motion the clamp is 0 up to slice 28, then 1, 2 and 3 at slices 29, 30 and 31,
    // so each of these is reached by a step of 2025 instead of 25. The step into slice 30 starts
    // at slice 29, whose count is no longer in the rings.
    const std::pair<const char*, std::function<std::int32_t(int)>> motions[] = {
        {"forwards", [](int slice) { return 25 * slice; }},
        {"backwards", [](int slice) { return -25 * slice; }},
        {"turning back at the oldest", [](int slice) { return -25 * std::abs(slice - oldest); }},
        {"turning forwards at the oldest", [](int slice) { return 25 * std::abs(slice - oldest); }},
        {"too fast into the two oldest",
         [](int slice) { return 25 * slice + 2000 * std::clamp(slice - oldest + 2, 0, 3); }},
    };
    // The horizontal value tells the slice, which the zoomed check below relies on. The vertical
    // one is scattered between -200 and 200 by slice, channel and coil, so rows lined up wrongly
    // do not look alike by chance.
    const Signal signal = [](int slice, int chan, int coil) {
        const int noise = (slice * 7919 + chan * 104'729 + coil * 613) % 401 - 200;
        return EcDataPoint{pattern(slice, chan, coil).h, static_cast<std::int16_t>(noise)};
    };
    for (const auto& [motion, count] : motions) {
        SCOPED_TRACE(motion);
        Recorder live;
        live.useArray(DriveMode::Reflection);
        live.technique.setMergeActive(true);
        live.axialCount = count;
        live.start();
        while (live.recorded < oldest + live.data.BufferSlices())
            live.record(10, signal); // frame by frame, as the instrument sends them
        // Recording goes in tens, so the loop stops exactly at the wanted slice only if the ring's
        // size is a multiple of ten. This check fails if it overshoots, since the motions turn at
        // exactly this slice.
        ASSERT_EQ(samplesOf(live.data, 0).front(), signal(oldest, 0, 0));
        ASSERT_TRUE(load(opened, fileOf(live.data)).loaded);
        EXPECT_EQ(differences(live.data, opened, 0), "");

        // A zoomed save starts in the middle, where the probe runs on as it did into the stretch.
        live.data.cursor().SetAxialCursorEndOffset(100);
        live.context.zoomed = true;
        ASSERT_TRUE(load(opened, fileOf(live.data)).loaded);
        ASSERT_FALSE(samplesOf(opened, 0).empty());
        // In the first coil of channel 0 the horizontal value is the slice number plus 1. A front
        // value of 131 means slice 130, which is slice 100 of the live window, as that begins at
        // slice 30.
        EXPECT_EQ(differences(live.data, opened, samplesOf(opened, 0).front().h - 1 - oldest), "");
    }
}

TEST_F(DataFiles, MaskedCoilsAreStoredAsZerosAndStayMasked)
{
    useArray(DriveMode::Absolute);
    start();
    data.cursor().setVisibleCoils({0.25, 1});
    record(30, pattern);
    data.cursor().setVisibleCoils({0, 0.5});
    ASSERT_TRUE(load(opened, fileOf(data)).loaded);
    // Coils were hidden below 0.25 while recording and above 0.5 when saving. Of 32 coils, 8 to 16
    // are inside both limits, ends included. Index 32 is the start of the second slice, hence
    // slice 1 of the pattern.
    for (int coil = 0; coil < 32; ++coil)
        EXPECT_EQ(samplesOf(opened, 0)[32 + coil], coil >= 8 && coil <= 16 ? pattern(1, 0, coil) : EcDataPoint{})
            << coil;
    // The lower limit had been set back to 0 before the save, yet the file keeps 0.25, because the
    // samples below it were not recorded as visible.
    EXPECT_EQ(opened.cursor().PreTransArrayHideyPct(), 0.25);
    EXPECT_EQ(opened.cursor().PostTransArrayHideyPct(), 0.5);
}

TEST_F(DataFiles, AReviewSetupBringsSettingsAndLeavesTheSamples)
{
    useArray(DriveMode::Absolute);
    start();
    record(30, pattern);
    ASSERT_TRUE(load(opened, fileOf(data)).loaded);

    technique.setCalAngle(45);
    probe.ValidateEncoderAssembly(technique);
    probe.EncoderAssembly().SetCountDirection(CountDirection::Reverse);
    start();
    data.channel(0).coils().setRotation(120);
    // A full recording is accepted as a review setup as well: its settings are taken and its
    // samples passed over, so the 30 slices loaded before remain.
    for (const Content content : {Content::ReviewSetup, Content::Recording})
        ASSERT_TRUE(load(opened, fileOf(data, content), Content::ReviewSetup).loaded);
    EXPECT_EQ(opened.NumSlices(), 30);
    EXPECT_EQ(opened.Technique().CalAngle(), 45);
    EXPECT_EQ(opened.geometry().RotationSetting(0), 120);
    EXPECT_EQ(opened.ProbeInfo().EncoderAssembly().Encoder1()->CountDirection(), CountDirection::Reverse);
}

TEST_F(DataFiles, AReviewSetupIsAppliedWholeOrNotAtAll)
{
    start();
    record(30, pattern);
    ASSERT_TRUE(load(opened, fileOf(data)).loaded);
    const QByteArray sound = DataSetup::saveSetup(data);
    technique.setName("Reviewed");
    technique.setCalAngle(45);
    // A review setup has a signature of its own and ends after the setup block, with neither
    // version information nor slice count.
    const auto reviewSetup = [&](const QByteArray& setup) {
        return QByteArray::fromHex("c4e72100") + littleEndian<std::int16_t>({5}) + QByteArray(8, 0) +
               block(probe.save()) + block(technique.saveTechnique()) + block(setup);
    };

    // The added element describes a second channel that a pencil does not have. The probe and
    // technique blocks before it are sound, so a reader that applied each block as it came would
    // already have changed the name and angle checked below.
    EXPECT_FALSE(load(opened, reviewSetup(QByteArray(sound).replace("</DataSetup>", "<ChannelSettings/></DataSetup>")),
                      Content::ReviewSetup)
                     .loaded);
    EXPECT_NE(opened.Technique().Name(), "Reviewed");
    EXPECT_NE(opened.Technique().CalAngle(), 45);

    // The same file without the added element loads, which shows that the element alone caused the
    // refusal.
    EXPECT_TRUE(load(opened, reviewSetup(sound), Content::ReviewSetup).loaded);
    EXPECT_EQ(opened.Technique().Name(), "Reviewed");
    EXPECT_EQ(opened.Technique().CalAngle(), 45);
    EXPECT_EQ(opened.NumSlices(), 30);
}

TEST_F(DataFiles, AFullDiskFailsTheSave)
{
    start();
    record(30, pattern);
    // One coil with two 16-bit values over 30 slices makes 120 bytes, so the sink takes the
    // settings and refuses the samples. The save therefore fails midway, and not at its first
    // write as the export below does.
    const ByteSink full = [](Base::ByteView bytes) { return bytes.size() != 30 * 4; };
    EXPECT_FALSE(DataFile::saveTo(data, full, Content::Recording, {}));
    EXPECT_FALSE(CsvExport::saveToCsv(data, [](Base::ByteView) { return false; }));
}

} // namespace
