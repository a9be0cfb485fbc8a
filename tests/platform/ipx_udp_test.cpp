// The UDP back end of the IPX network on loopback: settings, binding,
// delivery between two processes, all-nodes sends to the peer list, and
// the network wait against a real socket. Every test names its peers, so
// nothing goes to the subnet broadcast.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/ipx_udp.h"
#include "platform/transports.h"

namespace {

using platform::IpxUdpEndpoint;
using platform::IpxUdpSettings;

constexpr uint32_t LOOPBACK = 0x7F000001;

// A port nobody holds just now, and never one this process was given
// before: a port is free again once its probe socket closes, and the next
// probe may well be handed it, which would give a test's two nodes one port.
uint16_t free_port()
{
    // Ports handed out by this process across all tests, so none is given twice.
    static std::set<uint16_t> given;
    for (;;) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        // Value-initialised, so the port is 0 and bind lets the system choose a free one;
        // getsockname then reads which one it chose.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(fd);
        const uint16_t port = ntohs(a.sin_port);
        // insert reports false for a port already given, and the loop probes again.
        if (given.insert(port).second)
            return port;
    }
}

// One endpoint text and, when it is valid, the address and port it must yield.
struct EndpointCase {
    const char* text;
    bool valid;
    uint32_t address;
    uint16_t port;
};

class UdpEndpointParse : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(UdpEndpointParse, ReadsAddressAndPort)
{
    const EndpointCase& c = GetParam();
    // Starts from {1, 1} so a failed parse can be seen to leave the endpoint unchanged.
    IpxUdpEndpoint e{1, 1};
    ASSERT_EQ(platform::parse_ipx_udp_endpoint(c.text, &e), c.valid) << c.text;
    if (c.valid)
        EXPECT_EQ(e, (IpxUdpEndpoint{c.address, c.port}));
    else
        EXPECT_EQ(e, (IpxUdpEndpoint{1, 1})) << "left as it was";
}

// Valid texts need four decimal parts of 0 to 255 and a port of 1 to 65535 after a colon; port 0,
// 65536, a missing, signed or non-numeric port, a host name, and three or five parts are refused.
INSTANTIATE_TEST_SUITE_P(Texts, UdpEndpointParse,
                         ::testing::Values(EndpointCase{"127.0.0.1:21370", true, LOOPBACK, 21370},
                                           EndpointCase{"0.0.0.0:1", true, 0, 1},
                                           EndpointCase{"255.255.255.255:65535", true, 0xFFFFFFFF, 65535},
                                           EndpointCase{"127.0.0.1", false, 0, 0},
                                           EndpointCase{"127.0.0.1:", false, 0, 0},
                                           EndpointCase{"127.0.0.1:0", false, 0, 0},
                                           EndpointCase{"127.0.0.1:65536", false, 0, 0},
                                           EndpointCase{"127.0.0.256:80", false, 0, 0},
                                           EndpointCase{"127.0.0:80", false, 0, 0},
                                           EndpointCase{"127.0.0.1.5:80", false, 0, 0},
                                           EndpointCase{"localhost:80", false, 0, 0},
                                           EndpointCase{"127.0.0.1:8x", false, 0, 0},
                                           EndpointCase{"127.0.0.1:-5", false, 0, 0},
                                           EndpointCase{"", false, 0, 0}));

TEST(UdpPeers, ListsAndRanges)
{
    std::vector<IpxUdpEndpoint> peers;
    ASSERT_TRUE(platform::parse_ipx_udp_peers("127.0.0.1:5000-5002,10.0.0.2:7", &peers));
    const std::vector<IpxUdpEndpoint> expected = {
        {LOOPBACK, 5000}, {LOOPBACK, 5001}, {LOOPBACK, 5002}, {0x0A000002, 7}};
    EXPECT_EQ(peers, expected);
    // Refused: a descending range, an empty item at either end, a range of 300 ports, a range from
    // port 0, an open-ended or signed port, and an item with no port.
    for (const char* bad : {"127.0.0.1:5002-5000", "127.0.0.1:5000,", ",127.0.0.1:5000", "127.0.0.1:1-300",
                            "127.0.0.1:0-3", "127.0.0.1:5-", "127.0.0.1:-5", "127.0.0.1"}) {
        // On failure the list keeps its one prior entry, so a bad list leaves no part of its parse
        // behind.
        std::vector<IpxUdpEndpoint> left = {{1, 1}};
        EXPECT_FALSE(platform::parse_ipx_udp_peers(bad, &left)) << bad;
        EXPECT_EQ(left.size(), 1u) << bad;
    }
}

TEST(UdpSettings, BadSettingIsNamedInTheMessage)
{
    IpxUdpSettings s;
    std::string error;
    // The first argument is the node text and the second the peer list; a node without a port
    // fails and the message names the node setting.
    EXPECT_FALSE(platform::read_ipx_udp_settings("nowhere", nullptr, &s, &error));
    EXPECT_NE(error.find("HOSPITAL_IPX_NODE"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(platform::read_ipx_udp_settings("127.0.0.1:5000", "127.0.0.1:x", &s, &error));
    EXPECT_NE(error.find("HOSPITAL_IPX_PEERS"), std::string::npos) << error;
    // No node text and an empty peer list are accepted: the node takes the default port and there
    // are no peers.
    ASSERT_TRUE(platform::read_ipx_udp_settings(nullptr, "", &s, &error));
    EXPECT_EQ(s.node.port, platform::IPX_UDP_DEFAULT_PORT);
    EXPECT_TRUE(s.peers.empty());
}

// Builds a datagram with only the length, destination node and destination socket filled; the
// source network, node and socket and every other header byte stay zero.
std::vector<uint8_t> udp_datagram(const uint8_t node[6], uint16_t to_socket, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> d(platform::IPX_HEADER_SIZE + data.size());
    d[2] = static_cast<uint8_t>(d.size() >> 8);
    d[3] = static_cast<uint8_t>(d.size());
    std::memcpy(&d[10], node, 6);
    d[16] = static_cast<uint8_t>(to_socket >> 8);
    d[17] = static_cast<uint8_t>(to_socket);
    std::copy(data.begin(), data.end(), d.begin() + platform::IPX_HEADER_SIZE);
    return d;
}

// Sends each datagram from a plain UDP socket bound on loopback at
// `from_port` to `port` at `to_address`.
void send_raw(uint16_t port, const std::vector<std::vector<uint8_t>>& datagrams, uint16_t from_port,
              uint32_t to_address = LOOPBACK)
{
    const int raw = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(LOOPBACK);
    // The chosen source port matters: the receiving node judges the sender by this address and
    // port, as the peer-list tests show.
    from.sin_port = htons(from_port);
    ASSERT_EQ(::bind(raw, reinterpret_cast<const sockaddr*>(&from), sizeof from), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(to_address);
    to.sin_port = htons(port);
    for (const auto& d : datagrams)
        ::sendto(raw, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(raw);
}

// Every test starts and ends with reset transports, and TearDown drops any clock a test installed.
struct UdpTest : ::testing::Test {
    void SetUp() override { platform::transports_reset(); }
    void TearDown() override
    {
        platform::set_clock(nullptr);
        platform::transports_reset();
    }
    // A node on loopback at `port`, with a loopback peer at each of `peers`.
    static IpxUdpSettings settings(uint16_t port, std::vector<uint16_t> peers)
    {
        IpxUdpSettings s;
        s.node = {LOOPBACK, port};
        for (uint16_t p : peers)
            s.peers.push_back({LOOPBACK, p});
        return s;
    }
    // A datagram on `socket` within `ms` of real time.
    static size_t await(platform::IpxTransport& t, uint16_t socket, uint8_t* buffer, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (size_t n = t.receive(socket, buffer))
                return n;
            // Polls every 2 ms; 0 means nothing arrived before the end.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return 0;
    }
};

// The peer process: opens its node and socket 0x5555, echoes the first
// datagram that arrives there (after `delay_ms`) to the sender's node on
// socket 0x6666, and ends; it ends by itself after two seconds.
[[noreturn]] void echo_peer(uint16_t port, uint16_t parent, int delay_ms, int ready)
{
    std::string error;
    // The peer's only listed peer is the parent's port, so the parent's datagrams are heard.
    auto t = platform::open_ipx_udp(UdpTest::settings(port, {parent}), &error);
    uint16_t s = 0;
    // Exit codes tell failures apart: 2 when the node or socket cannot be opened, 3 when nothing
    // arrives within two seconds; _exit leaves the forked copy of the test runner without running
    // its exit handlers.
    if (!t || t->open_socket(0x5555, &s) != 0)
        _exit(2);
    const char go = 1;
    (void)!::write(ready, &go, 1);
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    const size_t n = UdpTest::await(*t, 0x5555, buffer, 2000);
    if (n == 0)
        _exit(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    // The reply goes to the request's source node (bytes 22 to 27) on socket 0x6666 and carries
    // the request's payload from byte 30 on.
    std::vector<uint8_t> reply = udp_datagram(buffer + 22, 0x6666, std::vector<uint8_t>(buffer + 30, buffer + n));
    uint8_t network[4];
    // Writes this node's own address into the reply's source node, then marks the source socket as
    // 0x5555.
    t->own_address(network, &reply[22]);
    reply[28] = 0x55;
    reply[29] = 0x55;
    t->send(reply.data(), reply.size());
    _exit(0);
}

struct Peer {
    pid_t pid = -1;
    // Reaps the child so none is left unwaited; after three seconds of 10 ms polls a child still
    // running is killed and then waited for.
    ~Peer()
    {
        if (pid > 0) {
            int status = 0;
            // The peer ends by itself; wait for it at most three seconds.
            for (int i = 0; i < 300 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
    }
};

void start_peer(Peer& peer, uint16_t port, uint16_t parent, int delay_ms)
{
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    peer.pid = ::fork();
    ASSERT_GE(peer.pid, 0);
    // The child never returns from echo_peer.
    if (peer.pid == 0)
        echo_peer(port, parent, delay_ms, pipe_fds[1]);
    ::close(pipe_fds[1]);
    char go = 0;
    ASSERT_EQ(::read(pipe_fds[0], &go, 1), 1) << "the peer did not start";
    ::close(pipe_fds[0]);
}

// This process's node with socket 0x6666 open, and a peer process that
// echoes what reaches its socket 0x5555.
struct EchoPair {
    // Both ports are drawn when the pair is built; free_port never gives the same one twice.
    uint16_t mine = free_port();
    uint16_t theirs = free_port();
    std::unique_ptr<platform::IpxTransport> t;
    Peer peer;
    uint8_t node[6] = {};
    uint8_t peer_node[6] = {};

    // A datagram from socket 0x6666 to the peer's `to_socket`.
    std::vector<uint8_t> request(const std::vector<uint8_t>& data, uint16_t to_socket = 0x5555) const
    {
        std::vector<uint8_t> d = udp_datagram(peer_node, to_socket, data);
        std::memcpy(&d[22], node, 6);
        // Source node is this node and source socket 0x6666, where the echo is sent back.
        d[28] = 0x66, d[29] = 0x66;
        return d;
    }
};

void start_pair(EchoPair& p, int delay_ms)
{
    std::string error;
    // This node hears only the peer's port, and opens 0x6666 before the peer starts so the echo
    // has a socket to land on.
    p.t = platform::open_ipx_udp(UdpTest::settings(p.mine, {p.theirs}), &error);
    ASSERT_TRUE(p.t) << error;
    uint16_t s = 0;
    ASSERT_EQ(p.t->open_socket(0x6666, &s), 0);
    start_peer(p.peer, p.theirs, p.mine, delay_ms);
    uint8_t network[4];
    p.t->own_address(network, p.node);
    // A UDP node address is the IPv4 address followed by the port, high byte first: port 40000
    // (0x9C40) gives 127, 0, 0, 1, 0x9C, 0x40.
    const uint8_t peer_node[6] = {127, 0, 0, 1, static_cast<uint8_t>(p.theirs >> 8), static_cast<uint8_t>(p.theirs)};
    std::memcpy(p.peer_node, peer_node, 6);
}

TEST_F(UdpTest, DeliversBetweenProcessesWithSourceAndData)
{
    EchoPair p;
    start_pair(p, 0);
    // An ASSERT in a helper returns only from the helper, so the test checks for a fatal failure
    // itself.
    if (HasFatalFailure())
        return;
    const uint8_t expected_node[6] = {127, 0, 0, 1, static_cast<uint8_t>(p.mine >> 8), static_cast<uint8_t>(p.mine)};
    EXPECT_EQ(std::memcmp(p.node, expected_node, 6), 0);

    // To a socket the peer has not opened: dropped. Then to its socket.
    const std::vector<uint8_t> lost = p.request({9, 9}, 0x7777);
    // The peer waits on 0x5555 only and has no socket 0x7777, so this is dropped and the echo must
    // answer the next datagram.
    p.t->send(lost.data(), lost.size());
    const std::vector<uint8_t> d = p.request({1, 2, 3, 4});
    p.t->send(d.data(), d.size());
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    const size_t n = await(*p.t, 0x6666, buffer, 2000);
    ASSERT_EQ(n, d.size());
    // The echo names the peer's node and socket 0x5555 as its source and carries the same payload.
    EXPECT_EQ(std::memcmp(buffer + 22, p.peer_node, 6), 0);
    EXPECT_EQ(buffer[28] << 8 | buffer[29], 0x5555);
    EXPECT_EQ(std::vector<uint8_t>(buffer + 30, buffer + n), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(UdpTest, AllNodesSendReachesEveryPeerOfTheList)
{
    const uint16_t a = free_port(), b = free_port(), c = free_port();
    std::string error;
    // Each peer list names all three ports, the node itself included.
    auto ta = platform::open_ipx_udp(settings(a, {a, b, c}), &error);
    auto tb = platform::open_ipx_udp(settings(b, {a, b, c}), &error);
    auto tc = platform::open_ipx_udp(settings(c, {a, b, c}), &error);
    ASSERT_TRUE(ta && tb && tc) << error;
    uint16_t s = 0;
    for (auto* t : {ta.get(), tb.get(), tc.get()})
        ASSERT_EQ(t->open_socket(0x0452, &s), 0);
    const uint8_t all[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<uint8_t> d = udp_datagram(all, 0x0452, {0, 1, 8, 0xBE});
    // Destination network and node all ones: the all-nodes send goes to each peer on the list.
    std::memset(&d[6], 0xFF, 4);
    ta->send(d.data(), d.size());
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    for (auto* t : {ta.get(), tb.get(), tc.get()})
        EXPECT_EQ(await(*t, 0x0452, buffer, 1000), d.size());
}

TEST_F(UdpTest, MalformedDatagramsAreDroppedAndWhatFollowsArrives)
{
    const uint16_t mine = free_port(), peer = free_port();
    std::string error;
    auto t = platform::open_ipx_udp(settings(mine, {mine, peer}), &error);
    ASSERT_TRUE(t) << error;
    uint16_t s = 0;
    ASSERT_EQ(t->open_socket(0x5555, &s), 0);
    const uint8_t node[6] = {};
    // 570 data bytes make a 600-byte datagram, past the 576-byte limit.
    std::vector<uint8_t> too_long = udp_datagram(node, 0x5555, std::vector<uint8_t>(600 - 30));
    std::vector<uint8_t> wrong_length = udp_datagram(node, 0x5555, {1, 2});
    // Length field one below the size.
    wrong_length[3] -= 1;
    const std::vector<uint8_t> good = udp_datagram(node, 0x5555, {5});
    // Sent from the listed peer's port, so only the datagram checks decide what is kept: the
    // 10-byte one is shorter than a header, and only `good` passes.
    send_raw(mine, {std::vector<uint8_t>(10, 0), too_long, wrong_length, good}, peer);
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    EXPECT_EQ(await(*t, 0x5555, buffer, 1000), good.size());
    // Nothing else is queued behind it.
    EXPECT_EQ(t->receive(0x5555, buffer), 0u);
}

// A header cannot name another node as its sender: the source node is the
// address and port the datagram came from.
TEST_F(UdpTest, SourceNodeIsTheRealSender)
{
    const uint16_t mine = free_port(), port = free_port();
    std::string error;
    auto t = platform::open_ipx_udp(settings(mine, {mine, port}), &error);
    ASSERT_TRUE(t) << error;
    uint16_t s = 0;
    ASSERT_EQ(t->open_socket(0x5555, &s), 0);
    std::vector<uint8_t> d = udp_datagram(std::array<uint8_t, 6>{}.data(), 0x5555, {7});
    const uint8_t forged[6] = {10, 9, 8, 7, 0x12, 0x34};
    // A forged source node in bytes 22 to 27.
    std::memcpy(&d[22], forged, 6);
    send_raw(mine, {d}, port);
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    ASSERT_EQ(await(*t, 0x5555, buffer, 1000), d.size());
    const uint8_t real[6] = {127, 0, 0, 1, static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)};
    EXPECT_EQ(std::memcmp(buffer + 22, real, 6), 0);
    EXPECT_EQ(buffer[30], 7);
}

// Only the peers of the list and the node itself reach a node: a sender
// elsewhere, even on the same host, is not heard, so it can neither have its
// datagrams echoed nor its queries answered.
TEST_F(UdpTest, OnlyThePeersAndTheNodeItselfAreHeard)
{
    const uint16_t mine = free_port(), peer = free_port(), stranger = free_port();
    std::string error;
    // The peer list holds only `peer`; neither this node's port nor the stranger's is on it.
    auto t = platform::open_ipx_udp(settings(mine, {peer}), &error);
    ASSERT_TRUE(t) << error;
    uint16_t s = 0;
    ASSERT_EQ(t->open_socket(0x5555, &s), 0);
    const uint8_t node[6] = {};
    // The stranger's datagram goes first, so if it were kept it would be the one await returns.
    send_raw(mine, {udp_datagram(node, 0x5555, {1})}, stranger);
    send_raw(mine, {udp_datagram(node, 0x5555, {2})}, peer);
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    ASSERT_NE(await(*t, 0x5555, buffer, 1000), 0u);
    EXPECT_EQ(buffer[30], 2) << "the stranger's datagram is dropped";
    EXPECT_EQ(t->receive(0x5555, buffer), 0u);

    // The node's own datagrams come back to it.
    uint8_t own[6], network[4];
    t->own_address(network, own);
    const std::vector<uint8_t> to_self = udp_datagram(own, 0x5555, {3});
    // Accepted though the node's own port is not in its peer list.
    t->send(to_self.data(), to_self.size());
    ASSERT_NE(await(*t, 0x5555, buffer, 1000), 0u);
    EXPECT_EQ(buffer[30], 3);
}

// A node without an address of its own binds the one its peers see, not
// every interface: a datagram to another loopback address does not reach it.
// Without peers it binds loopback and reaches only itself.
TEST_F(UdpTest, ANodeWithoutAnAddressBindsTheOneItsPeersSee)
{
    const uint16_t mine = free_port(), peer = free_port();
    IpxUdpSettings s = settings(mine, {peer});
    // Address 0 leaves the node to pick its bind address; with a loopback peer it binds 127.0.0.1.
    s.node.address = 0;
    std::string error;
    auto t = platform::open_ipx_udp(s, &error);
    ASSERT_TRUE(t) << error;
    uint8_t own[6], network[4];
    t->own_address(network, own);
    const uint8_t expected[6] = {127, 0, 0, 1, static_cast<uint8_t>(mine >> 8), static_cast<uint8_t>(mine)};
    EXPECT_EQ(std::memcmp(own, expected, 6), 0);
    uint16_t socket = 0;
    ASSERT_EQ(t->open_socket(0x5555, &socket), 0);
    const uint8_t node[6] = {};
    send_raw(mine, {udp_datagram(node, 0x5555, {1})}, peer, 0x7F000002);
    send_raw(mine, {udp_datagram(node, 0x5555, {2})}, peer);
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    ASSERT_NE(await(*t, 0x5555, buffer, 1000), 0u);
    EXPECT_EQ(buffer[30], 2);
    EXPECT_EQ(t->receive(0x5555, buffer), 0u);
    // Closes the node so the same port can be bound again below.
    t.reset();

    IpxUdpSettings alone;
    // No peers and no address.
    alone.node = {0, mine};
    t = platform::open_ipx_udp(alone, &error);
    ASSERT_TRUE(t) << error;
    t->own_address(network, own);
    EXPECT_EQ(std::memcmp(own, expected, 6), 0) << "loopback";
    ASSERT_EQ(t->open_socket(0x0452, &socket), 0);
    const uint8_t all[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<uint8_t> d = udp_datagram(all, 0x0452, {4});
    std::memset(&d[6], 0xFF, 4);
    t->send(d.data(), d.size());
    EXPECT_NE(await(*t, 0x0452, buffer, 1000), 0u) << "a send to all nodes reaches the node itself";
}

TEST_F(UdpTest, AddressInUseIsRefusedWithTheSettingNamed)
{
    const uint16_t port = free_port();
    std::string error;
    // The peer list is the node itself; the second node asks for the same port while the first
    // still holds it.
    auto first = platform::open_ipx_udp(settings(port, {port}), &error);
    ASSERT_TRUE(first) << error;
    auto second = platform::open_ipx_udp(settings(port, {port}), &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("HOSPITAL_IPX_NODE"), std::string::npos) << error;
}

TEST_F(UdpTest, WaitForNothingTakesTheRealTimeAsked)
{
    // A real clock, so the wait runs in actual time against the real socket.
    platform::set_clock(platform::make_real_clock());
    const uint16_t port = free_port();
    std::string error;
    auto t = platform::open_ipx_udp(settings(port, {port}), &error);
    ASSERT_TRUE(t) << error;
    uint16_t s = 0;
    t->open_socket(0x5555, &s);
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    const auto began = std::chrono::steady_clock::now();
    const uint64_t start = platform::clock().milliseconds();
    // The same loop as the virtual wait: each call waits the remaining part of 250 ms.
    while (platform::clock().milliseconds() - start < 250 && t->receive(0x5555, buffer) == 0)
        platform::wait_for_traffic(static_cast<uint32_t>(250 - (platform::clock().milliseconds() - start)));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    // Within the clock's 10 ms steps and a loaded machine's scheduling.
    EXPECT_GE(took.count(), 240);
    EXPECT_LT(took.count(), 500);
}

TEST_F(UdpTest, VirtualWaitReceivesAnAnswerThatComesInTime)
{
    // A virtual clock here, while the peer process delays its answer by 50 ms of real time.
    auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
    platform::VirtualClock* clock = c.get();
    platform::set_clock(std::move(c));
    EchoPair p;
    start_pair(p, 50);
    if (HasFatalFailure())
        return;
    const std::vector<uint8_t> d = p.request({42});
    p.t->send(d.data(), d.size());
    uint8_t buffer[platform::IPX_MAX_DATAGRAM];
    const uint64_t start = clock->milliseconds();
    size_t n = 0;
    // Waits in virtual time until the 1000 ms budget is spent or the echo arrives.
    while (clock->milliseconds() - start < 1000 && (n = p.t->receive(0x6666, buffer)) == 0)
        platform::wait_for_traffic(static_cast<uint32_t>(1000 - (clock->milliseconds() - start)));
    ASSERT_EQ(n, d.size()) << "the answer came after a 50 ms real delay, inside the 1000 ms wait";
    // The echo arrived before the virtual budget ran out.
    EXPECT_LT(clock->milliseconds() - start, 1000u);
}

} // namespace
