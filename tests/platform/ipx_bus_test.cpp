// The IPX datagram check, the socket table and the in-memory bus: delivery,
// faults drawn from a seed, and the network wait on the virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/ipx_bus.h"
#include "platform/ipx_transport.h"
#include "platform/transports.h"

namespace {

using platform::IPX_HEADER_SIZE;
using platform::IPX_MAX_DATAGRAM;

// Builds an IPX datagram of header plus `data`, filling only the length, destination node and
// socket, and source node and socket; every other header byte stays zero. With three data bytes
// the size is 33, so bytes 2 and 3 hold 0 and 33.
std::vector<uint8_t> datagram(const uint8_t node[6], uint16_t to_socket, uint16_t from_socket,
                              const std::vector<uint8_t>& data, const uint8_t from_node[6] = nullptr)
{
    std::vector<uint8_t> d(IPX_HEADER_SIZE + data.size());
    const size_t size = d.size();
    // The length goes high byte first, the order the check accepts; the same bytes swapped are
    // refused (see length_byte_swapped).
    d[2] = static_cast<uint8_t>(size >> 8);
    d[3] = static_cast<uint8_t>(size);
    std::memcpy(&d[10], node, 6);
    d[16] = static_cast<uint8_t>(to_socket >> 8);
    d[17] = static_cast<uint8_t>(to_socket);
    // Without `from_node` the source node stays all zeros; the bus still delivers such datagrams,
    // as run_faulty relies on.
    if (from_node)
        std::memcpy(&d[22], from_node, 6);
    d[28] = static_cast<uint8_t>(from_socket >> 8);
    d[29] = static_cast<uint8_t>(from_socket);
    std::copy(data.begin(), data.end(), d.begin() + IPX_HEADER_SIZE);
    return d;
}

// All-ones destination node, which every node on the bus receives.
const uint8_t ALL_NODES[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::vector<uint8_t> to_all(uint16_t socket, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> d = datagram(ALL_NODES, socket, 0x5000, data);
    // The destination network in bytes 6 to 9 is set to all ones too, so both network and node in
    // the header are all ones.
    std::memset(&d[6], 0xFF, 4);
    return d;
}

struct DatagramCase {
    const char* name;
    size_t size;
    int length_field; // -1: the size
    bool valid;
};

class DatagramCheck : public ::testing::TestWithParam<DatagramCase> {};

TEST_P(DatagramCheck, AcceptsOnlyWholeConsistentDatagrams)
{
    const DatagramCase& c = GetParam();
    std::vector<uint8_t> bytes(c.size + 1, 0xAA); // one spare byte past the end
    // Sizes under 4 have no room for the length field, so those cases test the size bound alone.
    if (c.size >= 4) {
        // -1 writes the true size, so a mismatch comes only from cases that give a field, such as
        // 100 bytes with 101 or 99 in it.
        const int length = c.length_field < 0 ? static_cast<int>(c.size) : c.length_field;
        bytes[2] = static_cast<uint8_t>(length >> 8);
        bytes[3] = static_cast<uint8_t>(length);
    }
    EXPECT_EQ(platform::ipx_datagram_valid(bytes.data(), c.size), c.valid);
}

// Sizes run from empty and 29 (one short of the 30-byte header) up to 576 and 577 around the
// largest datagram; length_byte_swapped gives a 300-byte datagram (0x012C) the field 0x2C01, its
// bytes in the wrong order.
INSTANTIATE_TEST_SUITE_P(Sizes, DatagramCheck,
                         ::testing::Values(DatagramCase{"empty", 0, -1, false},
                                           DatagramCase{"short", 29, -1, false},
                                           DatagramCase{"header_only", 30, -1, true},
                                           DatagramCase{"odd_length", 31, -1, true},
                                           DatagramCase{"largest", 576, -1, true},
                                           DatagramCase{"oversized", 577, -1, false},
                                           DatagramCase{"length_too_large", 100, 101, false},
                                           DatagramCase{"length_too_small", 100, 99, false},
                                           DatagramCase{"length_below_header", 30, 0, false},
                                           DatagramCase{"length_byte_swapped", 300, 0x2C01, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(IpxSocketTable, OpensAssignsAndRefuses)
{
    platform::IpxSocketTable table;
    uint16_t opened = 0;
    EXPECT_EQ(table.open(0x1234, &opened), platform::IPX_SOCKET_OPENED);
    EXPECT_EQ(opened, 0x1234);
    EXPECT_EQ(table.open(0x1234, &opened), platform::IPX_SOCKET_ALREADY_OPEN);
    uint16_t first = 0, second = 0;
    // Socket 0 asks the table to pick a number: two such opens succeed with distinct numbers from
    // the dynamic range.
    EXPECT_EQ(table.open(0, &first), platform::IPX_SOCKET_OPENED);
    EXPECT_EQ(table.open(0, &second), platform::IPX_SOCKET_OPENED);
    EXPECT_GE(first, platform::IPX_FIRST_DYNAMIC_SOCKET);
    EXPECT_NE(first, second);
    // Fills the table with picked sockets until open stops succeeding, so the next open of a fixed
    // number must report the table full; closing 0x1234 then frees the slot 0x2000 takes.
    while (table.open(0, &opened) == platform::IPX_SOCKET_OPENED) {
    }
    EXPECT_EQ(table.open(0x2000, &opened), platform::IPX_SOCKET_TABLE_FULL);
    table.close(0x1234);
    EXPECT_EQ(table.open(0x2000, &opened), platform::IPX_SOCKET_OPENED);
}

TEST(IpxSocketTable, DropsMalformedAndKeepsWhatFollows)
{
    platform::IpxSocketTable table;
    uint16_t opened = 0;
    table.open(0x4444, &opened);
    const uint8_t node[6] = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> bad = datagram(node, 0x4444, 1, {1, 2, 3});
    // Size 33, so the field now reads 34.
    bad[3] += 1; // length field one past the datagram
    table.deliver(bad.data(), bad.size());
    // Only the first 20 bytes are offered, under the 30-byte header.
    table.deliver(bad.data(), 20); // shorter than a header
    const std::vector<uint8_t> good = datagram(node, 0x4444, 1, {7, 8});
    table.deliver(good.data(), good.size());
    uint8_t buffer[IPX_MAX_DATAGRAM];
    // take copies the whole datagram, header included, and returns its size; the two malformed
    // ones left nothing queued ahead of it.
    ASSERT_EQ(table.take(0x4444, buffer), good.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + good.size()), good);
    // An empty queue gives 0.
    EXPECT_EQ(table.take(0x4444, buffer), 0u);
}

// Each test starts from reset transports and a virtual clock, so delays and deadlines come out as
// exact virtual milliseconds.
struct BusTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;
    void SetUp() override
    {
        platform::transports_reset();
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        // set_clock takes ownership, so the fixture keeps a plain pointer, valid until TearDown
        // installs nullptr.
        clock = c.get();
        platform::set_clock(std::move(c));
    }
    void TearDown() override
    {
        platform::set_clock(nullptr);
        platform::transports_reset();
    }
};

TEST_F(BusTest, DeliversToOpenSocketsOnlyAndBroadcastsToAll)
{
    platform::IpxBus bus;
    auto a = bus.join();
    auto b = bus.join();
    auto c = bus.join();
    uint8_t network[4], node_b[6], node_a[6];
    a->own_address(network, node_a);
    b->own_address(network, node_b);
    // Each joined node gets its own address.
    EXPECT_NE(std::memcmp(node_a, node_b, 6), 0);
    uint16_t s = 0;
    b->open_socket(0x5555, &s);
    c->open_socket(0x5555, &s);
    // All three open 0x5555, the sender too, so only the destination node decides who gets the
    // direct datagram.
    a->open_socket(0x5555, &s);

    const std::vector<uint8_t> direct = datagram(node_b, 0x5555, 0x5000, {1, 2, 3}, node_a);
    a->send(direct.data(), direct.size());
    const std::vector<uint8_t> closed = datagram(node_b, 0x6666, 0x5000, {9});
    // Socket 0x6666 is open nowhere, so this datagram is dropped.
    a->send(closed.data(), closed.size());
    uint8_t buffer[IPX_MAX_DATAGRAM];
    // With the bus built without faults, delivery is visible at once, without any wait.
    ASSERT_EQ(b->receive(0x5555, buffer), direct.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + direct.size()), direct);
    EXPECT_EQ(c->receive(0x5555, buffer), 0u);
    EXPECT_EQ(b->receive(0x6666, buffer), 0u);

    const std::vector<uint8_t> all = to_all(0x5555, {4, 5});
    a->send(all.data(), all.size());
    // The all-nodes datagram reaches every node with the socket open, the sender included.
    for (auto* t : {a.get(), b.get(), c.get()})
        EXPECT_EQ(t->receive(0x5555, buffer), all.size());
}

// Sends payloads 0 to 99 from a to b through a bus that loses and duplicates 200 per mille (one in
// five) each and delays each datagram by 5 to 80 ms, then collects b's payload bytes in arrival
// order across 100 waits of up to 10 ms.
std::vector<std::vector<uint8_t>> run_faulty(uint32_t seed)
{
    platform::IpxBusFaults faults;
    faults.seed = seed;
    faults.loss_per_mille = 200;
    faults.duplicate_per_mille = 200;
    faults.min_delay_ms = 5;
    faults.max_delay_ms = 80;
    platform::IpxBus bus(faults);
    auto a = bus.join();
    auto b = bus.join();
    uint8_t network[4], node_b[6];
    b->own_address(network, node_b);
    uint16_t s = 0;
    b->open_socket(0x5555, &s);
    for (uint8_t i = 0; i < 100; ++i) {
        const std::vector<uint8_t> d = datagram(node_b, 0x5555, 1, {i});
        a->send(d.data(), d.size());
    }
    std::vector<std::vector<uint8_t>> got;
    uint8_t buffer[IPX_MAX_DATAGRAM];
    for (int step = 0; step < 100; ++step) {
        // Each wait moves the virtual clock to the deadline or the next delivery, so datagrams
        // come out in the order of their drawn delays, which is how reordering shows.
        platform::wait_for_traffic(10);
        // Drains everything ready before the next wait; cutting off the header leaves each entry
        // as the single payload byte.
        while (size_t n = b->receive(0x5555, buffer))
            got.emplace_back(buffer + IPX_HEADER_SIZE, buffer + n);
    }
    return got;
}

TEST_F(BusTest, FaultsRepeatForTheSameSeed)
{
    // Three runs on separate buses: the same seed must give the same list, another seed a
    // different one.
    const auto first = run_faulty(7);
    EXPECT_EQ(run_faulty(7), first);
    EXPECT_NE(run_faulty(8), first);
    // Some lost, some doubled, some out of order: the faults are there.
    std::vector<int> seen(100);
    bool reordered = false;
    for (size_t i = 0; i < first.size(); ++i) {
        // seen counts copies of each payload: 0 means lost, 2 means duplicated.
        ++seen[first[i][0]];
        // A smaller payload after a larger one shows the delays reordered delivery.
        if (i > 0 && first[i][0] < first[i - 1][0])
            reordered = true;
    }
    EXPECT_TRUE(std::count(seen.begin(), seen.end(), 0) > 0);
    EXPECT_TRUE(std::count(seen.begin(), seen.end(), 2) > 0);
    EXPECT_TRUE(reordered);
}

TEST_F(BusTest, WaitEndsAtTheDeadlineOrTheNextDelivery)
{
    platform::IpxBusFaults faults;
    // A fixed 30 ms delay makes the arrival time exact.
    faults.min_delay_ms = 30;
    faults.max_delay_ms = 30;
    platform::IpxBus bus(faults);
    auto a = bus.join();
    auto b = bus.join();
    uint16_t s = 0;
    b->open_socket(0x5555, &s);
    uint8_t buffer[IPX_MAX_DATAGRAM];

    // Nothing comes: a 250 ms wait loop takes exactly 250 ms of virtual time.
    const uint64_t start = clock->milliseconds();
    // With nothing pending each call waits the remaining time, and the virtual clock lands exactly
    // on the 250 ms deadline rather than past it.
    while (clock->milliseconds() - start < 250 && b->receive(0x5555, buffer) == 0)
        platform::wait_for_traffic(static_cast<uint32_t>(250 - (clock->milliseconds() - start)));
    EXPECT_EQ(clock->milliseconds() - start, 250u);

    // A datagram 30 ms away: the wait moves straight to it.
    uint8_t network[4], node_b[6];
    b->own_address(network, node_b);
    const std::vector<uint8_t> d = datagram(node_b, 0x5555, 1, {1});
    a->send(d.data(), d.size());
    const uint64_t sent = clock->milliseconds();
    // The wait ends at the delivery 30 ms later, not at its 250 ms deadline.
    platform::wait_for_traffic(250);
    EXPECT_EQ(clock->milliseconds() - sent, 30u);
    EXPECT_EQ(b->receive(0x5555, buffer), d.size());
}

} // namespace
