// Leaving an IPX session, and players who fall silent, on the in-memory
// bus: the leaver's "GNSD" and its acknowledgements, the control broadcast
// that drops silent players, and a client told that a player left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/clock.h"
#include "tests/net/ipx_peer.h"

namespace {

// Every message the provider holds after one more pass, read in order.
std::vector<std::vector<uint8_t>> drain(IpxProviderTest& t)
{
    std::vector<std::vector<uint8_t>> out;
    if (t.provider->started)
        t.provider->PollPackets();
    for (std::vector<uint8_t> m = t.read(); !m.empty(); m = t.read())
        out.push_back(m);
    return out;
}

uint32_t type_of(const std::vector<uint8_t>& m) { return m[3]; }

struct IpxLeaveTest : IpxProviderTest {};

TEST_F(IpxLeaveTest, AHostLeavingASessionOfThreeTellsBothAndWaitsForTheirAcknowledgements)
{
    host();
    ScriptedPeer& a = peer();
    ScriptedPeer& b = peer(0x5001);
    join_peer(a, "A");
    join_peer(b, "B");
    // B acknowledges only the second "GNSD": the host sends it again.
    size_t b_leaves = 0;
    b.script = [&](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() == TAG_GNSD && ++b_leaves == 2)
            self.acknowledge(p, "B");
    };
    const uint32_t began = GaTimerMilliseconds();
    EXPECT_EQ(provider->Stop(), 0);
    const uint32_t took = GaTimerMilliseconds() - began;
    EXPECT_GE(took, IPX_STOP_PAUSE_MS);
    EXPECT_LT(took, IPX_STOP_PAUSE_MS + 10 * IPX_CONTROL_RESEND + 100);
    ASSERT_EQ(a.count(TAG_GNSD), 1u);
    ASSERT_EQ(b.count(TAG_GNSD), 2u);
    for (ScriptedPeer* p : {&a, &b}) {
        const auto leave = p->of(TAG_GNSD)[0].as<IpxControlPacket>();
        EXPECT_EQ(+leave.row.id, 0u);
        EXPECT_EQ(+leave.header.sender, 0u);
        EXPECT_STREQ(leave.row.name, "HOST");
    }
    // Nothing of the session is left.
    EXPECT_EQ(provider->started, 0u);
    EXPECT_EQ(provider->role, IPX_ROLE_NONE);
    EXPECT_EQ(provider->player_rows, nullptr);
    EXPECT_TRUE(drain(*this).empty());
}

TEST_F(IpxLeaveTest, LeavingASessionOfOneSendsNothing)
{
    host();
    provider_sent.sent.clear();
    EXPECT_EQ(provider->Stop(), 0);
    EXPECT_TRUE(provider_sent.sent.empty());
    EXPECT_EQ(provider->started, 0u);
    // Stop outside a session does nothing, and so does leaving twice.
    EXPECT_EQ(provider->Stop(), 0);
    EXPECT_TRUE(provider_sent.sent.empty());
}

TEST_F(IpxLeaveTest, APlayerSilentWhileAnotherJoinsIsDroppedAndOnlyThoseWhoAnsweredAreTold)
{
    host();
    ScriptedPeer& a = peer();
    ScriptedPeer& silent = peer(0x5001);
    join_peer(a, "A");
    join_peer(silent, "SILENT");
    drain(*this);
    silent.script = nullptr; // as a stopped process
    ScriptedPeer& late = peer(0x5002);
    const uint32_t began = GaTimerHundredths();
    join_peer(late, "LATE");
    // The broadcast of the newcomer waited its time, then told the others.
    EXPECT_GE(GaTimerHundredths() - began, IPX_CONTROL_WAIT);
    for (ScriptedPeer* told : {&a, &late}) {
        ASSERT_EQ(told->count(TAG_GNSD), 1u);
        EXPECT_EQ(+told->of(TAG_GNSD)[0].as<IpxControlPacket>().row.id, silent.id);
    }
    EXPECT_EQ(silent.count(TAG_GNSD), 0u);
    EXPECT_FALSE(ipx_row_in_use(provider->player_rows[silent.id]));
    EXPECT_EQ(+provider->host_info.player_count, 3);
    // The host put the newcomer in its slots, and no word of the silent one.
    const auto held = drain(*this);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(type_of(held[0]), ADD_PLAYER_MSG);
    EXPECT_EQ(read_le32(&held[0][4]), late.id);
}

TEST_F(IpxLeaveTest, APlayerWhoDoesNotAcknowledgeTheLeaveIsDroppedInTurn)
{
    host();
    ScriptedPeer& a = peer();
    ScriptedPeer& silent = peer(0x5001);
    join_peer(a, "A");
    join_peer(silent, "SILENT");
    silent.script = nullptr;
    // A acknowledges the newcomer but not the news of the silent player.
    a.script = [](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() == TAG_GNSA)
            self.acknowledge(p, "A");
    };
    ScriptedPeer& late = peer(0x5002);
    join_peer(late, "LATE");
    // LATE heard of both; A's row went after the second wait.
    const std::vector<PeerPacket> told = late.of(TAG_GNSD);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(+told[0].as<IpxControlPacket>().row.id, silent.id);
    EXPECT_EQ(+told[1].as<IpxControlPacket>().row.id, a.id);
    EXPECT_GE(a.count(TAG_GNSD), 2u); // sent again every second while unanswered
    EXPECT_FALSE(ipx_row_in_use(provider->player_rows[a.id]));
    EXPECT_FALSE(ipx_row_in_use(provider->player_rows[silent.id]));
    EXPECT_EQ(+provider->host_info.player_count, 2);
}

TEST_F(IpxLeaveTest, AClientToldOfALeaverAcknowledgesAndPassesItOn)
{
    ScriptedPeer& h = peer();
    HostModel model;
    play_host(h, model);
    add_rows(model, 3);
    init();
    // Two enumerations find the session, a third call joins it.
    provider->EnumerateSessions(nullptr, 0);
    provider->EnumerateSessions(nullptr, 0);
    SessionEntry* session = &provider->sessions[0];
    model.next_id = 3;
    h.script = [&, inner = h.script](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() == TAG_GNCJ && model.rows.size() == 3) {
            IpxPlayerRow own = p.as<IpxJoinRequest>().row;
            own.id = 3;
            model.rows.push_back(own);
        }
        inner(self, p);
    };
    ASSERT_EQ(provider->Join(session, "ME", nullptr), 0);
    ASSERT_EQ(provider->player_count, 4u);
    provider->send_sequences[2] = 9;
    provider->receive_sequences[2] = 4;
    h.send(provider->game_socket, h.control(TAG_GNSD, model.rows[2], 41));
    run_ms(10);
    const auto held = drain(*this);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(type_of(held[0]), DELETE_PLAYER_MSG);
    EXPECT_EQ(read_le32(&held[0][4]), 2u);
    ASSERT_EQ(h.count(TAG_GNSK), 1u);
    const auto ack = h.of(TAG_GNSK)[0].as<IpxControlPacket>();
    EXPECT_EQ(+ack.header.counter, 41);
    EXPECT_EQ(+ack.row.id, 3u);
    EXPECT_FALSE(ipx_row_in_use(provider->player_rows[2]));
    EXPECT_EQ(provider->send_sequences[2], 0);
    EXPECT_EQ(provider->receive_sequences[2], 0);
    EXPECT_EQ(+provider->client_info.player_count, 3);
}

TEST_F(IpxLeaveTest, SessionPacketsNamingRowsOutsideTheTableAreDropped)
{
    host();
    ScriptedPeer& a = peer();
    join_peer(a, "A");
    drain(*this);
    IpxPlayerRow stray = a.row("STRAY");
    for (uint32_t id : {5u, 31u, 40u, 0xFFFFFFFFu}) {
        stray.id = id;
        a.send(provider->game_socket, a.control(TAG_GNSA, stray, 1));
        a.send(provider->game_socket, a.control(TAG_GNSD, stray, 2));
    }
    run_ms(10);
    provider->PollPackets();
    EXPECT_EQ(a.count(TAG_GNSK), 0u);
    EXPECT_TRUE(drain(*this).empty());
    EXPECT_EQ(+provider->host_info.player_count, 2);
    EXPECT_TRUE(said("session packet for player 40 outside the rows"));
}

// (A name in a player-added packet's row: tests/net/ipx_forged_test.cpp.)
TEST_F(IpxLeaveTest, NamesFromJoinRequestsAreCutInsideTheirFields)
{
    host();
    ScriptedPeer& a = peer();
    // A join request whose name fills its field without an end.
    IpxJoinRequest request = a.join_request("");
    std::memset(request.row.name, 'N', sizeof request.row.name);
    a.behave_as_client("A");
    a.send(provider->game_socket, request);
    ASSERT_TRUE(poll_until([&] { return a.count(TAG_GNNP) == 1; }));
    EXPECT_EQ(std::string(provider->player_rows[1].name), std::string(31, 'N'));
    EXPECT_EQ(std::string(provider->players[1].name), std::string(31, 'N'));
}

} // namespace
