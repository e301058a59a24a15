// Saving, loading and exporting the largest array recording: 184 coils for a minute at 2500 slices a second.

#include "Base/SafeFile.h"
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Data/Files/CsvExport.h"
#include "CoreTarvik/Data/Files/DataFile.h"
#include "Report.h"

#include <QTemporaryDir>

#include <malloc.h>

#include <random>

namespace {

constexpr int Runs = 5;
constexpr double Megabyte = 1 << 20;

void require(bool succeeded)
{
    if (!succeeded)
        throw std::runtime_error("a step of the benchmark failed");
}

void recordLargestArray(ECData& data)
{
    TarvoTechnique technique;
    technique.setProbe(ProbeType::SurfaceArray);
    technique.setArrayAssembly(ArrayAssembly::Orvil64);
    technique.setMode(DriveMode::Reflection);
    technique.setNumFreqs(2);
    technique.setSampleRate(TarvoTechnique::MAX_SAMPLERATE);
    technique.setBufferSeconds(TarvoTechnique::MAX_BUFFER_SECONDS);
    data.init(technique, TarvoProbeInfo());

    // One second of samples from -300 to 299. The default seed makes every run of the benchmark
    // record the same data.
    std::vector<std::int16_t> second(technique.SampleRate() * data.ShortsPerSlice());
    std::ranges::generate(second, [random = std::minstd_rand()]() mutable { return random() % 600 - 300; });
    // The loop runs `BufferSeconds() + 1` times, so a buffer of 60 s is given 61 s of data and is
    // full.
    for (int seconds = 0; seconds <= technique.BufferSeconds(); ++seconds)
        data.receiveData(second);
}

double heapMegabytes()
{
    // `hblkhd` counts blocks that malloc maps on their own, as it does for large ones; `uordblks`
    // alone would miss them.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / Megabyte;
}

} // namespace

int main()
{
    const QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("largest.tvk").toStdString();
    ECData data;
    recordLargestArray(data);

    const double save = Bench::fastestOf(Runs, [&] {
        Base::SafeFile out(file);
        const ByteSink sink = [&](Base::ByteView bytes) { return out.write(bytes); };
        require(DataFile::saveTo(data, sink, DataFile::Content::Recording, {}) && out.commit());
    });
    // Read back after the last save, so the plain write stores exactly the bytes that `saveTo`
    // produced.
    const Base::Bytes bytes = Base::readFile(file).value();
    const double plainWrite = Bench::fastestOf(Runs, [&] { require(!Base::writeFileSafely(file, bytes)); });
    Bench::report("Save the largest array recording", save, "plain write", plainWrite, 3);

    // Each run opens into a new `ECData`, whose construction and destruction count towards the
    // time, as does reading the file.
    const double load = Bench::fastestOf(Runs, [&] {
        ECData opened;
        require(DataFile::readFrom(opened, Base::readFile(file).value(), DataFile::Content::Recording).loaded);
    });
    const double plainRead = Bench::fastestOf(Runs, [&] { require(Base::readFile(file).has_value()); });
    Bench::report("Load the largest array recording", load, "plain read", plainRead, 3);

    // Done before the baseline is taken, so that memory for the prepared values counts as the data
    // set's and not the export's.
    data.prepareData();
    const double before = heapMegabytes();
    double most = before;
    // The sink drops the text and samples the heap at each piece, so `most` is the highest use
    // seen during those calls.
    require(CsvExport::saveToCsv(data, [&](Base::ByteView) {
        most = std::max(most, heapMegabytes());
        return true;
    }));
    Bench::report("Export it as CSV: memory beyond the data set", most - before, "limit", 2, 1, "MB");
}
