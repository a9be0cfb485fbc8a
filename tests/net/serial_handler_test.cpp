// The serial port handler over in-memory lines: the port table, the receive
// ring and its wrap, the transmit ring, the baud divisor, the control lines,
// and ports that cannot open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/dos_memory.h"
#include "net/serial_handler.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/serial_line.h"
#include "platform/transports.h"
#include "tests/net/serial_fixture.h"

namespace {

// The far ends of the lines the opener handed out, by COM index.
struct FarEnds {
    // line[com] is set by memory_opener when the handler opens COM index com, and stays null when
    // no line was opened for it.
    std::unique_ptr<platform::SerialLine> line[4];
    // Tests set fields here, such as delay_ms or capacity, before Open, so the pair made by the
    // opener is built with them.
    platform::MemoryLineFaults faults;
};

// A function-local static lets the capture-free memory_opener reach the far ends; SetUp and
// TearDown both replace it with an empty one.
FarEnds& far_ends()
{
    static FarEnds f;
    return f;
}

// Keeps end b as the far end for the test and hands end a to the handler; the error string is left
// untouched.
std::unique_ptr<platform::SerialLine> memory_opener(int com, std::string&)
{
    auto pair = platform::make_memory_line_pair(far_ends().faults);
    far_ends().line[com] = std::move(pair.b);
    return std::move(pair.a);
}

struct SerialHandlerTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;
    SerialHandler& h = serial_handler();

    void SetUp() override
    {
        // Far ends are cleared first, then the clock, handler, transports and DOS memory are reset
        // and memory_opener installed; the clock pointer stays owned by the platform.
        far_ends() = FarEnds{};
        clock = serial_state_reset(memory_opener);
    }
    void TearDown() override
    {
        // Handler ports, lines and transports are cleared before the far ends are dropped.
        serial_state_clear();
        far_ends() = FarEnds{};
    }
    // Dereferences the stored far end, so it is only usable after Open has succeeded for that
    // index.
    platform::SerialLine& far(int com) { return *far_ends().line[com]; }
    void send_far(int com, const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(far(com).write(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    }
    std::vector<uint8_t> read_far(int com)
    {
        // One read of at most 8192 bytes; a zero or negative count gives an empty vector.
        std::vector<uint8_t> got(8192);
        const int n = far(com).read(got.data(), static_cast<int>(got.size()));
        got.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return got;
    }
};

TEST_F(SerialHandlerTest, AComIndexOfFourOrMoreIsRefused)
{
    const uint8_t byte = 1;
    // Each call on an index of 4 or more reports failure by its own value; Poll and RaiseDtr have
    // no result and must simply leave things unharmed.
    for (uint32_t com : {4u, 5u, 0xFFFFFFFFu}) {
        EXPECT_EQ(h.Open(com), 0u);
        EXPECT_EQ(h.Close(com), -1);
        EXPECT_EQ(h.ReadByte(com), -1);
        EXPECT_EQ(h.WriteBytes(com, &byte, 1), 0);
        EXPECT_EQ(h.QueueBytes(com, &byte, 1), 0);
        EXPECT_EQ(h.SetBaud(com, 9600), -1);
        h.Poll(com);
        h.RaiseDtr(com);
    }
}

TEST_F(SerialHandlerTest, PortTableStartsWithTheDefaults)
{
    struct Row {
        uint16_t base, vector, irq;
    };
    // COM3 and COM4 share their vector and IRQ with COM1 and COM2; only the base addresses differ.
    const Row rows[4] = {{0x3F8, 0x0C, 4}, {0x2F8, 0x0B, 3}, {0x3E8, 0x0C, 4}, {0x2E8, 0x0B, 3}};
    for (uint32_t com = 0; com < 4; ++com) {
        SCOPED_TRACE(com);
        EXPECT_EQ(h.Port(com).base_address, rows[com].base);
        EXPECT_EQ(h.Port(com).vector, rows[com].vector);
        EXPECT_EQ(h.Port(com).irq, rows[com].irq);
        EXPECT_EQ(h.Port(com).open, 0);
        EXPECT_EQ(h.Port(com).dos_block, 0u);
    }
}

TEST_F(SerialHandlerTest, OpenFillsTheBlockAtItsOffsets)
{
    // IRQ and vector set on the port before Open are the ones written into the block.
    h.Port(1).irq = 5;
    h.Port(1).vector = 13;
    const uint32_t block = h.Open(1);
    ASSERT_NE(block, 0u);
    // The block is a linear address on a 16-byte boundary, so block / 16 is its real-mode segment
    // at offset 0.
    ASSERT_EQ(block % 16, 0u);
    const uint8_t* b = GaDosRealAddress(static_cast<uint16_t>(block / 16), 0, SERIAL_BLOCK_SIZE);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(read_le16(b + 2), 0x2F8);
    EXPECT_EQ(read_le16(b + SERIAL_BLOCK_BASE), 0x2F8);
    EXPECT_EQ(read_le16(b + SERIAL_BLOCK_VECTOR), 13);
    EXPECT_EQ(read_le16(b + SERIAL_BLOCK_IRQ), 5);
    EXPECT_EQ(read_le16(b + SERIAL_BLOCK_RX_READ), 0);
    EXPECT_EQ(read_le16(b + SERIAL_BLOCK_RX_WRITE), 0);
    EXPECT_EQ(read_le32(b + SERIAL_BLOCK_BAUD), 9600u);
    EXPECT_EQ(b[SERIAL_BLOCK_COM], 1);
    EXPECT_EQ(h.Port(1).open, 1);
    // Opening again keeps the block.
    EXPECT_EQ(h.Open(1), block);
    EXPECT_EQ(h.Close(1), 0);
    EXPECT_EQ(h.Port(1).open, 0);
    EXPECT_EQ(h.Port(1).dos_block, 0u);
    // Closing a port that is already closed still returns 0.
    EXPECT_EQ(h.Close(1), 0);
}

TEST_F(SerialHandlerTest, APortWhoseBlockCannotBeTakenStaysClosed)
{
    // Takes every free DOS block, so Open fails before the opener is called and line[0] stays
    // null.
    while (GaDosMemoryAlloc(SERIAL_BLOCK_SIZE) != 0) {
    }
    EXPECT_EQ(h.Open(0), 0u);
    EXPECT_EQ(h.Port(0).open, 0);
    EXPECT_EQ(far_ends().line[0], nullptr); // no line was opened
}

TEST_F(SerialHandlerTest, AComIndexWithoutALineStaysClosedAndGivesItsBlockBack)
{
    platform::set_serial_opener([](int, std::string& error) -> std::unique_ptr<platform::SerialLine> {
        error = "HOSPITAL_COM1: cannot open";
        return nullptr;
    });
    EXPECT_EQ(h.Open(0), 0u);
    EXPECT_EQ(h.Port(0).open, 0);
    // With no opener at all, Open fails as well.
    platform::set_serial_opener(nullptr);
    EXPECT_EQ(h.Open(0), 0u);
    // Every block was given back: the whole region can be taken again.
    platform::set_serial_opener(memory_opener);
    const uint32_t first = h.Open(0);
    // Only if both failed opens gave their blocks back does a new one start at the first free
    // segment, at DOS_FIRST_FREE_SEGMENT * 16.
    EXPECT_EQ(first, uint32_t{platform::DOS_FIRST_FREE_SEGMENT} * 16);
}

TEST_F(SerialHandlerTest, ReadByteOnAnEmptyRingOrAClosedPortIsMinusOne)
{
    EXPECT_EQ(h.ReadByte(0), -1);
    ASSERT_NE(h.Open(0), 0u);
    EXPECT_EQ(h.ReadByte(0), -1);
    h.Poll(0);
    EXPECT_EQ(h.ReadByte(0), -1);
}

TEST_F(SerialHandlerTest, BytesKeepTheirOrderAcrossTheRingsWrap)
{
    ASSERT_NE(h.Open(2), 0u);
    std::vector<uint8_t> sent(65536);
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<uint8_t>(i * 7 + i / 256);
    std::vector<uint8_t> got;
    size_t next = 0;
    while (got.size() < sent.size()) {
        // Odd chunks, so the ring's indices wrap mid-chunk.
        const size_t n = std::min<size_t>(333, sent.size() - next);
        // 65536 bytes make 196 chunks of 333 and one of 268; after that n is 0 and the loop only
        // polls and reads until every byte has come.
        if (n)
            send_far(2, std::vector<uint8_t>(sent.begin() + next, sent.begin() + next + n));
        next += n;
        h.Poll(2);
        for (int c; (c = h.ReadByte(2)) >= 0;)
            got.push_back(static_cast<uint8_t>(c));
    }
    EXPECT_EQ(got, sent);
}

TEST_F(SerialHandlerTest, AFullRingRefusesAndTheRestWaitsInTheLine)
{
    ASSERT_NE(h.Open(0), 0u);
    std::vector<uint8_t> sent(3000);
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<uint8_t>(i % 251);
    send_far(0, sent);
    h.Poll(0);
    h.Poll(0);
    // Two polls still leave the ring at its size minus one, so one slot always stays empty; the
    // bytes that did not fit wait in the line.
    EXPECT_EQ(h.Received(0), SERIAL_RX_RING_SIZE - 1);
    std::vector<uint8_t> got;
    for (int c; (c = h.ReadByte(0)) >= 0;)
        got.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(got.size(), SERIAL_RX_RING_SIZE - 1);
    // One more poll after draining brings in the rest, with the order kept across both batches.
    h.Poll(0);
    for (int c; (c = h.ReadByte(0)) >= 0;)
        got.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(got, sent);
}

TEST_F(SerialHandlerTest, RingIndicesOutOfRangeInTheBlockReadAsZero)
{
    const uint32_t block = h.Open(0);
    uint8_t* b = GaDosRealAddress(static_cast<uint16_t>(block / 16), 0, SERIAL_BLOCK_SIZE);
    // With both indices at 0xFFFF the handler must treat them as 0: the ring reads as empty, and
    // the next byte lands and is read back.
    write_le16(b + SERIAL_BLOCK_RX_READ, 0xFFFF);
    write_le16(b + SERIAL_BLOCK_RX_WRITE, 0xFFFF);
    EXPECT_EQ(h.ReadByte(0), -1);
    send_far(0, {0x55});
    h.Poll(0);
    EXPECT_EQ(h.ReadByte(0), 0x55);
}

TEST_F(SerialHandlerTest, ThePumpDrainsOpenPortsAndForgetsClosedOnes)
{
    ASSERT_NE(h.Open(0), 0u);
    send_far(0, {1, 2, 3});
    // The pump fills the receive ring of an open port with no Poll; after Close it leaves the port
    // alone and nothing can be read.
    platform::pump_transports();
    EXPECT_EQ(h.Received(0), 3u);
    EXPECT_EQ(h.Close(0), 0);
    platform::pump_transports();
    EXPECT_EQ(h.ReadByte(0), -1);
}

TEST_F(SerialHandlerTest, TheWaitForTrafficRunsToADelayedByte)
{
    far_ends().faults.delay_ms = 40;
    ASSERT_NE(h.Open(3), 0u);
    send_far(3, {0x42});
    const uint64_t start = clock->milliseconds();
    // The one-second bound stops the loop if the byte never comes.
    while (h.Received(3) == 0 && clock->milliseconds() - start < 1000)
        platform::wait_for_traffic(1000);
    EXPECT_EQ(h.ReadByte(3), 0x42);
    // Exactly 40 ms on the virtual clock shows the wait stops when the delayed byte arrives, not
    // at its 1000 ms limit.
    EXPECT_EQ(clock->milliseconds() - start, 40u);
}

TEST_F(SerialHandlerTest, WritesGoOutInOrderAndAFullLineGivesAShortWrite)
{
    far_ends().faults.capacity = 4;
    ASSERT_NE(h.Open(0), 0u);
    const uint8_t data[6] = {10, 20, 30, 40, 50, 60};
    EXPECT_EQ(h.WriteBytes(0, data, 0), 0);
    EXPECT_TRUE(read_far(0).empty());
    // A line of capacity 4 takes 4 of the 6 bytes, and the short count is returned.
    EXPECT_EQ(h.WriteBytes(0, data, 6), 4);
    EXPECT_EQ(read_far(0), (std::vector<uint8_t>{10, 20, 30, 40}));
    // PutByte finds its port by DOS block; an address that is no port's block sends nothing and
    // gives 0.
    EXPECT_EQ(h.PutByte(h.Port(0).dos_block, 99), 1);
    EXPECT_EQ(h.PutByte(0x1234, 99), 0);
    EXPECT_EQ(read_far(0), (std::vector<uint8_t>{99}));
}

TEST_F(SerialHandlerTest, PutByteDrainsTheReceiverFirst)
{
    ASSERT_NE(h.Open(0), 0u);
    send_far(0, {7, 8});
    // Two bytes reach the receive ring with no Poll, because PutByte takes in waiting input before
    // it writes.
    EXPECT_EQ(h.PutByte(h.Port(0).dos_block, 1), 1);
    EXPECT_EQ(h.Received(0), 2u);
}

TEST_F(SerialHandlerTest, PollSendsOneQueuedByteAndAFullTransmitRingRefuses)
{
    ASSERT_NE(h.Open(1), 0u);
    const uint8_t data[3] = {5, 6, 7};
    // Queued bytes wait in the transmit ring; each Poll sends one, so the third of the next three
    // polls finds the ring empty.
    EXPECT_EQ(h.QueueBytes(1, data, 3), 3);
    EXPECT_TRUE(read_far(1).empty());
    h.Poll(1);
    EXPECT_EQ(read_far(1), std::vector<uint8_t>{5});
    h.Poll(1);
    h.Poll(1);
    h.Poll(1);
    EXPECT_EQ(read_far(1), (std::vector<uint8_t>{6, 7}));

    std::vector<uint8_t> many(SERIAL_TX_RING_SIZE + 10, 0xAB);
    // The ring keeps one slot empty, so it takes its size minus one of the bytes; QueueByte is
    // refused until a Poll sends a byte and frees a slot.
    EXPECT_EQ(h.QueueBytes(1, many.data(), static_cast<int>(many.size())), static_cast<int>(SERIAL_TX_RING_SIZE - 1));
    EXPECT_EQ(h.QueueByte(h.Port(1).dos_block, 1), 0);
    h.Poll(1);
    EXPECT_EQ(h.QueueByte(h.Port(1).dos_block, 1), 1);
}

struct BaudCase {
    // The rate asked for, the divisor expected, and the rate the memory line is then set to.
    uint32_t asked;
    uint16_t divisor;
    uint32_t line_rate;
};

class SerialBaudTest : public SerialHandlerTest, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(SerialBaudTest, ClampsAndDividesTheClock)
{
    ASSERT_NE(h.Open(0), 0u);
    // A freshly opened line runs at 9600 before SetBaud.
    EXPECT_EQ(platform::memory_line_control(*h.Port(0).line)->baud, 9600u);
    EXPECT_EQ(h.SetBaud(0, GetParam().asked), 0);
    EXPECT_EQ(h.Port(0).divisor, GetParam().divisor);
    EXPECT_EQ(platform::memory_line_control(*h.Port(0).line)->baud, GetParam().line_rate);
}

// The divisor is 115200 / rate, truncated, after clamping the rate to 300..115200, and the line
// runs at 115200 / divisor: 1000 gives 115200 / 1000 = 115.2, so divisor 115, and 115200 / 115 =
// 1001.7 gives 1001; 0 and 299 clamp to 300 and divisor 384.
INSTANTIATE_TEST_SUITE_P(Rates, SerialBaudTest,
                         ::testing::Values(BaudCase{0, 384, 300}, BaudCase{299, 384, 300}, BaudCase{300, 384, 300},
                                           BaudCase{1000, 115, 1001}, BaudCase{19200, 6, 19200},
                                           BaudCase{115200, 1, 115200}, BaudCase{200000, 1, 115200}));

TEST_F(SerialHandlerTest, ControlLinesFollowOpenAndTheSetters)
{
    ASSERT_NE(h.Open(0), 0u);
    const platform::MemoryLineControl* c = platform::memory_line_control(*h.Port(0).line);
    EXPECT_TRUE(c->dtr);
    EXPECT_TRUE(c->rts);
    // Open raises DTR, RTS and OUT2; each setter after it changes only its own line.
    EXPECT_EQ(h.Port(0).modem_control, SERIAL_MCR_DTR | SERIAL_MCR_RTS | SERIAL_MCR_OUT2);
    h.LowerDtr(0);
    EXPECT_FALSE(c->dtr);
    EXPECT_TRUE(c->rts);
    h.LowerRts(0);
    EXPECT_FALSE(c->rts);
    h.RaiseDtr(0);
    EXPECT_TRUE(c->dtr);
    h.RaiseRts(0);
    EXPECT_TRUE(c->rts);
    EXPECT_EQ(h.Port(0).modem_control, SERIAL_MCR_DTR | SERIAL_MCR_RTS | SERIAL_MCR_OUT2);
}

TEST_F(SerialHandlerTest, AClosedFarEndReadsMinusOneWithoutHarm)
{
    ASSERT_NE(h.Open(0), 0u);
    send_far(0, {3});
    // The far end is dropped after one byte is sent: that byte still arrives through Poll, then
    // reads give -1, writes send nothing, and Close still succeeds.
    far_ends().line[0].reset();
    h.Poll(0);
    EXPECT_EQ(h.ReadByte(0), 3);
    EXPECT_EQ(h.ReadByte(0), -1);
    const uint8_t b = 1;
    EXPECT_EQ(h.WriteBytes(0, &b, 1), 0);
    EXPECT_EQ(h.Close(0), 0);
}

} // namespace
