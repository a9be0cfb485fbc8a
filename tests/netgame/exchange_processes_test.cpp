// The lock-step exchange between driver processes (netpeer, see
// tests/net/netpeer/) over IPX-over-UDP on loopback, in the conditions that
// once broke a network game: a lossy link, a host killed mid-game, and a
// hostile sender on the network. Their waits are real time, so they run
// with the network games, one at a time.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/ipx_packets.h"
#include "net/service_provider.h"
#include "tests/net/lockstep_session.h"

namespace {

using harness::Net;
using harness::Process;

// Through a relay that drops the given share of the datagrams both ways,
// every player plays the whole run at 20 exchanges a second or more and
// ends with the same digest. (The base time-out once climbed window by
// window under loss: 2 players at 10 % made fewer than 2 exchanges a
// second.)
TEST(LossyExchange, PlayersThroughALossyRelayKeepTheirRateAndAgree)
{
    const struct {
        size_t players;
        uint32_t loss_per_mille;
        uint32_t frames;
    } cases[] = {{2, 100, 2000}, {4, 20, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, " + std::to_string(c.loss_per_mille) + " per mille");
        Net net(c.players, c.loss_per_mille, 81);
        ASSERT_TRUE(net.relay->ok());
        net.limit_ms = 240000;
        // After its frames each serves the others' requests for a while:
        // the last composite may be lost too.
        const auto players =
            harness::session(net, c.players, {"lockstep " + std::to_string(c.frames) + " 17", "poll 3000"});
        for (Process* p : players)
            ASSERT_TRUE(p->wait_for_line("lockstep frames", 200000)) << p->output();
        harness::expect_same_run(players, c.frames);
        for (Process* p : players)
            EXPECT_GE(harness::lockstep_summary(*p).fps, 20u) << p->output();
        EXPECT_GT(net.relay->dropped(), c.frames * c.loss_per_mille / 1000);
    }
}

// The host is killed at some frame of a game of three or of four: the
// others go on without it, the one with the lowest id left as host, and
// agree. The exchange that waited for the dead host began after the last
// composite that came from it and took less than 10 s.
TEST(KilledHost, ThePlayersLeftTakeOverWithinTenSecondsAndAgree)
{
    for (size_t count : {size_t{3}, size_t{4}}) {
        SCOPED_TRACE(std::to_string(count) + " players");
        Net net(count);
        net.limit_ms = 120000;
        const uint32_t frames = 600;
        const auto players = harness::session(net, count, {"lockstep " + std::to_string(frames) + " 21"});
        ASSERT_TRUE(players[0]->wait_for("frame 200 ", 60000)) << players[0]->output();
        players[0]->signal(SIGKILL);
        const std::vector<Process*> left(players.begin() + 1, players.end());
        // Their leaving would wait for the dead host's acknowledgement: they
        // are ended once they have played their frames.
        for (Process* p : left)
            ASSERT_TRUE(p->wait_for_line("lockstep frames", 60000)) << p->output();
        for (Process* p : left)
            p->finish(1000);
        const harness::LockstepSummary first = harness::lockstep_summary(*left[0]);
        for (Process* p : left) {
            const harness::LockstepSummary s = harness::lockstep_summary(*p);
            EXPECT_EQ(s.frames, frames);
            EXPECT_EQ(s.failed, 0u) << p->output();
            EXPECT_EQ(s.digest, first.digest);
            EXPECT_EQ(p->lines("event host 1").size(), 1u) << p->output();
            EXPECT_EQ(p->lines("event left 0").size(), 1u) << p->output();
            EXPECT_TRUE(p->lines("event host 0").empty());
            const std::vector<harness::Stall> stalls = harness::stalls_of(*p);
            EXPECT_FALSE(stalls.empty()) << p->output();
            for (const harness::Stall& stall : stalls)
                EXPECT_LT(stall.ms, 10000u) << "frame " << stall.frame << " base " << stall.base;
        }
    }
}

// The application identifier netpeer plays under, as the session key.
std::vector<uint8_t> netpeer_key()
{
    const uint32_t words[] = {0x484F5350, 0x4E455450, 0x45455231, 0x00000001};
    std::vector<uint8_t> key(IPX_KEY_SIZE);
    for (int i = 0; i < 4; ++i)
        write_le32(&key[4 * i], words[i]);
    return key;
}

std::vector<uint8_t> data_packet(uint32_t claimed, const std::vector<uint8_t>& message)
{
    IpxDataPacket d{};
    std::memcpy(d.header.tag, IPX_TAG_TEXT[TAG_GNDN], IPX_TAG_SIZE);
    d.header.sender = claimed;
    std::memcpy(d.message, message.data(), message.size());
    std::vector<uint8_t> bytes(IPX_DATA_SIZE);
    std::memcpy(bytes.data(), &d, bytes.size());
    return bytes;
}

std::vector<uint8_t> delete_of(uint32_t id)
{
    std::vector<uint8_t> m(ServiceProvider::DeletePlayerMessageSize());
    ServiceProvider::EncodeDeletePlayerMessage(m.data(), id);
    return m;
}

std::vector<uint8_t> add_of(uint32_t id)
{
    std::vector<uint8_t> m(ServiceProvider::AddPlayerMessageSize("GHOST"));
    ServiceProvider::EncodeAddPlayerMessage(m.data(), id, "GHOST");
    return m;
}

// A record of the running exchanges' size, sequence 15 (taken whatever
// the running one).
std::vector<uint8_t> record_of(uint32_t slot)
{
    std::vector<uint8_t> m(15, 0xAB);
    ServiceProvider::EncodeMessageStub(m.data(), 11, USER_DATA_MSG, 15);
    m[4] = static_cast<uint8_t>(slot);
    return m;
}

std::vector<uint8_t> add_packet(uint32_t claimed, uint32_t id)
{
    IpxControlPacket c{};
    std::memcpy(c.header.tag, IPX_TAG_TEXT[TAG_GNSA], IPX_TAG_SIZE);
    c.header.sender = claimed;
    const std::vector<uint8_t> key = netpeer_key();
    std::memcpy(c.key, key.data(), IPX_KEY_SIZE);
    c.row.id = id;
    std::strcpy(c.row.name, "GHOST");
    set_ipx_socket(c.row.address, 0x4444);
    std::vector<uint8_t> bytes(IPX_CONTROL_SIZE);
    std::memcpy(bytes.data(), &c, bytes.size());
    return bytes;
}

// A game of three through a relay that drops nothing, so that the test can
// send from a member's address too, and a socket of the test's own on
// every player's peer list, in no session. While they play, the test sends
// the forged delete of the host, forged adds of ids in and out of range,
// and packets from a member's address claiming another id. Nobody is
// dropped, the host stays, every frame passes its check, all agree, and
// each player counts the packets it refused.
TEST(HostileSender, ForgedPacketsAreRefusedAndCountedAndTheGameGoesOn)
{
    harness::TestSocket stranger;
    Net net(3, 0, 1, true);
    ASSERT_TRUE(net.relay->ok());
    net.extra_peers.push_back(stranger.port);
    net.limit_ms = 120000;
    const auto players = harness::session(net, 3, {"lockstep 800 5 5", "poll 1000", "refusals"});
    // Each player's game socket: where its session queries and
    // advertisements to the peer list came from.
    std::map<uint16_t, uint16_t> socket_of;
    stranger.take_until(20000, [&](const std::vector<uint8_t>& d) {
        if (d.size() >= 30)
            socket_of[read_be16(&d[26])] = read_be16(&d[28]);
        return std::all_of(net.nodes.begin(), net.nodes.end(), [&](uint16_t n) { return socket_of.count(n) > 0; });
    });
    std::vector<uint16_t> sockets;
    for (uint16_t n : net.nodes) {
        ASSERT_TRUE(socket_of.count(n)) << "no socket seen for port " << n;
        sockets.push_back(socket_of[n]);
    }
    ASSERT_TRUE(players[0]->wait_for("frame 50 ", 60000)) << players[0]->output();
    constexpr uint16_t STRANGER_SOCKET = 0x4444;
    const auto from_stranger = [&](size_t to, const std::vector<uint8_t>& packet) {
        stranger.send(net.nodes[to], sockets[to], STRANGER_SOCKET, packet);
    };
    const auto from_member = [&](size_t from, size_t to, const std::vector<uint8_t>& packet) {
        net.relay->inject(from, to, sockets[to], sockets[from], packet);
    };
    std::vector<uint32_t> sent(3, 0);
    for (size_t client : {size_t{1}, size_t{2}}) {
        // The delete of the host in the host's name, and adds in its name
        // of an id in range and of one far out of it.
        from_stranger(client, data_packet(0, delete_of(0)));
        from_stranger(client, add_packet(0, 3));
        from_stranger(client, add_packet(0, 1215113));
        sent[client] += 3;
    }
    // At the host: an add in player 1's name, a record in player 2's.
    from_stranger(0, data_packet(1, add_of(4181999569u)));
    from_stranger(0, data_packet(2, record_of(2)));
    sent[0] += 2;
    // Player 2's address claiming the host's id, and player 1's.
    from_member(2, 1, data_packet(0, delete_of(0)));
    from_member(2, 0, data_packet(1, record_of(1)));
    sent[1] += 1;
    sent[0] += 1;
    // Player 1 under its own id: a delete of the host and an add, neither
    // its to ask.
    from_member(1, 2, data_packet(1, delete_of(0)));
    from_member(1, 2, add_packet(1, 3));
    sent[2] += 2;
    // The host's address: an add of an id at the largest number of players.
    from_member(0, 1, add_packet(0, 4));
    sent[1] += 1;
    for (Process* p : players)
        ASSERT_TRUE(p->wait_for_line("refused packets", 60000)) << p->output();
    harness::expect_same_run(players, 800);
    for (size_t i = 0; i < 3; ++i) {
        Process& p = *players[i];
        SCOPED_TRACE("player " + std::to_string(i));
        EXPECT_TRUE(p.lines("event left").empty()) << p.output();
        EXPECT_TRUE(p.lines("event host").empty()) << p.output();
        EXPECT_EQ(p.output().find("GHOST"), std::string::npos) << "a forged player was added";
        EXPECT_EQ(p.lines("refused packets").back(), "refused packets " + std::to_string(sent[i]));
    }
}

} // namespace
