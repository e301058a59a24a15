// A shift of bolt-hole inspection on the stepped clock, with the fastest packaged technique, while a PC keeps
// downloading the morning's recording. The short round is a few minutes; TARVIK_SHIFT_MINUTES sets the length, 480 for
// a whole shift.

#include "Rounds.h"
#include "support/Instrument/TestInstrument.h"
#include "support/Unit/TestPc.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
/// The sanitizers' allocator counts for itself; g++ ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

/// Bytes that the program has allocated and not yet freed.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

struct LongShift : testing::Test, TestInstrument {
    LongShift()
    {
        TestPc::giveOwnAddress(*this);
        controller.System().setServeFiles(true);
        QObject::connect(&controller, &ECController::mainPageRedraw,
                         [this](int slices) { slicesShown += std::abs(slices); });
    }

    std::int64_t slicesShown = 0;
};

TEST_F(LongShift, LosesNoSliceOverflowsNoCounterAndKeepsItsMemoryFlat)
{
    selectTechnique("Bolt Holes", "Aluminum 500 kHz");
    record(2s);
    saveDataFile("morning");
    faults.clear();
    TestPc pc(*this, "downloads_through_a_shift");
    ASSERT_TRUE(pc.says("downloading"));

    controller.StartAcquisition();
    ASSERT_TRUE(controller.IsAcquiring());
    slicesShown = 0;
    const std::int64_t rate = instrument.getSamplesPerSec();
    const std::int64_t rpm = instrument.getCurrentRPM();
    ASSERT_GT(rate, 0);
    ASSERT_GT(rpm, 0);
    const std::int64_t revolutionsBefore = data.InfoChan().totalTrigs();
    const Platform::Uptime start = clock.now();
    const auto expectEverySlice = [&] {
        const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start).count();
        // What the newest frame has not yet fetched is still on its way.
        const std::int64_t frame = rate * RunningInstrument::frameTime.count() / 1000 + 1;
        EXPECT_NEAR(static_cast<double>(slicesShown), static_cast<double>(rate * seconds / 1000), frame)
            << "after " << seconds / 1000 << " s at " << rate << " slices a second";
        EXPECT_NEAR(static_cast<double>(data.InfoChan().totalTrigs() - revolutionsBefore),
                    static_cast<double>(rpm * seconds / 60'000), 1);
        EXPECT_TRUE(controller.IsAcquiring());
        EXPECT_EQ(data.NumSlices(), std::min<std::int64_t>(slicesShown, data.BufferSlices()));
    };

    runFor(1min);
    expectEverySlice();
    const std::size_t settled = heapInUse();
    constexpr std::size_t allowance = 1 << 20;
    const int minutes = roundsFrom("TARVIK_SHIFT_MINUTES", 3);
    for (int minute = 1; minute < minutes && !HasFailure(); ++minute) {
        runFor(1min);
        expectEverySlice();
        EXPECT_LE(heapInUse(), settled + allowance) << "after " << minute + 1 << " minutes";
    }
    controller.HaltAcquisition();
    std::cout << minutes << " minutes, " << slicesShown << " slices, heap " << settled
              << " bytes after the first minute and " << heapInUse() << " at the end\n";

    EXPECT_TRUE(pc.succeeds());
    EXPECT_TRUE(pc.says("downloads "));
    EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
}

} // namespace
