// The in-memory serial pair: order, noise, cut bytes, delay, the bound on
// bytes in flight and a closed end; the table of COM openers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_line.h"

namespace {

// The fixture keeps a raw pointer to the virtual clock so tests can advance it, while set_clock
// owns it. Both SetUp and TearDown reset the serial lines so no pair outlives a test.
struct SerialLineTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;
    void SetUp() override
    {
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
        platform::serial_lines_reset();
    }
    void TearDown() override { platform::serial_lines_reset(); }
};

// Reads 7 bytes at a time, which does not divide 10, until read returns 0 or -1. Deliveries are
// therefore gathered across chunk edges.
std::vector<uint8_t> read_all(platform::SerialLine& line)
{
    std::vector<uint8_t> got;
    uint8_t buf[7];
    int n;
    while ((n = line.read(buf, sizeof buf)) > 0)
        got.insert(got.end(), buf, buf + n);
    return got;
}

struct FaultCase {
    const char* name;
    platform::MemoryLineFaults faults;
    std::vector<uint8_t> expected; // of the bytes 1..10
};

class MemoryLineFaultTest : public SerialLineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MemoryLineFaultTest, DeliversTheBytesWithTheInjectedFaults)
{
    const FaultCase& c = GetParam();
    auto pair = platform::make_memory_line_pair(c.faults);
    const uint8_t sent[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(pair.a->write(sent, 10), 10);
    // Nothing arrives before the delay, next_delivery names the exact millisecond, and one
    // millisecond short still gives nothing.
    if (c.faults.delay_ms) {
        EXPECT_EQ(read_all(*pair.b), std::vector<uint8_t>{});
        EXPECT_EQ(pair.b->next_delivery(), clock->milliseconds() + c.faults.delay_ms);
        clock->advance_ms(c.faults.delay_ms - 1);
        EXPECT_EQ(read_all(*pair.b), std::vector<uint8_t>{});
        clock->advance_ms(1);
    }
    EXPECT_EQ(read_all(*pair.b), c.expected);
    // UINT64_MAX means nothing is left in flight.
    EXPECT_EQ(pair.b->next_delivery(), UINT64_MAX);
    // Nothing came back the other way.
    EXPECT_EQ(read_all(*pair.a), std::vector<uint8_t>{});
}

// Traced on the bytes 1 to 10: noise changes every fourth byte (4 becomes 0x84, 8 becomes 0x88)
// and cut drops every third (3, 6 and 9). Where both hit every second byte, the byte is dropped,
// not changed. The delay case holds everything back for 25 ms.
INSTANTIATE_TEST_SUITE_P(
    Faults, MemoryLineFaultTest,
    ::testing::Values(FaultCase{"clean", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                      FaultCase{"noise", {4, 0x80, 0, 0, 64}, {1, 2, 3, 0x84, 5, 6, 7, 0x88, 9, 10}},
                      FaultCase{"cut", {0, 0xFF, 3, 0, 64}, {1, 2, 4, 5, 7, 8, 10}},
                      FaultCase{"cut_wins_over_noise", {2, 0x01, 2, 0, 64}, {1, 3, 5, 7, 9}},
                      FaultCase{"delay", {0, 0xFF, 0, 25, 64}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SerialLineTest, AFullLineTakesOnlyWhatFitsAndMoreOnceRead)
{
    platform::MemoryLineFaults f;
    f.capacity = 4;
    auto pair = platform::make_memory_line_pair(f);
    const uint8_t sent[6] = {9, 8, 7, 6, 5, 4};
    // With a capacity of 4, only four bytes are taken and a full line takes 0 until the far end
    // reads.
    EXPECT_EQ(pair.a->write(sent, 6), 4);
    EXPECT_EQ(pair.a->write(sent + 4, 2), 0);
    EXPECT_EQ(read_all(*pair.b), (std::vector<uint8_t>{9, 8, 7, 6}));
    EXPECT_EQ(pair.a->write(sent + 4, 2), 2);
    EXPECT_EQ(read_all(*pair.b), (std::vector<uint8_t>{5, 4}));
}

TEST_F(SerialLineTest, AClosedEndReadsWhatWasLeftThenMinusOne)
{
    auto pair = platform::make_memory_line_pair();
    const uint8_t sent[2] = {0x41, 0x42};
    ASSERT_EQ(pair.a->write(sent, 2), 2);
    // Destroying end a closes it. b still reads the two bytes left, then -1, and writing toward
    // the closed end gives -1.
    pair.a.reset();
    uint8_t buf[4];
    EXPECT_EQ(pair.b->read(buf, 4), 2);
    EXPECT_EQ(pair.b->read(buf, 4), -1);
    EXPECT_EQ(pair.b->write(sent, 2), -1);
}

TEST_F(SerialLineTest, ControlSettingsAreKeptPerEnd)
{
    auto pair = platform::make_memory_line_pair();
    pair.a->set_baud(19200);
    pair.a->set_dtr(true);
    pair.b->set_rts(true);
    const platform::MemoryLineControl* a = platform::memory_line_control(*pair.a);
    const platform::MemoryLineControl* b = platform::memory_line_control(*pair.b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->baud, 19200u);
    EXPECT_TRUE(a->dtr);
    EXPECT_FALSE(a->rts);
    // b never set a baud rate, so it reads 0.
    EXPECT_EQ(b->baud, 0u);
    EXPECT_TRUE(b->rts);
}

TEST_F(SerialLineTest, OpenerIsAskedOnlyForComIndicesZeroToThree)
{
    std::string error = "stale";
    // With no opener set, the result is null and the error is cleared rather than left stale.
    EXPECT_EQ(platform::open_serial_line(0, error), nullptr);
    EXPECT_EQ(error, "");
    platform::set_serial_opener([](int com, std::string& err) -> std::unique_ptr<platform::SerialLine> {
        if (com == 1) {
            err = "HOSPITAL_COM2: no such line";
            return nullptr;
        }
        return std::move(platform::make_memory_line_pair().a);
    });
    EXPECT_NE(platform::open_serial_line(0, error), nullptr);
    EXPECT_EQ(platform::open_serial_line(1, error), nullptr);
    EXPECT_EQ(error, "HOSPITAL_COM2: no such line");
    // The opener would return a line for any index but 1. Null for 4 and -1 therefore shows it was
    // never asked.
    EXPECT_EQ(platform::open_serial_line(4, error), nullptr);
    EXPECT_EQ(platform::open_serial_line(-1, error), nullptr);
}

} // namespace
