// Feeds libFuzzer's inputs to one reader of field/Readers.cpp, named by TARVIK_READER, on one instrument that lives for
// the whole run. A crash, a hang (-timeout) or a runaway allocation (-rss_limit_mb, -malloc_limit_mb) is a finding.

#include "../field/Readers.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace {

const Reader& fuzzedReader()
{
    for (const Reader& reader : allReaders()) {
        if (std::string_view(reader.name) == TARVIK_READER)
            return reader;
    }
    std::abort();
}

/// Each seed under the name of its hash, so that writing them again changes nothing.
void writeSeeds(const std::filesystem::path& folder, const QByteArrayList& seeds)
{
    std::filesystem::create_directories(folder);
    for (const QByteArray& seed : seeds) {
        std::ofstream out(folder / fmt::format("seed-{:08x}", qHash(seed)), std::ios::binary);
        out.write(seed.data(), seed.size());
    }
}

TestInstrument* bench = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // A failed expectation inside a reader's checks is a finding too.
    GTEST_FLAG_SET(break_on_failure, true);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_LOGGING_RULES", "qt.*=false");
    static const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toUtf8());
    static QApplication application(*argc, *argv);

    bench = new TestInstrument;
    if (qEnvironmentVariableIsSet("TARVIK_FUZZ_SEEDS"))
        writeSeeds(qEnvironmentVariable("TARVIK_FUZZ_SEEDS").toStdString(), fuzzedReader().seeds(*bench));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        std::ignore = fuzzedReader().read(*bench, bytes);
    } catch (const std::exception& escaped) {
        // The readers' own callers turn no exception into a refusal; one that gets out would end the program.
        fmt::print(stderr, "An exception escaped the reader: {}\n", escaped.what());
        std::abort();
    }
    return 0;
}
