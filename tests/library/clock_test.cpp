/*
 * Tests the run-length packer's in-place packing and unpacking against a fixed heap arena, the
 * drive speed test driven by a clock that moves only when read, and the millisecond timer and date
 * across midnight. Each fixture installs the global state the library reads (heap arena, file
 * root, clock) in SetUp and clears it in TearDown, so nothing is left pointing into a destroyed
 * test object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "library/clock.h"
#include "library/memory.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

struct RunLengthTest : ::testing::Test {
    // 4096 bytes handed to the heap in SetUp; the packer's work block comes from here, which lets
    // the test check allocated_count afterwards.
    std::vector<uint8_t> arena = std::vector<uint8_t>(4096);
    void SetUp() override
    {
        GaMemoryStateReset();
        ga_heap_set_arena(ga_memory_state().heap, arena.data(), static_cast<uint32_t>(arena.size()));
    }
    // TearDown runs before the members are destroyed, so the heap drops its pointer into arena
    // while the vector still exists.
    void TearDown() override { GaMemoryStateReset(); }
};

TEST_F(RunLengthTest, PacksTheDocumentedExamples)
{
    struct Case {
        std::vector<uint8_t> in;
        std::vector<uint8_t> out; // the buffer afterwards
        uint32_t size;
    } cases[] = {
        {std::vector<uint8_t>(300, 0), {129, 129, 210}, 3},
        {{5, 5, 5}, {3, 5}, 2},
        {{1, 2}, {1, 2}, 2}, // would take four bytes: left as it is
        {{}, {}, 0},
        {std::vector<uint8_t>(127, 9), {127, 9}, 2},
        {std::vector<uint8_t>(128, 9), {127, 9, 1, 9}, 4},
    };
    for (Case& c : cases) {
        // For {1, 2} the predicted size is 4, while packing returns 2 and leaves the bytes as they
        // were; the ternary singles out that one case by its first byte, 1.
        EXPECT_EQ(GaRunLengthPackedSize(c.in.data(), static_cast<uint32_t>(c.in.size())),
                  c.in.size() == 2 && c.in[0] == 1 ? 4u : c.size);
        std::vector<uint8_t> buf = c.in;
        const uint32_t size = GaRunLengthPack(buf.data(), static_cast<uint32_t>(buf.size()));
        ASSERT_EQ(size, c.size);
        EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + size), c.out);
        // The work block went back to the heap.
        EXPECT_EQ(ga_memory_state().heap.allocated_count, 0);
    }
}

TEST_F(RunLengthTest, UnpackRestoresPackedData)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < 200; ++i)
        data.push_back(0);
    for (int i = 0; i < 150; ++i)
        data.push_back(7);
    data.push_back(1);
    data.push_back(0);
    std::vector<uint8_t> buf = data;
    // Packing writes over buf in place, but buf keeps its 352-byte length, which gives unpacking
    // room to write the full data back into the same storage.
    const uint32_t packed = GaRunLengthPack(buf.data(), static_cast<uint32_t>(buf.size()));
    ASSERT_LT(packed, data.size());
    EXPECT_EQ(GaRunLengthUnpackedSize(buf.data(), packed), data.size());
    EXPECT_EQ(GaRunLengthUnpack(buf.data(), packed), data.size());
    EXPECT_EQ(buf, data);
}

// A clock that jumps by a fixed step at every read.
struct SteppingClock : platform::Clock {
    uint32_t now_hs = 0;
    uint32_t step_hs;
    explicit SteppingClock(uint32_t step) : step_hs(step) {}
    // Each read returns the time before the step, so reads see 0, step_hs, 2 × step_hs and so on;
    // with a step of 0 the time never moves.
    uint32_t hundredths() override
    {
        uint32_t t = now_hs;
        now_hs += step_hs;
        return t;
    }
    void sleep_ms(uint32_t) override {}
    platform::DateTime now() override { return platform::virtual_clock_start(); }
};

struct DriveSpeedTest : ::testing::Test {
    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        std::ofstream(std::filesystem::path(platform::files().root()) / "intro.smk", std::ios::binary)
            << std::string(1200000, 'x');
    }
    void TearDown() override
    {
        platform::set_files(nullptr);
        platform::set_clock(nullptr);
    }
};

TEST_F(DriveSpeedTest, RatesWholeSecondsAgainstTheLevelTable)
{
    std::vector<uint8_t> buffer(100000);
    struct Case {
        uint32_t step_hs;
        int level;
    } cases[] = {
        {150, 8},   // 1,200,000 bytes in 1.5 s: counted as one second
        {250, 4},   // two whole seconds: 600,000 a second
        {50, 12},   // under a second: the top rate
        {0, -1},    // the clock never moved
        {1000, 0},  // 120,000 a second is below the first row
    };
    for (const Case& c : cases) {
        platform::set_clock(std::make_unique<SteppingClock>(c.step_hs));
        // The file was written as intro.smk and the upper-case name still finds it. Because the
        // clock steps only when read, the elapsed time the function sees depends on how often it
        // reads the clock, not on real time.
        EXPECT_EQ(GaDriveSpeedTest("INTRO.SMK", buffer.data(), 100000, 1200000), c.level) << c.step_hs;
    }
    // The last clock, with a step of 1000, is still installed here; a missing file gives -1
    // whatever the clock reads.
    EXPECT_EQ(GaDriveSpeedTest("NONE.SMK", buffer.data(), 100000, 1200000), -1);
}

TEST(Timer, MillisecondsKeepCountingThroughMidnight)
{
    // Starts at 23:59:59.00 on 31 March 1996, so 1500 ms later is 00:00:00.50 on 1 April, and day,
    // month, weekday and hundredths all roll over.
    auto owned = std::make_unique<platform::VirtualClock>(platform::DateTime{1996, 3, 31, 0, 23, 59, 59, 0});
    platform::VirtualClock* clock = owned.get();
    platform::set_clock(std::move(owned));
    EXPECT_EQ(GaTimerMilliseconds(), 0u);
    clock->sleep_ms(1500);
    EXPECT_EQ(GaTimerMilliseconds(), 1500u);
    GaDate date{};
    GaTime time{};
    GaDateGet(&date);
    GaTimeGet(&time);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(date.month, 4);
    EXPECT_EQ(date.weekday, 1);
    EXPECT_EQ(time.hours, 0);
    EXPECT_EQ(time.seconds, 0);
    EXPECT_EQ(time.hundredths, 50);
    // Clears the global clock, which owns this VirtualClock, so later tests do not read it.
    platform::set_clock(nullptr);
}

} // namespace
