// Damaged files and frames must never crash or hang the instrument, nor make it ask for memory without bound.
// TARVIK_HOSTILE_INPUTS sets the number for each reader. Run it under the asan preset.
// The input that ends a round stays in the temporary folder; put it in cases/<reader>/ once the fault is mended.

#include "Mutator.h"
#include "Readers.h"
#include "support/Unit/TestPc.h"

#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0:max_allocation_size_mb=1024:hard_rss_limit_mb=3072:handle_abort=1";
}
#endif

void PrintTo(const Reader& reader, std::ostream* out)
{
    *out << reader.name;
}

namespace {

struct HostileBytes : testing::TestWithParam<Reader>, TestInstrument {
    HostileBytes() { TestPc::giveOwnAddress(*this); }
    ~HostileBytes() override { std::filesystem::remove(evidence); }

    bool feed(const QByteArray& bytes)
    {
        constexpr int secondsForAHang = 60;
        writeFile(evidence, bytes);
        alarm(secondsForAHang);
        bool accepted = false;
        EXPECT_NO_THROW(accepted = GetParam().read(*this, bytes))
            << bytes.toPercentEncoding(" <>=\"/").left(4000).data();
        alarm(0);
        return accepted;
    }

    const std::filesystem::path evidence =
        fmt::format("{}hostile-{}-{}", testing::TempDir(), GetParam().name, getpid());
};

TEST_P(HostileBytes, AreReadOrRefusedWithoutHarm)
{
    const QByteArrayList seeds = GetParam().seeds(*this);
    ASSERT_FALSE(seeds.isEmpty());
    ASSERT_TRUE(feed(seeds.first()));

    const std::filesystem::path cases = testSource("field/cases") / GetParam().name;
    for (const std::string& name : namesIn(cases))
        feed(contentOf(cases / name));

    Mutator mutator(seeds);
    const int inputs = roundsFrom("TARVIK_HOSTILE_INPUTS", GetParam().rounds);
    int accepted = 0;
    for (int left = inputs; left > 0 && !HasFailure(); --left)
        accepted += feed(mutator.next());
    std::cout << GetParam().name << ": " << accepted << " of " << inputs << " damaged inputs were accepted\n";

    EXPECT_TRUE(feed(seeds.first())) << "a sound input is no longer read";
}

INSTANTIATE_TEST_SUITE_P(Every, HostileBytes, testing::ValuesIn(allReaders().begin(), allReaders().end()),
                         testing::PrintToStringParamName());

} // namespace
