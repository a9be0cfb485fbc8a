// The IPX provider's sessions on the in-memory bus: hosting, discovery,
// listing and fetching the players of a session, and joining, each side
// against scripted peers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/clock.h"
#include "tests/net/ipx_peer.h"

namespace {

// What an enumeration reported (the callbacks' user value is 32 bits: no
// room for a pointer).
struct Seen {
    std::vector<std::string> names;
    std::vector<SessionEntry*> entries;
    // Static because the enumeration callback's user value is only 32 bits and cannot carry a
    // pointer, so `add` reaches the fixture's record through this; `enumerate` must set it before
    // each call.
    static inline Seen* current = nullptr;
    // Called once per listed session; appends the name and keeps the entry pointer so tests can
    // compare it with the provider's own storage. The 32-bit user value is ignored.
    static void add(SessionEntry* entry, uint32_t)
    {
        current->names.emplace_back(entry->name);
        current->entries.push_back(entry);
    }
};

// Adds enumeration helpers on top of the provider fixture; `seen` holds the results of the latest
// enumeration only.
struct IpxSessionTest : IpxProviderTest {
    Seen seen;
    // One enumeration; the names it reported.
    std::vector<std::string> enumerate()
    {
        // Reset first, so the names returned come from this call alone, then point the static hook
        // at this fixture's record.
        seen = Seen{};
        Seen::current = &seen;
        EXPECT_EQ(provider->EnumerateSessions(Seen::add, 0), 0);
        return seen.names;
    }
    // Enumerates until a session is listed; the entry.
    SessionEntry* find_session()
    {
        // Up to five enumerations 100 ms apart. Sessions are listed only on an enumeration after
        // the one that queried them, so at least two passes are needed. Returns null after about
        // half a second with nothing listed.
        for (int i = 0; i < 5; ++i) {
            if (!enumerate().empty())
                return seen.entries.front();
            run_ms(100);
        }
        return nullptr;
    }
};

// Rows are the larger of the player limit and five: 2, 4 and 5 players all give 5 rows, while 8
// gives 8 and 32 gives 32. A limit of 33 fails and leaves zero rows.
TEST_F(IpxSessionTest, HostingTakesAtLeastFiveRowsAndRefusesMoreThan32Players)
{
    const struct {
        uint32_t players;
        int result;
        uint32_t rows;
    } cases[] = {{2, 0, 5}, {4, 0, 5}, {5, 0, 5}, {8, 0, 8}, {32, 0, 32}, {33, -1, 0}};
    for (const auto& c : cases) {
        // A fresh provider for each case; it is released, deleted and nulled at the end, so the
        // next `init` starts clean.
        init();
        EXPECT_EQ(provider->Start("WARD", "HOST", c.players, nullptr), c.result) << c.players;
        EXPECT_EQ(provider->player_row_count, c.rows) << c.players;
        if (c.result == 0) {
            // After a successful start, the host is the only player. It sits at index 0 and is
            // marked both host and local.
            EXPECT_EQ(provider->role, IPX_ROLE_HOST);
            EXPECT_EQ(+provider->host_info.player_count, 1);
            EXPECT_EQ(provider->player_count, 1u);
            EXPECT_EQ(+provider->players[0].host, 1u);
            EXPECT_EQ(+provider->players[0].local, 1u);
        }
        provider->Release();
        delete provider;
        provider = nullptr;
    }
    // A provider that was never initialised refuses `Start` and logs a warning instead of hosting.
    IPXServiceProvider unready;
    EXPECT_EQ(unready.Start("WARD", "HOST", 4, nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: IPXServiceProvider::Start() not initialised\n"));
}

TEST_F(IpxSessionTest, AHostAdvertisesItsGameSocketUnderTheKeysName)
{
    // The listener is created before hosting so that it receives the advertisement sent when
    // `Start` runs.
    ScriptedPeer& listener = peer(SAP_SOCKET);
    host();
    run_ms(10);
    // Keeps only general SAP responses of the full response size; exactly one is expected within
    // 10 ms.
    const std::vector<PeerPacket> adverts = [&] {
        std::vector<PeerPacket> out;
        for (const PeerPacket& p : listener.received)
            if (p.bytes.size() == SAP_RESPONSE_SIZE && read_be16(p.bytes.data()) == SAP_GENERAL_RESPONSE)
                out.push_back(p);
        return out;
    }();
    ASSERT_EQ(adverts.size(), 1u);
    const uint8_t* a = adverts[0].bytes.data();
    // Response layout: big-endian service type at offset 2, then the name from offset 4, then node
    // and socket at their offsets, matching the provider's game socket.
    EXPECT_EQ(read_be16(a + 2), IPX_SERVICE_TYPE);
    EXPECT_STREQ(reinterpret_cast<const char*>(a + 4), "GN.GI.1234.beef.0.ffffffff.");
    EXPECT_EQ(std::memcmp(a + SAP_NODE_OFFSET, provider->game_socket.node, 6), 0);
    EXPECT_EQ(std::memcmp(a + SAP_SOCKET_OFFSET, provider->game_socket.socket, 2), 0);
}

TEST_F(IpxSessionTest, ASessionIsListedOnALaterEnumerationThanTheQuery)
{
    ScriptedPeer& h = peer();
    HostModel model;
    play_host(h, model);
    init();
    // The first enumeration only sends queries, so nothing is listed yet.
    EXPECT_TRUE(enumerate().empty());
    EXPECT_EQ(h.sent_count(TAG_GNHI), 1u); // the answer is on its way
    ASSERT_EQ(enumerate(), std::vector<std::string>{"LOBBY"});
    EXPECT_EQ(+seen.entries[0]->id, 0u);
    // The listed session's host node is taken from the answering peer's address.
    EXPECT_EQ(std::memcmp(provider->session_list[0].host.node, h.address.node, 6), 0);
}

TEST_F(IpxSessionTest, SessionsOfAnotherKeyAreNeverListed)
{
    // This peer's key differs from the test key only in its last word (0xFFFFFFFE instead of
    // 0xFFFFFFFF).
    ScriptedPeer& h = peer(0x5000, NetAppId{{0x1234, 0xBEEF, 0x0, 0xFFFFFFFE}});
    HostModel model;
    play_host(h, model);
    init();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(enumerate().empty());
    // No query is ever sent to it: its advertised name is rejected before any query goes out.
    EXPECT_EQ(h.count(TAG_GNQH), 0u);
    // Nor an unasked "GNHI" under that key.
    h.send(provider->game_socket, model.info(h, TAG_GNHI));
    EXPECT_TRUE(enumerate().empty());
}

TEST_F(IpxSessionTest, AnAdvertisementNamingAnotherNodeThanItsSenderIsDropped)
{
    ScriptedPeer& liar = peer();
    ScriptedPeer& victim = peer(0x5001);
    init();
    // Builds a SAP general response carrying the test key's name but whatever address is given, so
    // the named address and the sender can differ.
    const auto response = [&](const IpxAddress& named) {
        std::vector<uint8_t> r(SAP_RESPONSE_SIZE);
        write_be16(&r[0], SAP_GENERAL_RESPONSE);
        write_be16(&r[2], IPX_SERVICE_TYPE);
        std::snprintf(reinterpret_cast<char*>(&r[4]), 48, "%s", "GN.GI.1234.beef.0.ffffffff.");
        std::memcpy(&r[SAP_NETWORK_OFFSET], named.network, 4);
        std::memcpy(&r[SAP_NODE_OFFSET], named.node, 6);
        std::memcpy(&r[SAP_SOCKET_OFFSET], named.socket, 2);
        return r;
    };
    // Same node as the liar but a different network byte, so a mismatch in the network number
    // alone must also be dropped.
    IpxAddress other_network = liar.address;
    other_network.network[3] = 9;
    for (const IpxAddress& named : {victim.address, other_network}) {
        liar.send(provider->game_socket, response(named));
        EXPECT_TRUE(enumerate().empty());
        EXPECT_TRUE(enumerate().empty());
    }
    EXPECT_EQ(victim.count(TAG_GNQH), 0u);
    EXPECT_EQ(liar.count(TAG_GNQH), 0u);
    EXPECT_TRUE(said("advertised address is not its sender's"));
    // Its own address, from itself, is queried.
    liar.send(provider->game_socket, response(liar.address));
    enumerate();
    run_ms(10);
    EXPECT_EQ(liar.count(TAG_GNQH), 1u);
}

TEST_F(IpxSessionTest, AHostThatTakesNoMorePlayersAnswersNoQuery)
{
    // The host under test, and a seeker played by a peer.
    host();
    ScriptedPeer& seeker = peer();
    seeker.send(provider->game_socket, seeker.query(TAG_GNQH));
    // The first query is answered once while new players are allowed.
    ASSERT_TRUE(poll_until([&] { return seeker.count(TAG_GNHI) == 1; }));
    // After new players are disabled, a further query stays unanswered through two polls a second
    // apart.
    EXPECT_EQ(provider->EnableNewPlayers(0), 0);
    seeker.send(provider->game_socket, seeker.query(TAG_GNQH));
    provider->PollPackets();
    run_ms(1000);
    provider->PollPackets();
    EXPECT_EQ(seeker.count(TAG_GNHI), 1u);
}

TEST_F(IpxSessionTest, ASeekersRowExpiresThirtySecondsAfterTheLastAnswer)
{
    ScriptedPeer& h = peer();
    HostModel model;
    play_host(h, model);
    init();
    // The first enumeration queries and the second lists the session; the timer reading taken next
    // counts as the last answer.
    enumerate();
    ASSERT_EQ(enumerate().size(), 1u);
    const uint32_t answered = GaTimerHundredths();
    model.answering = false; // as a host that allows no more players
    // The session stays listed on each enumeration 5 s apart while fewer than IPX_SESSION_EXPIRY
    // hundredths have passed since that answer.
    while (GaTimerHundredths() - answered < IPX_SESSION_EXPIRY) {
        EXPECT_EQ(enumerate().size(), 1u) << GaTimerHundredths() - answered;
        run_ms(5000);
    }
    // 20 ms is two hundredths past the limit, enough for the row to lapse.
    run_ms(20);
    EXPECT_TRUE(enumerate().empty());
}

TEST_F(IpxSessionTest, WhileASessionRunsItsOneEntryIsReported)
{
    host(4, "THEATRE");
    // While hosting, the running session itself is reported, without any query, under its own
    // name.
    EXPECT_EQ(enumerate(), std::vector<std::string>{"THEATRE"});
    EXPECT_EQ(seen.entries[0], &provider->running_session);
}

TEST_F(IpxSessionTest, TheFirstJoinerTakesRowOneAndEveryPlayerHearsOfIt)
{
    host();
    ScriptedPeer& first = peer();
    join_peer(first, "FIRST");
    EXPECT_EQ(first.id, 1u);
    EXPECT_EQ(+provider->host_info.player_count, 2);
    EXPECT_TRUE(ipx_row_in_use(provider->player_rows[1]));
    EXPECT_STREQ(provider->player_rows[1].name, "FIRST");
    // The host put the added player into its own slots.
    const std::vector<uint8_t> added = read();
    ASSERT_EQ(added.size(), 4u + 4 + 6);
    EXPECT_EQ(added[3], ADD_PLAYER_MSG);
    EXPECT_EQ(read_le32(&added[4]), 1u);

    ScriptedPeer& second = peer(0x5001);
    join_peer(second, "SECOND");
    EXPECT_EQ(second.id, 2u);
    // The first player acknowledged the second's arrival.
    ASSERT_EQ(first.count(TAG_GNSA), 2u);
    EXPECT_EQ(+first.of(TAG_GNSA)[1].as<IpxControlPacket>().row.id, 2u);
    EXPECT_STREQ(first.of(TAG_GNSA)[1].as<IpxControlPacket>().row.name, "SECOND");
    // The host plus two joiners.
    EXPECT_EQ(provider->player_count, 3u);
}

TEST_F(IpxSessionTest, ARepeatedJoinRequestGetsTheSameRowAgain)
{
    host();
    ScriptedPeer& joiner = peer();
    // The first "GNNP" is lost: the joiner asks again a quarter second later.
    bool asked_again = false;
    // Records the id from each acceptance, but acknowledges a player notice only after both
    // acceptances have arrived.
    joiner.script = [&](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() == TAG_GNNP)
            self.id = p.as<IpxNewPlayerPacket>().row.id;
        if (p.tag() == TAG_GNSA && self.count(TAG_GNNP) >= 2)
            self.acknowledge(p);
    };
    const uint64_t sent_at = platform::clock().milliseconds();
    // Sends one repeat join request 250 ms after the first.
    joiner.tick = [&](ScriptedPeer& self) {
        if (!asked_again && platform::clock().milliseconds() >= sent_at + 250) {
            asked_again = true;
            self.send(provider->game_socket, self.join_request("JOINER"));
        }
    };
    joiner.send(provider->game_socket, joiner.join_request("JOINER"));
    ASSERT_TRUE(poll_until([&] { return joiner.count(TAG_GNNP) == 2 && joiner.count(TAG_GNSA) > 0; }));
    const auto first = joiner.of(TAG_GNNP)[0].as<IpxNewPlayerPacket>();
    const auto second = joiner.of(TAG_GNNP)[1].as<IpxNewPlayerPacket>();
    // Both acceptances name row 1; the player count stays at 2 and row 2 stays free, so the repeat
    // is not given a new row.
    EXPECT_EQ(+first.row.id, 1u);
    EXPECT_EQ(+second.row.id, 1u);
    EXPECT_EQ(+provider->host_info.player_count, 2);
    EXPECT_FALSE(ipx_row_in_use(provider->player_rows[2]));
}

TEST_F(IpxSessionTest, AFullSessionRefusesAtOnceAfterItsHostInformation)
{
    ScriptedPeer& h = peer();
    HostModel model;
    model.max_players = 2;
    play_host(h, model);
    add_rows(model, 2); // two players of two
    init();
    SessionEntry* session = find_session();
    ASSERT_NE(session, nullptr);
    const uint32_t began = GaTimerHundredths();
    // Refused from the host information alone, within 10 hundredths: no join request is sent, no
    // rows are allocated and the provider is not started.
    EXPECT_EQ(provider->Join(session, "LATE", nullptr), -1);
    EXPECT_LT(GaTimerHundredths() - began, 10u);
    EXPECT_EQ(h.count(TAG_GNCJ), 0u);
    EXPECT_EQ(provider->player_rows, nullptr);
    EXPECT_EQ(provider->started, 0u);
}

TEST_F(IpxSessionTest, AJoinerTakesItsIdFromTheHostAndItsPlayersPageByPage)
{
    ScriptedPeer& h = peer();
    HostModel model;
    model.max_players = 16;
    // Thirteen existing rows and a next id of 13 give the joiner id 13 in a session of 14.
    model.next_id = 13;
    play_host(h, model);
    add_rows(model, 13);
    init();
    SessionEntry* session = find_session();
    ASSERT_NE(session, nullptr);
    // The joiner's own row is the one the host added last.
    h.script = [&, inner = h.script](ScriptedPeer& self, const PeerPacket& p) {
        if (p.tag() == TAG_GNCJ && model.rows.size() == 13) {
            IpxPlayerRow own = p.as<IpxJoinRequest>().row;
            own.id = 13;
            model.rows.push_back(own);
        }
        inner(self, p);
    };
    ASSERT_EQ(provider->Join(session, "JOINER", nullptr), 0);
    EXPECT_EQ(provider->local_id, 13u);
    EXPECT_EQ(provider->role, IPX_ROLE_CLIENT);
    EXPECT_EQ(+provider->client_info.player_count, 14);
    // Page 0 is asked for again once the first page tells the total.
    EXPECT_EQ(model.pages_asked, (std::vector<uint32_t>{0, 0, 1, 2}));
    ASSERT_EQ(provider->player_count, 14u);
    // Every id has a row in use; only id 0 is the host and only id 13 is local.
    for (uint32_t id = 0; id < 14; ++id) {
        EXPECT_EQ(+provider->players[id].id, id);
        EXPECT_EQ(+provider->players[id].host, id == 0 ? 1u : 0u);
        EXPECT_EQ(+provider->players[id].local, id == 13 ? 1u : 0u);
        EXPECT_TRUE(ipx_row_in_use(provider->player_rows[id]));
    }
    EXPECT_STREQ(provider->players[7].name, "P7");
}

TEST_F(IpxSessionTest, ThirteenPlayersTakeThreePagesAndTheSeventhToTwelfthComeInPageOne)
{
    host(13);
    std::vector<ScriptedPeer*> joiners;
    // Joiners arrive in order and take ids 1 to 12.
    for (uint16_t k = 1; k < 13; ++k) {
        ScriptedPeer& j = peer(static_cast<uint16_t>(0x5000 + k));
        join_peer(j, "J" + std::to_string(k));
        EXPECT_EQ(j.id, k);
    }
    ScriptedPeer& enquirer = peer(0x5100);
    // Pages 3 and 0x2AAAAAAB get no answer. 0x2AAAAAAB × 6 is 0x100000002, which is 2 in 32 bits,
    // yet no page is sent for it.
    for (uint32_t page : {0u, 1u, 2u, 3u, 0x2AAAAAABu}) // the last would wrap six times over
        enquirer.send(provider->game_socket, enquirer.query(TAG_GNQP, page));
    ASSERT_TRUE(poll_until([&] { return enquirer.count(TAG_GNHP) == 3; }));
    // One more poll after the three pages arrive confirms that no fourth page follows.
    provider->PollPackets();
    ASSERT_EQ(enquirer.count(TAG_GNHP), 3u);
    const std::vector<PeerPacket> pages = enquirer.of(TAG_GNHP);
    // Each page carries its index and the total of 13. Row k of page n is id n×6+k when that id is
    // below 13, so page 2 holds only id 12 and its other rows are unused.
    for (uint32_t n = 0; n < 3; ++n) {
        const auto page = pages[n].as<IpxHostPlayersPacket>();
        EXPECT_EQ(+page.info.page_index, n);
        EXPECT_EQ(+page.info.player_count, 13);
        for (uint32_t k = 0; k < IPX_PAGE_ROWS; ++k) {
            const uint32_t id = n * IPX_PAGE_ROWS + k;
            if (id < 13) {
                EXPECT_EQ(+page.rows[k].id, id);
                EXPECT_TRUE(ipx_row_in_use(page.rows[k]));
            } else {
                EXPECT_FALSE(ipx_row_in_use(page.rows[k]));
            }
        }
    }
    // Row 0 of page 1 is id 6, the sixth joiner.
    EXPECT_STREQ(pages[1].as<IpxHostPlayersPacket>().rows[0].name, "J6");
}

TEST_F(IpxSessionTest, PlayersOfASessionNotJoinedAreListedWithTheHostMarked)
{
    ScriptedPeer& h = peer();
    HostModel model;
    model.max_players = 8;
    play_host(h, model);
    add_rows(model, 8);
    init();
    SessionEntry* session = find_session();
    ASSERT_NE(session, nullptr);
    // Static so that the captureless lambda passed as the callback can reach it.
    static std::vector<std::pair<uint32_t, uint32_t>> listed;
    listed.clear();
    EXPECT_EQ(provider->EnumeratePlayers(
                  session, [](PlayerEntry* e, uint32_t) { listed.emplace_back(+e->id, +e->host); }, 0),
              0);
    ASSERT_EQ(listed.size(), 8u);
    EXPECT_EQ(listed[0], std::make_pair(0u, 1u));
    EXPECT_EQ(listed[7], std::make_pair(7u, 0u));
    // Eight players span pages 0 and 1, with page 0 asked for twice.
    EXPECT_EQ(model.pages_asked, (std::vector<uint32_t>{0, 0, 1}));

    // A host that stops answering: 10 s without progress frees the row.
    model.answering = false;
    // With no script the host answers nothing at all.
    h.script = nullptr;
    const uint32_t began = GaTimerHundredths();
    // Fails only after IPX_PAGE_PROGRESS_WAIT without progress and clears the session's
    // `time_seen`; a later call on the same entry returns 0.
    EXPECT_EQ(provider->EnumeratePlayers(
                  session, [](PlayerEntry*, uint32_t) {}, 0),
              -1);
    EXPECT_GE(GaTimerHundredths() - began, IPX_PAGE_PROGRESS_WAIT);
    EXPECT_EQ(provider->session_list[0].time_seen, 0u);
    EXPECT_EQ(provider->EnumeratePlayers(
                  session, [](PlayerEntry*, uint32_t) {}, 0),
              0);
}

TEST_F(IpxSessionTest, PagesAnnouncingMorePlayersThanTheRowsFillOnlyTheRowsTaken)
{
    ScriptedPeer& h = peer();
    HostModel model;
    // The host information's limit of 4 gives 5 rows, while nine players are added to the model.
    model.max_players = 4; // the "GNHI": five rows are taken
    play_host(h, model);
    add_rows(model, 9);
    model.next_id = 2;
    // The "GNHI" says one player of four, the pages nine of nine.
    h.script = [&, inner = h.script](ScriptedPeer& self, const PeerPacket& p) {
        // The host information claims 1 player with a largest count of 4; the pages claim 9 of 9.
        model.players_claimed = p.tag() == TAG_GNQP ? 9 : 1;
        model.largest_claimed = p.tag() == TAG_GNQP ? 9 : 4;
        inner(self, p);
    };
    init();
    SessionEntry* session = find_session();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(provider->Join(session, "JOINER", nullptr), 0);
    // Rows stay at the five set from the host information; ids 5 to 8 are logged and skipped,
    // while `client_info` keeps the pages' total of 9.
    EXPECT_EQ(provider->player_row_count, 5u);
    EXPECT_EQ(provider->player_count, 5u); // ids 5 to 8 have no row to go to
    EXPECT_TRUE(said("player id 8 outside the rows"));
    EXPECT_EQ(+provider->client_info.player_count, 9);
}

TEST_F(IpxSessionTest, AnAcceptanceGivingAnIdOutsideTheRowsIsNotTaken)
{
    ScriptedPeer& h = peer();
    HostModel model;
    play_host(h, model);
    init();
    SessionEntry* session = find_session();
    ASSERT_NE(session, nullptr);
    for (uint32_t id : {5u, 32u, 0x80000000u}) {
        model.next_id = id;
        const uint32_t began = GaTimerHundredths();
        // Each acceptance names an id beyond the rows, so `Join` keeps retrying until
        // IPX_JOIN_WAIT has passed, then fails with no rows allocated and the provider not
        // started.
        EXPECT_EQ(provider->Join(session, "JOINER", nullptr), -1) << id;
        EXPECT_GT(GaTimerHundredths() - began, IPX_JOIN_WAIT);
        EXPECT_EQ(provider->player_rows, nullptr);
        EXPECT_EQ(provider->started, 0u);
        // Asked again every quarter second meanwhile.
        EXPECT_GE(h.count(TAG_GNCJ), 30u);
        // Cleared so the next case counts only its own join requests.
        h.received.clear();
    }
    EXPECT_TRUE(said("player id 5 outside the rows"));
}

} // namespace
