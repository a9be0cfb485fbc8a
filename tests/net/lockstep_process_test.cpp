// The lock-step exchange and paged transfer between driver processes over
// IPX-over-UDP on loopback: three and four players for a thousand frames,
// a player joining late, loss through the relay, a host and a client
// stopped mid-game, and a 400,000-byte block.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/net/lockstep_session.h"

namespace {

using harness::Net;
using harness::Process;

using harness::expect_same_run;
using harness::Frame;
using harness::frames_of;
using harness::session;
using harness::Stall;
using harness::stalls_of;
using Summary = harness::LockstepSummary;
const auto summary = harness::lockstep_summary;

// The wait until the eleventh time-out with base b: b, 2b, 3(b + 100), ...
// 11(b + 900), all told 66b + 37,500 ms, when the base grows freely; at the
// least 66b, when the base already stands at its ceiling.
uint32_t drop_after(uint32_t b)
{
    uint32_t total = b;
    for (uint32_t n = 2; n <= 11; ++n)
        total += n * (b + 100 * (n - 2));
    return total;
}
uint32_t drop_at_least(uint32_t b) { return 66 * b; }

TEST(LockstepProcesses, ThreePlayersExchangeAThousandFramesWithEqualComposites)
{
    Net net(3);
    const auto players = session(net, 3, {"lockstep 1000 9", "poll 1500"});
    for (Process* p : players)
        EXPECT_EQ(p->finish(60000), 0) << p->output();
    expect_same_run(players, 1000);
    // The sequence ran 0 to 14 and wrapped, on every machine alike.
    for (Process* p : players) {
        const std::vector<Frame> f = frames_of(*p);
        ASSERT_EQ(f.size(), 1000u);
        for (uint32_t k = 0; k < 1000; ++k)
            ASSERT_EQ(f[k].sequence, k % 15) << k;
    }
}

// The two first players exchange until the newcomer has run its frames,
// however long its join takes on a loaded machine (with a fixed number of
// their own they could end first); the test ends them then, a frame apart
// perhaps, and compares their frames as far as both went.
TEST(LockstepProcesses, APlayerJoiningAfterTheExchangesBeganIsAcceptedAndTakesTheSequence)
{
    Net net(3);
    net.limit_ms = 150000;
    // Frames of a few milliseconds' work: the newcomer comes while they run.
    std::vector<Process*> players = session(net, 2, {"lockstep 100000 4 10"});
    ASSERT_TRUE(players[0]->wait_for("frame 100 ", 20000)) << players[0]->output();
    Process& late = net.start(2, {"--name", "LATE", "join WARD 10000", "lockstep 150 4"});
    EXPECT_EQ(late.finish(120000), 0) << late.output();
    // Its first record went with 15 and was taken; its composites are a run
    // of the host's, sequences and all.
    EXPECT_EQ(late.lines("first own-record sequence 15").size(), 1u) << late.output();
    const Summary s = summary(late);
    EXPECT_EQ(s.failed, 0u);
    const std::vector<Frame> mine = frames_of(late);
    ASSERT_EQ(mine.size(), 150u);
    ASSERT_TRUE(players[0]->wait_for(mine.back().hash, 20000)) << players[0]->output();
    for (Process* p : players)
        p->finish(0);
    const std::vector<Frame> host = frames_of(*players[0]);
    const std::vector<Frame> other = frames_of(*players[1]);
    ASSERT_GE(other.size(), 100u);
    for (size_t k = 0; k < std::min(host.size(), other.size()); ++k) {
        ASSERT_EQ(host[k].hash, other[k].hash) << k;
        ASSERT_EQ(host[k].sequence, k % 15) << k;
    }
    for (Process* p : players)
        EXPECT_TRUE(p->lines("check failed").empty()) << p->output();
    const auto at = std::find_if(host.begin(), host.end(), [&](const Frame& f) { return f.hash == mine[0].hash; });
    ASSERT_NE(at, host.end());
    ASSERT_GE(static_cast<size_t>(host.end() - at), mine.size());
    for (size_t k = 0; k < mine.size(); ++k) {
        EXPECT_EQ(mine[k].hash, at[static_cast<long>(k)].hash) << k;
        EXPECT_EQ(mine[k].sequence, at[static_cast<long>(k)].sequence) << k;
    }
}

TEST(LockstepProcesses, FourPlayersExchangeAThousandFramesWithEqualComposites)
{
    Net net(4);
    const auto players = session(net, 4, {"lockstep 1000 11", "poll 1500"});
    for (Process* p : players)
        EXPECT_EQ(p->finish(60000), 0) << p->output();
    expect_same_run(players, 1000);
}

TEST(LockstepProcesses, FourPlayersThroughARelayThatDropsAFewDatagramsStillAgree)
{
    Net net(4, 20, 77);
    ASSERT_TRUE(net.relay->ok());
    net.limit_ms = 90000;
    const auto players = session(net, 4, {"lockstep 100 12", "poll 3000"});
    for (Process* p : players)
        EXPECT_EQ(p->finish(90000), 0) << p->output();
    expect_same_run(players, 100);
    EXPECT_GT(net.relay->dropped(), 0u);
}

// The host falls silent after its hundredth exchange (it stops polling, as
// a stopped machine would). It goes quiet between two exchanges, once it
// has sent that exchange's composite to both clients: a stop from outside
// could land between its two sends, leaving the clients a frame apart.
TEST(LockstepProcesses, AStoppedHostIsDroppedByEachClientAndTheLowestIdLeftTakesOver)
{
    Net net(3);
    net.limit_ms = 150000;
    std::vector<Process*> players;
    players.push_back(&net.start(
        0, {"--name", "HOST", "host WARD", "wait-players 3 15000", "lockstep 100 21", "say silent", "sleep 150000"}));
    ASSERT_TRUE(players[0]->wait_for("hosting WARD", 5000)) << players[0]->output();
    for (size_t i = 1; i < 3; ++i) {
        players.push_back(&net.start(i, {"--name", "P" + std::to_string(i), "join WARD 10000", "wait-players 3 15000",
                                         "lockstep 400 21", "poll 1500"}));
        ASSERT_TRUE(players[i]->wait_for("joined WARD slot " + std::to_string(i), 15000)) << players[i]->output();
    }
    Process& host = *players[0];
    ASSERT_TRUE(host.wait_for("silent", 60000)) << host.output();
    // Their leaving would wait for the silent host's acknowledgement: the
    // test ends them once they have served each other's last requests.
    for (size_t i = 1; i < 3; ++i)
        ASSERT_TRUE(players[i]->wait_for_line("lockstep frames", 150000)) << players[i]->output();
    std::vector<Stall> drops;
    for (size_t i = 1; i < 3; ++i) {
        Process& p = *players[i];
        p.finish(2000);
        // Each dropped the host on its own after its eleven time-outs.
        EXPECT_EQ(p.lines("event host 1").size(), 1u) << p.output();
        EXPECT_EQ(p.lines("event left 0").size(), 1u) << p.output();
        EXPECT_TRUE(p.lines("event left 1").empty()) << p.output();
        EXPECT_TRUE(p.lines("event left 2").empty()) << p.output();
        // The exchange the silence stalled: the one after the host's last.
        const std::vector<Stall> stalls = stalls_of(p);
        const auto drop = std::find_if(stalls.begin(), stalls.end(), [](const Stall& s) { return s.frame == 100; });
        ASSERT_NE(drop, stalls.end()) << p.output();
        drops.push_back(*drop);
    }
    host.signal(SIGKILL);
    // Each waited its whole series; the one who took over first may wait
    // on, as the new host, until the other has finished its own series.
    // Each wait ends at the first clock step past it; the margin allows
    // those steps, the slices the process waits in, and a loaded machine.
    const uint32_t last_due = std::max(drop_after(drops[0].base), drop_after(drops[1].base));
    for (const Stall& drop : drops) {
        EXPECT_GE(drop.ms, drop_at_least(drop.base)) << "base " << drop.base;
        EXPECT_LE(drop.ms, last_due + 2500) << "base " << drop.base;
    }
    // The two went on together.
    const Summary a = summary(*players[1]);
    const Summary b = summary(*players[2]);
    EXPECT_EQ(a.frames, 400u);
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.sequence, b.sequence);
    EXPECT_EQ(a.failed, 0u);
    EXPECT_EQ(b.failed, 0u);
}

TEST(LockstepProcesses, AStoppedClientIsDroppedByTheHostAndTheOtherClientHearsOfIt)
{
    Net net(3);
    net.limit_ms = 150000;
    // The host takes no frame time; the other client does, so that its own
    // wait for the host ends after the host's drop.
    std::vector<Process*> players;
    players.push_back(
        &net.start(0, {"--name", "HOST", "host WARD", "wait-players 3 15000", "lockstep 150 31", "poll 1500"}));
    ASSERT_TRUE(players[0]->wait_for("hosting WARD", 5000));
    players.push_back(&net.start(
        1, {"--name", "OTHER", "join WARD 10000", "wait-players 3 15000", "lockstep 150 31 30", "poll 1500"}));
    ASSERT_TRUE(players[1]->wait_for("joined WARD slot 1", 15000)) << players[1]->output();
    Process& silent = net.start(2, {"--name", "SILENT", "join WARD 10000", "wait-players 3 15000", "lockstep 150 31"});
    ASSERT_TRUE(silent.wait_for("frame 50 ", 30000)) << silent.output();
    silent.signal(SIGSTOP);
    for (Process* p : players)
        ASSERT_TRUE(p->wait_for_line("lockstep frames", 150000)) << p->output();
    for (Process* p : players) {
        p->finish(2000);
        // Inactive on both: the host dropped it, the other heard of it.
        EXPECT_EQ(p->lines("event left 2").size(), 1u) << p->output();
        EXPECT_TRUE(p->lines("event host").empty()) << p->output();
    }
    silent.signal(SIGKILL);
    const std::vector<Stall> stalls = stalls_of(*players[0]);
    ASSERT_FALSE(stalls.empty()) << players[0]->output();
    const Stall drop = stalls.back();
    EXPECT_GT(drop.frame, 0u);
    EXPECT_GE(drop.ms, drop_at_least(drop.base));
    EXPECT_LE(drop.ms, drop_after(drop.base) + 2500);
    const Summary h = summary(*players[0]);
    const Summary o = summary(*players[1]);
    EXPECT_EQ(h.frames, 150u);
    EXPECT_EQ(h.digest, o.digest);
    EXPECT_EQ(h.failed, 0u);
    EXPECT_EQ(o.failed, 0u);
}

TEST(LockstepProcesses, A400000ByteBlockArrivesWhole)
{
    const struct {
        const char* what;
        uint32_t loss_per_mille;
    } cases[] = {{"directly", 0}, {"through the relay", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Net net(2, c.loss_per_mille, 5);
        net.limit_ms = 120000;
        Process& host = net.start(
            0, {"--name", "HOST", "host WARD", "wait-players 2 15000", "transfer-send 1 400000 5", "poll 1500"});
        ASSERT_TRUE(host.wait_for("hosting WARD", 5000));
        Process& receiver = net.start(1, {"--name", "RECEIVER", "join WARD 15000", "wait-players 2 15000",
                                          "transfer-receive 0 400000 5", "poll 500"});
        EXPECT_EQ(receiver.finish(120000), 0) << receiver.output();
        EXPECT_EQ(host.finish(20000), 0) << host.output();
        EXPECT_EQ(receiver.lines("transfer received 400000 intact").size(), 1u) << receiver.output();
        EXPECT_EQ(host.lines("transfer sent 400000 result 0").size(), 1u) << host.output();
    }
}

} // namespace
