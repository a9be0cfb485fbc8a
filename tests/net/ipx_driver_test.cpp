// The IPX driver over the in-memory bus: sockets, send and listen ECBs, the
// batched call list, SAP, and refusing malformed datagrams.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "library/clock.h"
#include "library/dos_memory.h"
#include "net/ipx_driver.h"
#include "platform/dosmem.h"
#include "platform/ipx_bus.h"
#include "tests/net/counting_transport.h"
#include "tests/net/net_fixture.h"

namespace {

// Each driver opened in a test gets its own member of the shared bus through the opener.
// Transports are counted in the order they are opened, modulo 4, so the first node's transport
// records into counts[0] and a fifth open would share counts[0] again.
struct IpxDriverTest : NetTest {
    std::unique_ptr<platform::IpxBus> bus;
    Counts counts[4];
    int joined = 0;

    void SetUp() override
    {
        NetTest::SetUp();
        // Conventional memory starts fully free in every test. The failed-initialise tests depend
        // on this when they allocate every free paragraph in one block.
        platform::dos_memory_reset();
        bus = std::make_unique<platform::IpxBus>();
        // The lambda captures this fixture and the current bus. Each transport the driver opens
        // joins that bus and is wrapped in Counting, so its opens and sends can be checked.
        platform::set_ipx_transport_opener([this](std::string*) -> std::unique_ptr<platform::IpxTransport> {
            Counts* c = &counts[joined++ % 4];
            return std::make_unique<Counting>(bus->join(), c);
        });
    }
    void TearDown() override
    {
        // The opener is cleared here so that no later code can call a lambda that still refers to
        // this fixture after it is destroyed.
        platform::set_ipx_transport_opener(nullptr);
        NetTest::TearDown();
    }

    // A driver with its game socket open and `n` listens posted on it.
    struct Node {
        IpxDriver driver;
        IpxAddress socket{};
        uint16_t ecb_selector = 0;
        uint8_t* ecbs = nullptr;
        // ECBs lie back to back in one block, so ECB 2 starts 2 * IPX_ECB_SIZE bytes past ecbs.
        uint8_t* ecb(uint32_t i) { return ecbs + i * IPX_ECB_SIZE; }
        ~Node()
        {
            // A selector of 0 means no block was allocated. The block is freed while the driver is
            // still initialised, before Deinitialise.
            if (ecb_selector)
                driver.FreeEcbBlock(ecb_selector);
            driver.Deinitialise();
        }
    };
    std::unique_ptr<Node> node(uint16_t socket = 0, uint32_t listens = 4)
    {
        auto n = std::make_unique<Node>();
        EXPECT_EQ(n->driver.Initialise(), 0);
        // The requested number is copied in the machine's own byte order, as OpenSocket takes it
        // here. A socket of 0 asks the driver to assign one.
        std::memcpy(n->socket.socket, &socket, 2);
        EXPECT_EQ(n->driver.OpenSocket(n->socket, 0), 0);
        n->ecbs = n->driver.AllocEcbBlock(IPX_ECB_COUNT, &n->ecb_selector);
        for (uint32_t i = 0; i < listens; ++i)
            n->driver.ListenForPacket(n->ecb(i), n->socket);
        // Posted listens take effect only when the command list is run. Without this flush, none
        // of the node's listens could receive a packet.
        n->driver.FlushCommands();
        return n;
    }
};

TEST_F(IpxDriverTest, PacketArrivesWithSourceAndData)
{
    auto a = node();
    auto b = node(0x5678);
    EXPECT_EQ(ipx_socket(b->socket), 0x5678);
    EXPECT_NE(std::memcmp(a->socket.node, b->socket.node, 6), 0);
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(a->driver.SendPacket(a->socket, b->socket, data, sizeof data));
    IpxAddress from{};
    // ReadPacket returns 0 while the ECB holds no packet. SendPacket only queued the datagram, and
    // nothing runs until a's flush.
    EXPECT_EQ(b->driver.ReadPacket(b->ecb(0), &from), 0u) << "nothing leaves before the flush";
    a->driver.FlushCommands();
    ASSERT_EQ(b->driver.ReadPacket(b->ecb(0), &from), sizeof data);
    // The whole address of the sender is compared: network, node and socket.
    EXPECT_EQ(std::memcmp(&from, &a->socket, sizeof from), 0);
    EXPECT_EQ(std::memcmp(b->ecb(0) + ECB_DATA, data, sizeof data), 0);

    IpxAddress closed = b->socket;
    // Socket 0x6000 was never opened on b. A datagram sent to it must not land in any of b's
    // listens.
    set_ipx_socket(closed, 0x6000);
    a->driver.SendPacket(a->socket, closed, data, sizeof data);
    a->driver.FlushCommands();
    EXPECT_EQ(b->driver.ReadPacket(b->ecb(1), &from), 0u);
}

TEST_F(IpxDriverTest, RepostedListenTakesPacketsOnlyAfterTheFlush)
{
    auto a = node();
    // b posts a single listen. The first packet fills ECB 0, and the second can only be taken once
    // that ECB listens again.
    auto b = node(0, 1);
    const uint8_t one = 1;
    a->driver.SendPacket(a->socket, b->socket, &one, 1);
    a->driver.SendPacket(a->socket, b->socket, &one, 1);
    a->driver.FlushCommands();
    ASSERT_EQ(b->driver.ReadPacket(b->ecb(0), nullptr), 1u);
    b->driver.ListenForPacket(b->ecb(0), b->socket);
    // The repost is still only queued, so the second packet waits until b flushes.
    EXPECT_EQ(b->driver.ReadPacket(b->ecb(0), nullptr), 0u);
    b->driver.FlushCommands();
    EXPECT_EQ(b->driver.ReadPacket(b->ecb(0), nullptr), 1u);
}

TEST_F(IpxDriverTest, SocketsOpenAssignAndRefuse)
{
    IpxDriver driver;
    ASSERT_EQ(driver.Initialise(), 0);
    IpxAddress assigned{};
    // A zero socket asks for an assigned number. The assigned address must carry this driver's own
    // node.
    EXPECT_EQ(driver.OpenSocket(assigned, 0), 0);
    EXPECT_NE(ipx_socket(assigned), 0);
    EXPECT_EQ(std::memcmp(assigned.node, driver.own_node, 6), 0);
    IpxAddress again{};
    const uint16_t host_order = ipx_socket(assigned);
    // The assigned number is passed back in host order, the same way node() passes its requests.
    std::memcpy(again.socket, &host_order, 2);
    // Opening a number that is already open is refused until CloseSocket releases it.
    EXPECT_EQ(driver.OpenSocket(again, 0), platform::IPX_SOCKET_ALREADY_OPEN);
    driver.CloseSocket(assigned);
    EXPECT_EQ(driver.OpenSocket(again, 0), 0);
    driver.Deinitialise();
}

TEST_F(IpxDriverTest, SapSocketOpensOnceAndFallsBack)
{
    auto host = node();
    // counts[0] belongs to the host, the first transport opened in this test.
    const int opens = counts[0].opens;
    ASSERT_EQ(host->driver.AdvertiseService(0x08BE, "ONE", host->socket), 0);
    uint8_t standard_bytes[2];
    std::memcpy(standard_bytes, &host->driver.sap_socket, 2);
    // sap_socket holds big-endian bytes, so the high byte comes first when the value is rebuilt.
    EXPECT_EQ(standard_bytes[0] << 8 | standard_bytes[1], SAP_SOCKET);
    EXPECT_EQ(counts[0].opens, opens + 1);
    ASSERT_EQ(host->driver.AdvertiseService(0x08BE, "ONE", host->socket), 0);
    // A second advertisement reuses the SAP socket it already has, and opens no socket.
    EXPECT_EQ(counts[0].opens, opens + 1);

    // Another agent holds the standard socket on this node.
    auto other = node();
    IpxAddress held{};
    const uint16_t standard = SAP_SOCKET;
    std::memcpy(held.socket, &standard, 2);
    // The second node takes the standard SAP number as an ordinary socket. Its own advertisement
    // therefore has to use SAP_FALLBACK_SOCKET.
    ASSERT_EQ(other->driver.OpenSocket(held, 0), 0);
    ASSERT_EQ(other->driver.AdvertiseService(0x08BE, "TWO", other->socket), 0);
    uint8_t sap[2];
    std::memcpy(sap, &other->driver.sap_socket, 2);
    EXPECT_EQ(sap[0] << 8 | sap[1], SAP_FALLBACK_SOCKET);
}

TEST_F(IpxDriverTest, SendEcbsAreUsedInTurnAndSkippedWhileInUse)
{
    auto a = node();
    auto b = node();
    const uint8_t byte = 7;
    // Every send takes the next free send ECB and leaves send_index pointing one past it.
    for (uint32_t i = 1; i <= IPX_SEND_ECBS_USED; ++i) {
        ASSERT_TRUE(a->driver.SendPacket(a->socket, b->socket, &byte, 1));
        EXPECT_EQ(a->driver.send_index, i);
    }
    // The first 30 left at the 30th; the 31st waits. The 32nd takes the first.
    EXPECT_EQ(a->driver.SendEcb(30)[ECB_IN_USE], 1);
    ASSERT_TRUE(a->driver.SendPacket(a->socket, b->socket, &byte, 1));
    // After a full cycle the index wraps. This send took ECB 0, so the index is now 1.
    EXPECT_EQ(a->driver.send_index, 1u);
    // An ECB the driver has not finished is skipped.
    a->driver.SendEcb(1)[ECB_IN_USE] = 1;
    ASSERT_TRUE(a->driver.SendPacket(a->socket, b->socket, &byte, 1));
    // ECB 1 is still marked in use, so it is skipped. The send takes ECB 2 and the index moves to
    // 3.
    EXPECT_EQ(a->driver.send_index, 3u);
    // None free: the send is refused, not waited for.
    for (uint32_t i = 0; i < IPX_SEND_ECBS_USED; ++i)
        a->driver.SendEcb(i)[ECB_IN_USE] = 1;
    // With every send ECB busy, SendPacket returns false at once and does not wait.
    EXPECT_FALSE(a->driver.SendPacket(a->socket, b->socket, &byte, 1));
    std::vector<uint8_t> big(platform::IPX_MAX_DATA + 1);
    for (uint32_t i = 0; i < IPX_SEND_ECBS_USED; ++i)
        a->driver.SendEcb(i)[ECB_IN_USE] = 0;
    // All ECBs are free again here, so this refusal comes from the size alone. One byte over
    // IPX_MAX_DATA fails, while exactly IPX_MAX_DATA is accepted.
    EXPECT_FALSE(a->driver.SendPacket(a->socket, b->socket, big.data(), static_cast<uint32_t>(big.size())));
    EXPECT_TRUE(a->driver.SendPacket(a->socket, b->socket, big.data(), platform::IPX_MAX_DATA));
}

TEST_F(IpxDriverTest, ThirtiethQueuedCallRunsTheWholeList)
{
    auto a = node();
    auto b = node();
    const size_t before = counts[0].sent.size();
    const uint8_t byte = 7;
    // The node's setup flushed its command list, so these sends only queue. Nothing reaches the
    // transport until the list is full.
    for (uint32_t i = 1; i < IPX_MAX_QUEUED_CALLS; ++i)
        a->driver.SendPacket(a->socket, b->socket, &byte, 1);
    EXPECT_EQ(counts[0].sent.size(), before);
    EXPECT_EQ(a->driver.queued_calls, IPX_MAX_QUEUED_CALLS - 1);
    // This call fills the list to IPX_MAX_QUEUED_CALLS, so every queued send is run and the count
    // returns to 0.
    a->driver.SendPacket(a->socket, b->socket, &byte, 1);
    EXPECT_EQ(counts[0].sent.size(), before + IPX_MAX_QUEUED_CALLS);
    EXPECT_EQ(a->driver.queued_calls, 0u);
    IpxCommand last{};
    // This reads the entry just past the last queued command in the handler block's call list,
    // where the relinquish call ends the list.
    std::memcpy(&last, a->driver.HandlerBlock() + IPX_CALL_LIST_OFFSET + IPX_MAX_QUEUED_CALLS * sizeof(IpxCommand),
                sizeof last);
    EXPECT_EQ(last.function, IPX_RELINQUISH_CONTROL);
}

TEST_F(IpxDriverTest, FailedInitialiseLeavesConventionalMemoryAsFound)
{
    // The opener fails with an error, so Initialise must undo any conventional memory it took
    // before opening the transport.
    platform::set_ipx_transport_opener([](std::string* error) -> std::unique_ptr<platform::IpxTransport> {
        *error = "HOSPITAL_IPX_NODE: cannot bind";
        return nullptr;
    });
    // The number of free paragraphs: the memory size in 16-byte units, less the segments below the
    // first free one.
    const uint32_t all_free = platform::DOS_MEMORY_SIZE / 16 - platform::DOS_FIRST_FREE_SEGMENT;
    IpxDriver driver;
    EXPECT_EQ(driver.Initialise(), 1);
    EXPECT_EQ(driver.handler_selector, 0);
    EXPECT_EQ(driver.send_selector, 0);
    EXPECT_EQ(driver.scratch_selector, 0);
    EXPECT_EQ(driver.sap_selector, 0);
    // If any block had been kept, one allocation of every free paragraph could not succeed at the
    // first free segment.
    const auto whole = platform::dos_allocate(all_free);
    ASSERT_TRUE(whole.has_value()) << "every block was freed again";
    EXPECT_EQ(whole->segment, platform::DOS_FIRST_FREE_SEGMENT);
    platform::dos_free(whole->selector);
    EXPECT_EQ(texts.back(), "IPX DRIVER NOT INSTALLED\n");
}

TEST_F(IpxDriverTest, FailedInitialiseAtEachBlockFreesWhatItTook)
{
    // Leave room for only the first k blocks the driver takes.
    const uint32_t sizes[] = {IPX_HANDLER_BLOCK_SIZE, IPX_ECB_COUNT * IPX_ECB_SIZE, IPX_SCRATCH_SIZE,
                              IPX_ECB_COUNT * IPX_ECB_SIZE};
    const uint32_t all_free = platform::DOS_MEMORY_SIZE / 16 - platform::DOS_FIRST_FREE_SEGMENT;
    for (int k = 0; k < 4; ++k) {
        uint32_t room = 0;
        for (int i = 0; i < k; ++i)
            room += (sizes[i] + 15) / 16;
        // The filler leaves room for exactly k blocks. Initialise therefore fails while taking
        // block k + 1, with the first k already held.
        const auto filler = platform::dos_allocate(all_free - room);
        ASSERT_TRUE(filler.has_value());
        IpxDriver driver;
        EXPECT_EQ(driver.Initialise(), 1) << k;
        platform::dos_free(filler->selector);
        // Once the filler is freed, memory is whole again only if Initialise freed the k blocks it
        // had taken.
        const auto whole = platform::dos_allocate(all_free);
        ASSERT_TRUE(whole.has_value()) << k;
        platform::dos_free(whole->selector);
    }
}

TEST_F(IpxDriverTest, SeekerFindsAdvertisingHostAndOwnQueryIsNotAnswered)
{
    auto host = node();
    auto seeker = node();
    ASSERT_EQ(host->driver.AdvertiseService(0x08BE, "GN.GI.1.2.3.4.", host->socket), 0);
    seeker->driver.BroadcastSapQuery(SAP_GENERAL_QUERY, 0x08BE, seeker->socket);
    host->driver.AnswerSapQuery(0x08BE, "GN.GI.1.2.3.4.", host->socket);
    IpxAddress from{};
    ASSERT_EQ(seeker->driver.ReadPacket(seeker->ecb(0), &from), SAP_RESPONSE_SIZE);
    EXPECT_EQ(std::memcmp(&from, &host->socket, sizeof from), 0);
    // The response begins with type 2 and service 0x08BE, both big-endian. The name is zero-padded
    // up to offset 52. The network, node and socket follow, then a big-endian 1.
    uint8_t expected[SAP_RESPONSE_SIZE] = {0x00, 0x02, 0x08, 0xBE};
    std::memcpy(expected + 4, "GN.GI.1.2.3.4.", 14);
    std::memcpy(expected + 52, host->driver.own_network, 4);
    std::memcpy(expected + 56, host->driver.own_node, 6);
    std::memcpy(expected + 62, host->socket.socket, 2);
    expected[64] = 0x00;
    expected[65] = 0x01;
    EXPECT_EQ(std::memcmp(seeker->ecb(0) + ECB_DATA, expected, SAP_RESPONSE_SIZE), 0);

    // The host's own query reaches its SAP socket and gets no answer.
    const size_t sent = counts[0].sent.size();
    host->driver.BroadcastSapQuery(SAP_GENERAL_QUERY, 0x08BE, host->socket);
    // The host's own broadcast adds two sends to its transport. Answering adds none, and nothing
    // reaches its game socket.
    EXPECT_EQ(counts[0].sent.size(), sent + 2);
    host->driver.AnswerSapQuery(0x08BE, "GN.GI.1.2.3.4.", host->socket);
    EXPECT_EQ(counts[0].sent.size(), sent + 2);
    EXPECT_EQ(host->driver.ReadPacket(host->ecb(0), &from), 0u);
}

TEST_F(IpxDriverTest, TruncatedOrForeignQueriesGetNoAnswer)
{
    auto host = node();
    auto seeker = node();
    ASSERT_EQ(host->driver.AdvertiseService(0x08BE, "X", host->socket), 0);
    IpxAddress sap = host->socket;
    std::memcpy(sap.socket, &host->driver.sap_socket, 2);
    // The three cases are the wrong service, a query type of 3, and service 0x0800. A 3-byte query
    // is also too short to hold a service.
    const uint8_t cases[][4] = {{0x00, 0x01, 0x08, 0xBF}, {0x00, 0x03, 0x08, 0xBE}, {0x00, 0x01, 0x08, 0x00}};
    for (const auto& q : cases)
        seeker->driver.SendPacket(seeker->socket, sap, q, 4);
    const uint8_t short_query[3] = {0x00, 0x01, 0x08};
    seeker->driver.SendPacket(seeker->socket, sap, short_query, 3);
    seeker->driver.FlushCommands();
    const size_t sent = counts[0].sent.size();
    host->driver.AnswerSapQuery(0x08BE, "X", host->socket);
    // All four queries are consumed without any reply. Only the whole query that follows is
    // answered.
    EXPECT_EQ(counts[0].sent.size(), sent);
    // A whole query after them is answered.
    const uint8_t query[4] = {0x00, 0x01, 0x08, 0xBE};
    seeker->driver.SendPacket(seeker->socket, sap, query, 4);
    seeker->driver.FlushCommands();
    host->driver.AnswerSapQuery(0x08BE, "X", host->socket);
    EXPECT_EQ(counts[0].sent.size(), sent + 1);
}

TEST_F(IpxDriverTest, ReadvertisesOnlyAfterMoreThanFortySeconds)
{
    auto host = node();
    ASSERT_EQ(host->driver.AdvertiseService(0x08BE, "X", host->socket), 0);
    // The stamp is reset to now, so the timing below counts from this point and not from
    // AdvertiseService.
    host->driver.last_advertisement = GaTimerHundredths();
    const size_t sent = counts[0].sent.size();
    // Exactly SAP_READVERTISE_HUNDREDTHS have passed, which is not more than the limit, so nothing
    // is sent.
    clock->advance_ms(SAP_READVERTISE_HUNDREDTHS * 10);
    host->driver.AnswerSapQuery(0x08BE, "X", host->socket);
    EXPECT_EQ(counts[0].sent.size(), sent);
    // One hundredth more is past the limit. A single response of header plus SAP_RESPONSE_SIZE
    // bytes goes out, and the stamp moves to now.
    clock->advance_ms(10);
    host->driver.AnswerSapQuery(0x08BE, "X", host->socket);
    ASSERT_EQ(counts[0].sent.size(), sent + 1);
    EXPECT_EQ(counts[0].sent.back().size(), platform::IPX_HEADER_SIZE + SAP_RESPONSE_SIZE);
    EXPECT_EQ(host->driver.last_advertisement, GaTimerHundredths());
}

// A transport whose receive hands out prepared datagrams, well-formed or not.
class Scripted : public platform::IpxTransport {
public:
    explicit Scripted(std::deque<std::vector<uint8_t>>* script) : script_(script) {}
    void own_address(uint8_t network[4], uint8_t node[6]) const override
    {
        std::memset(network, 0, 4);
        std::memset(node, 9, 6);
    }
    // Socket 0 is given 0x4000, and any other request is granted as asked.
    uint8_t open_socket(uint16_t socket, uint16_t* opened) override
    {
        *opened = socket ? socket : 0x4000;
        return 0;
    }
    void close_socket(uint16_t) override {}
    void send(const uint8_t*, size_t) override {}
    // Every receive takes the next scripted datagram, whatever the socket.
    size_t receive(uint16_t, uint8_t* buffer) override
    {
        if (script_->empty())
            return 0;
        const std::vector<uint8_t> d = script_->front();
        script_->pop_front();
        // At most IPX_MAX_DATAGRAM bytes are copied, but the full size is returned. An oversized
        // datagram therefore still reports its true length to the driver.
        std::memcpy(buffer, d.data(), std::min<size_t>(d.size(), platform::IPX_MAX_DATAGRAM));
        return d.size();
    }

private:
    std::deque<std::vector<uint8_t>>* script_;
};

TEST_F(IpxDriverTest, MalformedDatagramsNeverFillAnEcb)
{
    std::deque<std::vector<uint8_t>> script;
    platform::set_ipx_transport_opener([&script](std::string*) -> std::unique_ptr<platform::IpxTransport> {
        return std::make_unique<Scripted>(&script);
    });
    auto n = node();
    // The datagram is filled with 0x33. Its big-endian length field at bytes 2 and 3 can disagree
    // with its real size.
    auto make = [](size_t size, uint16_t length) {
        std::vector<uint8_t> d(size, 0x33);
        if (size >= 4) {
            d[2] = static_cast<uint8_t>(length >> 8);
            d[3] = static_cast<uint8_t>(length);
        }
        return d;
    };
    script.push_back(make(10, 10));   // shorter than the header
    script.push_back(make(40, 41));   // length field past the end
    script.push_back(make(40, 20));   // length field inside the header
    script.push_back(make(600, 600)); // longer than the listen fragment
    script.push_back(make(40, 40));   // whole
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(n->driver.ReadPacket(n->ecb(0), nullptr), 0u) << i;
    // The ECB was never filled, so it is still listening.
    EXPECT_EQ(n->ecb(0)[ECB_IN_USE], ECB_LISTENING);
    // The whole 40-byte datagram yields 40 - 30 header bytes = 10 data bytes.
    EXPECT_EQ(n->driver.ReadPacket(n->ecb(0), nullptr), 10u);
}

} // namespace
