// IPX sessions between driver processes over IPX-over-UDP on loopback:
// discovery, joining, guaranteed data through a relay that drops
// datagrams, leaving, a player stopped while another joins, and packets
// crafted by the test. Every process has a time limit of its own and is
// killed when its test ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/ipx_packets.h"
#include "tests/net/process_harness.h"

namespace {

using harness::Net;
using harness::Process;
using harness::TestSocket;

// netpeer's own application identifier (its default).
const uint32_t NETPEER_APP[4] = {0x484F5350, 0x4E455450, 0x45455231, 0x00000001};

// Packs netpeer's four application words little-endian into a 16-byte key, the same layout
// key_bytes builds for the in-process tests, so crafted packets carry the key netpeer checks.
std::vector<uint8_t> netpeer_key()
{
    std::vector<uint8_t> key(16);
    for (int i = 0; i < 4; ++i)
        write_le32(&key[4 * i], NETPEER_APP[i]);
    return key;
}

// Looks past the 30-byte IPX header for the provider's four-character packet tag. Datagrams
// shorter than 34 bytes are never a match, so a bare header can't be mistaken for a tagged packet.
bool is_tag(const std::vector<uint8_t>& datagram, const char* tag)
{
    return datagram.size() >= 34 && std::memcmp(&datagram[30], tag, 4) == 0;
}

// Three processes share one network: a host of WARD, a seeker of the same application, and a
// stranger whose --app differs.
TEST(IpxProcesses, ASeekerListsTheSessionOnALaterEnumerationAndAnotherProgramNever)
{
    Net net(3);
    Process& host = net.start(0, {"--name", "HOST", "host WARD", "poll 3000"});
    ASSERT_TRUE(host.wait_for("hosting WARD", 5000)) << host.output();
    Process& seeker = net.start(1, {"list 5 200"});
    Process& stranger = net.start(2, {"--app", "1234", "list 5 200"});
    EXPECT_EQ(seeker.finish(10000), 0) << seeker.output();
    EXPECT_EQ(stranger.finish(10000), 0) << stranger.output();
    const std::vector<std::string> listed = seeker.lines("enumeration");
    ASSERT_FALSE(listed.empty()) << seeker.output();
    // No line begins "enumeration 1 ", so the session is never listed on the first enumeration,
    // only on a later one.
    EXPECT_EQ(seeker.lines("enumeration 1 ").size(), 0u);
    for (const std::string& l : listed)
        EXPECT_NE(l.find(" session WARD"), std::string::npos) << l;
    // The stranger's application differs, so none of its enumerations may show the session.
    EXPECT_TRUE(stranger.lines("enumeration").empty()) << stranger.output();
}

TEST(IpxProcesses, AnAdvertisementNamingAnotherNodeThanItsSenderDrawsNoQuery)
{
    TestSocket liar;
    TestSocket victim;
    Net net(1);
    // The two test sockets join the network as extra peers, so the seeker's broadcasts reach them
    // and they can send to its node.
    net.extra_peers = {liar.port, victim.port};
    Process& seeker = net.start(0, {"list 60 150"});
    // The seeker's queries reach the liar, from the seeker's game socket.
    const auto is_query = [](const std::vector<uint8_t>& d) { return d.size() == 34 && read_be16(&d[30]) == 1; };
    uint16_t game_socket = 0;
    // Collects what reaches the liar until a 34-byte SAP query turns up or 15 seconds pass. The
    // query's source socket, at bytes 28 and 29 of the IPX header, is the seeker's game socket.
    for (const auto& d : liar.take_until(15000, is_query))
        if (d.size() == 34 && read_be16(&d[30]) == 1)
            game_socket = read_be16(&d[28]);
    ASSERT_NE(game_socket, 0) << seeker.output();
    // Builds a 66-byte SAP general response naming netpeer's application in hex, so the seeker
    // takes it for its own service. The advertised network's last byte, node and socket 0x4444 are
    // set by the caller.
    const auto response = [&](const uint8_t node[6], uint8_t network_byte) {
        std::vector<uint8_t> r(66, 0);
        write_be16(&r[0], 2);
        write_be16(&r[2], IPX_SERVICE_TYPE);
        char key_text[48];
        std::snprintf(key_text, sizeof key_text, "GN.GI.%x.%x.%x.%x.", NETPEER_APP[0], NETPEER_APP[1], NETPEER_APP[2],
                      NETPEER_APP[3]);
        std::memcpy(&r[4], key_text, std::strlen(key_text));
        r[52 + 3] = network_byte;
        std::memcpy(&r[56], node, 6);
        write_be16(&r[62], 0x4444);
        return r;
    };
    uint8_t victim_node[6];
    uint8_t liar_node[6];
    victim.node(victim_node);
    liar.node(liar_node);
    // Both lies go to the seeker's game socket from the SAP socket: first the victim's node from
    // the liar's address, then the liar's own node on network byte 7.
    liar.send(net.nodes[0], game_socket, SAP_SOCKET, response(victim_node, 0));
    liar.send(net.nodes[0], game_socket, SAP_SOCKET, response(liar_node, 7)); // another network
    // For 600 milliseconds neither the victim nor the liar may receive a "GNQH" host query, so
    // neither advertisement was believed.
    const auto at_victim = victim.take(600);
    EXPECT_TRUE(std::none_of(at_victim.begin(), at_victim.end(), [](const auto& d) { return is_tag(d, "GNQH"); }));
    const auto at_liar = liar.take(600);
    EXPECT_TRUE(std::none_of(at_liar.begin(), at_liar.end(), [](const auto& d) { return is_tag(d, "GNQH"); }));
    // Its own node, from itself: queried.
    liar.send(net.nodes[0], game_socket, SAP_SOCKET, response(liar_node, 0));
    const auto asked = liar.take_until(5000, [](const auto& d) { return is_tag(d, "GNQH"); });
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const auto& d) { return is_tag(d, "GNQH"); }));
    EXPECT_EQ(seeker.finish(20000), 0) << seeker.output();
    // The liar never answers the query with host information, so the seeker never lists a session.
    EXPECT_TRUE(seeker.lines("enumeration").empty());
}

TEST(IpxProcesses, ThreePlayersJoinAndEveryProcessListsTheSameSlots)
{
    Net net(3);
    // Every process ends its script with the same tail. "await done" keeps it in the session until
    // the test says so, so the rosters are compared while all three are still joined.
    const std::vector<std::string> tail = {"wait-players 3 8000", "players", "await done"};
    std::vector<std::string> h = {"--name", "HOST", "host WARD"};
    h.insert(h.end(), tail.begin(), tail.end());
    Process& host = net.start(0, h);
    ASSERT_TRUE(host.wait_for("hosting WARD slot 0", 5000)) << host.output();
    std::vector<std::string> a = {"--name", "ALPHA", "join WARD 5000"};
    a.insert(a.end(), tail.begin(), tail.end());
    Process& alpha = net.start(1, a);
    ASSERT_TRUE(alpha.wait_for("joined WARD slot 1", 8000)) << alpha.output();
    std::vector<std::string> b = {"--name", "BETA", "join WARD 5000"};
    b.insert(b.end(), tail.begin(), tail.end());
    Process& beta = net.start(2, b);
    for (Process* p : {&host, &alpha, &beta})
        ASSERT_TRUE(p->wait_for_line("local", 10000)) << "host:\n"
                                                      << host.output() << "alpha:\n"
                                                      << alpha.output() << "beta:\n"
                                                      << beta.output();
    const std::vector<std::string> roster = host.lines("roster");
    ASSERT_EQ(roster.size(), 1u);
    // The host's single roster line must match alpha's and beta's exactly, so all three agree on
    // every slot.
    EXPECT_EQ(roster[0], "roster 0:0:HOST 1:1:ALPHA 2:2:BETA");
    EXPECT_EQ(alpha.lines("roster"), roster);
    EXPECT_EQ(beta.lines("roster"), roster);
    // Beta, the third to arrive, holds slot 2 and sees the host at 0.
    EXPECT_EQ(beta.lines("local")[0], "local 2 host 0");
    for (Process* p : {&host, &alpha, &beta})
        p->say("done");
    for (Process* p : {&host, &alpha, &beta})
        EXPECT_EQ(p->finish(10000), 0) << p->output();
}

TEST(IpxProcesses, GuaranteedMessagesThroughADroppingRelayArriveOnceAndInOrder)
{
    constexpr uint32_t COUNT = 30;
    // This network puts a relay between the two processes. The test needs it running before
    // anything starts.
    Net net(2, 100, 20240611);
    ASSERT_TRUE(net.relay->ok());
    Process& host = net.start(
        0, {"--name", "HOST", "host WARD", "wait-players 2 10000", "receive " + std::to_string(COUNT) + " 25000"});
    ASSERT_TRUE(host.wait_for("hosting WARD", 5000)) << host.output();
    Process& sender = net.start(1, {"--name", "SENDER", "join WARD 10000", "wait-players 2 10000",
                                    "send-guaranteed 0 " + std::to_string(COUNT) + " 100", "poll 2000"});
    EXPECT_EQ(host.finish(30000), 0) << host.output();
    sender.finish(30000);
    const std::vector<std::string> got = host.lines("message guaranteed");
    // Exactly COUNT lines means none was lost and none was delivered twice, even though the relay
    // dropped datagrams.
    ASSERT_EQ(got.size(), COUNT) << host.output() << sender.output();
    for (uint32_t n = 0; n < COUNT; ++n)
        EXPECT_EQ(got[n], "message guaranteed 1 " + std::to_string(n) + " 100");
    EXPECT_TRUE(host.lines("corrupt").empty());
    EXPECT_GT(net.relay->dropped(), 0u);
    // The relay saw some "GNDG" packet more than once, so the drops were made good by resending,
    // not by luck.
    EXPECT_GT(net.relay->repeats("GNDG"), 0u); // resends happened
}

TEST(IpxProcesses, AHostLeavingASessionOfThreeIsAcknowledgedByBoth)
{
    Net net(3);
    // The host holds the session until the test says "leave", then stops. Its "stopped" line
    // reports how long leaving took.
    Process& host = net.start(0, {"--name", "HOST", "host WARD", "wait-players 3 8000", "await leave", "stop"});
    ASSERT_TRUE(host.wait_for("hosting WARD", 5000));
    Process& alpha = net.start(1, {"--name", "ALPHA", "join WARD 5000", "wait-players 3 8000", "await done"});
    ASSERT_TRUE(alpha.wait_for("joined WARD", 8000)) << alpha.output();
    Process& beta = net.start(2, {"--name", "BETA", "join WARD 5000", "wait-players 3 8000", "await done"});
    ASSERT_TRUE(host.wait_for("players 3", 10000)) << host.output();
    ASSERT_TRUE(beta.wait_for("players 3", 10000)) << beta.output();
    host.say("leave");
    ASSERT_TRUE(host.wait_for_line("stopped", 15000)) << host.output();
    // Acknowledged by both: no wait for silent players.
    const uint32_t took = static_cast<uint32_t>(std::stoul(host.lines("stopped")[0].substr(8)));
    // The leave must take at least 700 and under 10000 milliseconds. The upper bound shows it did
    // not sit out a full ten-second wait for a player who never answered.
    EXPECT_GE(took, 700u);
    EXPECT_LT(took, 10000u);
    for (Process* p : {&alpha, &beta}) {
        // Each client must first see the host, id 0, leave, and within a further second the "event
        // host 1" line.
        ASSERT_TRUE(p->wait_for("event left 0", 3000)) << p->output();
        EXPECT_TRUE(p->wait_for("event host 1", 1000)) << p->output();
        p->say("done");
        EXPECT_EQ(p->finish(10000), 0);
    }
    EXPECT_EQ(host.finish(5000), 0);
}

TEST(IpxProcesses, APlayerStoppedWhileAnotherJoinsIsDroppedForThoseWhoAnswered)
{
    Net net(4);
    Process& host =
        net.start(0, {"--name", "HOST", "host WARD", "wait-players 4 20000", "poll 1500", "players", "await done"});
    ASSERT_TRUE(host.wait_for("hosting WARD", 5000));
    Process& alpha = net.start(1, {"--name", "ALPHA", "join WARD 5000", "await done"});
    ASSERT_TRUE(alpha.wait_for("joined WARD slot 1", 8000)) << alpha.output();
    Process& silent = net.start(2, {"--name", "SILENT", "join WARD 5000", "await done"});
    ASSERT_TRUE(silent.wait_for("joined WARD slot 2", 8000)) << silent.output();
    // Alpha has already learned of SILENT, so it is among the players expected to answer the
    // broadcast about the newcomer.
    ASSERT_TRUE(alpha.wait_for("event joined 2 SILENT", 5000)) << alpha.output();
    // SIGSTOP freezes SILENT without closing its socket, so it stays in the roster but stops
    // answering.
    silent.signal(SIGSTOP);
    const uint64_t stopped_at = harness::now_ms();
    // The newcomer's provider joins, but its library waits only ten seconds
    // for the busy host's map.
    Process& late = net.start(3, {"--name", "LATE", "join WARD 5000", "await done"});
    ASSERT_TRUE(late.wait_for("event joined 3 LATE", 8000)) << late.output();
    // The host's broadcast of the newcomer waits its ten seconds for the
    // silent player, then tells those who answered.
    for (Process* p : {&alpha, &late})
        EXPECT_TRUE(p->wait_for("event left 2", 16000)) << p->output();
    // At least nine seconds must pass between the stop and the players being told, which matches
    // the ten-second wait for the silent player.
    EXPECT_GE(harness::now_ms() - stopped_at, 9000u) << alpha.output() << late.output() << host.output();
    ASSERT_TRUE(host.wait_for_line("local", 5000)) << host.output();
    // The host only cleared its row: no delete-player message of its own.
    EXPECT_TRUE(host.lines("event left").empty()) << host.output();
    // A stopped process can't act on "done", so it is killed rather than asked to finish.
    silent.signal(SIGKILL);
    for (Process* p : {&host, &alpha, &late})
        p->say("done");
    for (Process* p : {&host, &alpha, &late})
        EXPECT_EQ(p->finish(15000), 0) << p->output();
}

TEST(IpxProcesses, CraftedPacketsFromAnOutsiderAreDroppedAndTheClientStaysUp)
{
    TestSocket crafter;
    Net net(2);
    net.extra_peers = {crafter.port};
    Process& host = net.start(
        0, {"--name", "HOST", "host WARD", "wait-players 2 8000", "await go", "send-guaranteed 1 1 40", "await done"});
    ASSERT_TRUE(host.wait_for("hosting WARD", 5000));
    Process& client = net.start(
        1, {"--name", "CLIENT", "join WARD 5000", "await crafted", "receive 1 5000", "players", "await done"});
    // The client's game socket, from the queries it broadcast while seeking.
    uint16_t game_socket = 0;
    // The client broadcasts SAP queries while it seeks the session; the crafter reads their source
    // socket to learn where the client's game traffic lands.
    const auto is_query = [](const std::vector<uint8_t>& d) { return d.size() == 34 && read_be16(&d[30]) == 1; };
    for (const auto& d : crafter.take_until(10000, is_query))
        if (is_query(d))
            game_socket = read_be16(&d[28]);
    ASSERT_NE(game_socket, 0);
    ASSERT_TRUE(client.wait_for("joined WARD slot 1", 8000)) << client.output();
    const std::vector<uint8_t> key = netpeer_key();
    // Builds a session control packet with netpeer's key, a chosen id and a row address on socket
    // 0x4321. When terminated is false, the name is 32 bytes of 'Z' with no terminating zero.
    const auto control = [&](const char* tag, uint32_t id, const char* name, bool terminated) {
        IpxControlPacket c{};
        std::memcpy(c.header.tag, tag, 4);
        std::memcpy(c.key, key.data(), 16);
        c.row.id = id;
        std::memset(c.row.name, 'Z', sizeof c.row.name);
        if (terminated)
            std::snprintf(c.row.name, sizeof c.row.name, "%s", name);
        set_ipx_socket(c.row.address, 0x4321);
        c.row.address.node[0] = 1;
        std::vector<uint8_t> out(sizeof c);
        std::memcpy(out.data(), &c, sizeof c);
        return out;
    };
    // Guaranteed ones carry a sequence the client does not expect: they
    // are never delivered, whatever they hold.
    const auto data = [&](const char* tag, uint32_t sender, uint32_t claimed) {
        IpxDataPacket d{};
        std::memcpy(d.header.tag, tag, 4);
        d.header.sender = sender;
        d.header.sequence = 9;
        // The low bits hold the claimed value and the top byte holds SYSTEM_USER_MSG, since the
        // shift binds tighter than the or.
        write_le32(d.message, claimed | SYSTEM_USER_MSG << 24);
        d.message[4] = 0x47;
        std::vector<uint8_t> out(sizeof d);
        std::memcpy(out.data(), &d, sizeof d);
        return out;
    };
    // An unasked-for "GNHP" page claiming 60000 players and 60000 seats.
    IpxHostPlayersPacket many{};
    std::memcpy(many.info.header.tag, "GNHP", 4);
    std::memcpy(many.info.key, key.data(), 16);
    many.info.player_count = 60000;
    many.info.max_players = 60000;
    std::vector<uint8_t> many_bytes(sizeof many);
    std::memcpy(many_bytes.data(), &many, sizeof many);
    const std::vector<std::vector<uint8_t>> crafted = {
        control("GNSA", 40, "OUTSIDE", true),
        control("GNSD", 7, "OUTSIDE", true),
        control("GNSA", 0xFFFFFFFF, "", true),
        control("GNSA", 3, "", false), // a name without its end
        data("GNDG", 200, 16),
        data("GNDN", 1, 600), // more than a packet carries
        data("GNDG", 0, 0xFFFFF),
        many_bytes,
    };
    // Every crafted datagram reaches the client's node and game socket before the client is
    // allowed on to its "receive" step.
    for (const auto& c : crafted)
        crafter.send(net.nodes[1], game_socket, 0x4321, c);
    // The client is released first, so the crafted packets are already waiting when the host's one
    // real guaranteed message is sent.
    client.say("crafted");
    host.say("go");
    ASSERT_TRUE(client.wait_for_line("local", 8000)) << client.output();
    // Only the host's genuine 40-byte message from player 0 is delivered, exactly once, and
    // nothing is reported corrupt.
    EXPECT_EQ(client.lines("message guaranteed 0 0 40").size(), 1u) << client.output();
    EXPECT_TRUE(client.lines("corrupt").empty());
    // The crafter is not the host: even its well-formed add of a player
    // is refused, so the client knows only itself and the host.
    EXPECT_EQ(client.lines("event joined").size(), 1u) << client.output();
    EXPECT_TRUE(client.lines("event joined 3").empty()) << client.output();
    // The roster lists only the host and the client, so none of the crafted rows was added.
    EXPECT_EQ(client.lines("roster 0:0:HOST 1:1:CLIENT").size(), 1u) << client.output();
    for (Process* p : {&host, &client})
        p->say("done");
    for (Process* p : {&host, &client})
        EXPECT_EQ(p->finish(10000), 0) << p->output();
}

} // namespace
