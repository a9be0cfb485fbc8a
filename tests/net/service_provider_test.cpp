// The provider's base class: its player table and session list, host
// migration, and the dispatch of received and sent messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net_fixture.h"
#include "net/service_provider.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Log = std::vector<std::string>;

// Each test gets a TestProvider with id 1 on its own TestBus, a Calls log that the callbacks write
// to, and a callback table copied from Calls::table(); Init gives the user value 42, which the add
// callback reports as "u42".
struct ProviderTest : NetTest {
    TestBus bus;
    TestProvider sp{bus, 1};
    Calls calls;
    MsgCallbackTable table{};

    void SetUp() override
    {
        NetTest::SetUp();
        // Calls::current is set before the table is used, so every callback entry logs into this
        // test's calls rather than another fixture's.
        Calls::current = &calls;
        table = Calls::table();
        ASSERT_EQ(sp.Init(NetAppId{{1, 2, 3, 4}}, 0, &table, 42), 0);
        // With local id 1, a Send to player 1 is handled in place instead of going onto the bus,
        // as the local-delivery test relies on.
        sp.local_id = 1;
    }

    // Builds an add-player message: one header word, the id word, then the name and its NUL. The
    // header length is the payload only, so "BEA" gives 4 + 3 + 1 = 8.
    Bytes add_message(uint32_t id, const std::string& name) const
    {
        return wire({header(static_cast<uint32_t>(name.size()) + 5, 1), id}, name + '\0');
    }
    std::vector<uint32_t> ids() const
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < sp.player_count; ++i)
            out.push_back(+sp.players[i].id);
        return out;
    }
};

// Player table.

TEST_F(ProviderTest, NamesAreCutToThirtyOneCharacters)
{
    // The lengths sit around the 31-character limit: 30 and 31 are kept whole, while 32 and 60 are
    // cut to 31; an empty name is accepted.
    const struct {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {1, 1}, {30, 30}, {31, 31}, {32, 31}, {60, 31}};
    uint32_t id = 10;
    for (const auto& c : cases) {
        ASSERT_EQ(sp.AddPlayer(id, std::string(c.length, 'N').c_str(), 0, 0), 0);
        // The entry checked is the last one, which holds only because each new id is appended at
        // the end of the table.
        EXPECT_EQ(std::string(sp.players[sp.player_count - 1].name), std::string(c.kept, 'N')) << c.length;
        ++id;
    }
}

// Ids 100 to 131 fill all 32 slots, so the 33rd distinct id is refused with -1 and a warning, and
// the count stays at 32.
TEST_F(ProviderTest, TheTableHoldsThirtyTwoPlayersAndEachIdOnce)
{
    for (uint32_t id = 100; id < 132; ++id)
        ASSERT_EQ(sp.AddPlayer(id, "P", 0, 0), 0);
    EXPECT_EQ(sp.AddPlayer(999, "LATE", 0, 0), -1);
    EXPECT_EQ(sp.player_count, 32u);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::AddPlayer() player table is full\n"));
    // A present id changes nothing, not even the name, also when full.
    EXPECT_EQ(sp.AddPlayer(105, "OTHER", 1, 1), 0);
    // Id 105 was the sixth one added, so it sits at index 5; neither its name nor its host flag is
    // replaced by the repeated add.
    EXPECT_STREQ(sp.players[5].name, "P");
    EXPECT_EQ(+sp.players[5].host, 0u);
    EXPECT_EQ(sp.player_count, 32u);
}

TEST_F(ProviderTest, DeletingKeepsTheOrderOfTheOthers)
{
    const struct {
        uint32_t deleted;
        std::vector<uint32_t> left;
    } cases[] = {{5, {6, 7}}, {6, {5, 7}}, {7, {5, 6}}, {8, {5, 6, 7}}};
    for (const auto& c : cases) {
        sp.ClearPlayers();
        sp.AddPlayer(5, "A", 0, 0);
        sp.AddPlayer(6, "B", 0, 0);
        sp.AddPlayer(7, "C", 0, 0);
        EXPECT_EQ(sp.DeletePlayer(c.deleted), 0);
        EXPECT_EQ(ids(), c.left) << c.deleted;
    }
    // After the first entry is deleted the names move up along with the ids, so whole entries
    // shift and not only the id field.
    sp.ClearPlayers();
    sp.AddPlayer(5, "A", 0, 0);
    sp.AddPlayer(6, "B", 0, 0);
    sp.AddPlayer(7, "C", 0, 0);
    sp.DeletePlayer(5);
    EXPECT_STREQ(sp.players[0].name, "B");
    EXPECT_STREQ(sp.players[1].name, "C");
}

TEST_F(ProviderTest, SessionsAreFoundOrAddedUpToThirtyTwo)
{
    // A known session id returns the same entry and keeps its first name; a 40-character name is
    // cut to 31.
    SessionEntry* first = sp.FindOrAddSession(70, "WARD");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(+first->in_use, 1u);
    EXPECT_STREQ(first->name, "WARD");
    EXPECT_EQ(sp.FindOrAddSession(70, "ELSE"), first);
    EXPECT_STREQ(first->name, "WARD");
    SessionEntry* cut = sp.FindOrAddSession(71, std::string(40, 'S').c_str());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::strlen(cut->name), 31u);
    // Ids 70 and 71 plus 72 to 101 make 32 sessions, so id 500 finds no free slot until
    // ClearSessions empties slot 0.
    for (uint32_t id = 72; id < 102; ++id)
        ASSERT_NE(sp.FindOrAddSession(id, "X"), nullptr);
    EXPECT_EQ(sp.FindOrAddSession(500, "FULL"), nullptr);
    sp.ClearSessions();
    EXPECT_EQ(sp.FindOrAddSession(500, "FREE"), &sp.sessions[0]);
}

TEST_F(ProviderTest, SetUpAndReleaseCountAndNote)
{
    // SetUp has already called Init once, so the count starts at 1 with the initialising note and
    // no "already setup" note.
    EXPECT_EQ(sp.setup_count, 1u);
    EXPECT_TRUE(said("  GaNETWORK : Initialising ServiceProvider\n"));
    EXPECT_FALSE(said("Service Provider already setup!\n"));
    sp.AddPlayer(3, "A", 0, 0);
    // A second set-up says so, goes on, and clears the players.
    EXPECT_EQ(sp.Init(NetAppId{}, 0, nullptr, 7), 0);
    EXPECT_TRUE(said("Service Provider already setup!\n"));
    EXPECT_EQ(sp.setup_count, 2u);
    EXPECT_EQ(sp.player_count, 0u);
    EXPECT_EQ(sp.callbacks, &table); // a null table keeps the one there
    EXPECT_EQ(sp.user_value, 7u);
    texts.clear();
    // With the count at 2, the first Release prints the "not setup" note. The second Release
    // brings the count to 0, prints the releasing line and clears started.
    sp.Release();
    EXPECT_TRUE(said("Service Provider not setup!\n"));
    texts.clear();
    sp.Release();
    EXPECT_TRUE(said("  GaNETWORK : Releasing ServiceProvider\n"));
    EXPECT_FALSE(said("not setup"));
    EXPECT_EQ(sp.setup_count, 0u);
    EXPECT_EQ(sp.started, 0u);
}

TEST_F(NetTest, AFreshProviderStartsWithTheNilCallbacks)
{
    // Before Init, the provider points at nil_callback_table, whose whole_message is null, whose
    // add only warns and whose user_data returns null, and every session slot up to index 31 is
    // free.
    TestBus bus;
    TestProvider fresh(bus, 4);
    EXPECT_EQ(fresh.callbacks, &nil_callback_table);
    EXPECT_EQ(fresh.local_id, 0u);
    EXPECT_EQ(fresh.player_count, 0u);
    EXPECT_EQ(+fresh.sessions[31].in_use, 0u);
    EXPECT_EQ(nil_callback_table.whole_message, nullptr);
    nil_callback_table.add(5, "ED", 0);
    EXPECT_TRUE(said("  WARNING network: NilAddMsgCallback(5, ED) hit\n"));
    EXPECT_EQ(nil_callback_table.user_data(1, 2, 3, 0), nullptr);
}

// Host migration.

// Three machines hold the same table; the host (id 1) leaves.
TEST_F(NetTest, TheSmallestIdLeftBecomesHostOnEveryMachine)
{
    TestBus bus;
    std::vector<uint32_t> new_hosts;
    // host_change must be a captureless lambda to convert to a plain function pointer, so it
    // reaches the result vector through a static pointer.
    static std::vector<uint32_t>* seen;
    seen = &new_hosts;
    MsgCallbackTable t{};
    t.host_change = [](uint32_t id, uint32_t) { seen->push_back(id); };
    // Each machine marks only its own player as local; ids are added as 1, 7, 3, 9, so the new
    // host is chosen by id and not by position in the table.
    for (uint32_t machine = 7; machine <= 9; machine += 1) {
        TestProvider p(bus, machine);
        p.Init(NetAppId{}, 0, &t, 0);
        p.AddPlayer(1, "HOST", 0, 1);
        p.AddPlayer(7, "A", machine == 7, 0);
        p.AddPlayer(3, "B", machine == 8, 0);
        p.AddPlayer(9, "C", machine == 9, 0);
        p.local_id = machine;
        // A delete message (type 2) for the host's id 1, received through the provider's normal
        // receive path and not by a direct MigrateHost call.
        p.deliver(1, wire({header(4, 2), 1}));
        ASSERT_EQ(p.Receive(RECEIVE_DELETE_PLAYER), 0);
        ASSERT_EQ(p.player_count, 3u);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(+p.players[i].host, p.players[i].id == 3 ? 1u : 0u);
    }
    EXPECT_EQ(new_hosts, (std::vector<uint32_t>{3, 3, 3}));
}

TEST_F(ProviderTest, MigrationComparesIdsUnsignedAndMovesOnlyFromTheHost)
{
    // Deleting a player who is not host, or an absent id, changes nothing and calls nothing. With
    // 0x80000000 and 0x7FFFFFFF left, an unsigned comparison picks 0x7FFFFFFF, where a signed one
    // would pick the negative-looking 0x80000000. A host left alone keeps the flag.
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> players; // id, host
        uint32_t deleted;
        Log calls;
        uint32_t host_after; // id with the flag, 0: as before
    } cases[] = {
        {"a player who is not host", {{1, 1}, {2, 0}, {3, 0}}, 3, {}, 1},
        {"an id not in the table", {{1, 1}, {2, 0}}, 8, {}, 1},
        {"ids above 2^31", {{5, 1}, {0x80000000u, 0}, {0x7FFFFFFFu, 0}}, 5, {"host 2147483647"}, 0x7FFFFFFF},
        {"the host alone", {{5, 1}}, 5, {}, 5},
    };
    for (const auto& c : cases) {
        sp.ClearPlayers();
        calls.log.clear();
        for (const auto& [id, host] : c.players)
            sp.AddPlayer(id, "P", 0, host);
        sp.MigrateHost(c.deleted);
        EXPECT_EQ(calls.log, c.calls) << c.what;
        uint32_t hosts = 0;
        for (uint32_t i = 0; i < sp.player_count; ++i)
            if (sp.players[i].host) {
                ++hosts;
                EXPECT_EQ(+sp.players[i].id, c.host_after) << c.what;
            }
        // Whatever the case, exactly one player holds the host flag afterwards.
        EXPECT_EQ(hosts, 1u) << c.what;
    }
}

// Receipt.

TEST_F(ProviderTest, AMessageOutsideTheMaskStaysFirstInLine)
{
    // A record (type 0) sits at the head of the queue. Since Receive does not skip a message its
    // mask excludes, the two adds behind it wait as well and nothing counts as taken.
    sp.deliver(2, wire({header(8, 0), 1, 2}));
    sp.deliver(2, add_message(2, "BEA"));
    sp.deliver(3, add_message(3, "CAL"));
    EXPECT_EQ(sp.Receive(RECEIVE_ADD_PLAYER), 0);
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(sp.pending(), 3u);
    EXPECT_EQ(sp.player_count, 0u);
    EXPECT_EQ(sp.MessagesTaken(), 0u); // a polling loop would wait
}

// A single Receive(RECEIVE_ALL) handles all five adds and then the first record, and stops there.
// "data 4 8 s9" is the sender 4, the size of header plus payload 8, and the third header field 9.
TEST_F(ProviderTest, OneCallDeliversEveryControlMessageAndOneRecord)
{
    for (uint32_t id = 2; id <= 6; ++id)
        sp.deliver(id, add_message(id, "P" + std::to_string(id)));
    sp.deliver(4, wire({header(4, 0, 9), 0xABCD}));
    sp.deliver(5, wire({header(4, 0), 0x1234}));
    ASSERT_EQ(sp.Receive(RECEIVE_ALL), 0);
    EXPECT_EQ(calls.log, (Log{"add 2 P2 u42", "add 3 P3 u42", "add 4 P4 u42", "add 5 P5 u42", "add 6 P6 u42",
                              "data 4 8 s9"}));
    EXPECT_EQ(ids(), (std::vector<uint32_t>{2, 3, 4, 5, 6}));
    // The record is copied into the user buffer header and all, so its first word is the header
    // itself.
    EXPECT_EQ(read_le32(calls.user_buffer), header(4, 0, 9));
    EXPECT_EQ(read_le32(calls.user_buffer + 4), 0xABCDu);
    // The second record waits for the next call.
    EXPECT_EQ(sp.pending(), 1u);
    // Six were taken: the five adds and the one record.
    EXPECT_EQ(sp.MessagesTaken(), 6u);
}

TEST_F(ProviderTest, EachTypeReachesItsCallback)
{
    // Each case pairs a message type with its mask bit. "system 2 3 k0" is sender 2, a payload of
    // 3 bytes and the kind taken from its first byte; "transfer 2 12" is sender 2 with the whole
    // 12-byte message. A mask without the type's bit leaves the message pending.
    const struct {
        const char* what;
        Bytes message;
        uint32_t mask;
        Log log;
        uint32_t left; // pending afterwards
    } cases[] = {
        {"delete", wire({header(4, 2), 9}), RECEIVE_DELETE_PLAYER, {"delete 9"}, 0},
        {"system message", wire({header(3, 4)}, std::string("\0ab", 3)), RECEIVE_SYSTEM_USER, {"system 2 3 k0"}, 0},
        {"request", wire({header(4, 5, 14), 6}), RECEIVE_REQUEST_EXCHANGE_DATA, {"request 6 s14"}, 0},
        {"request composite", wire({header(4, 6, 2), 6}), RECEIVE_REQUEST_COMPOSITE, {"composite 6 s2"}, 0},
        {"transfer", wire({header(8, 7), 1, 2}), RECEIVE_UNIDIRECTIONAL, {"transfer 2 12"}, 0},
        {"request outside the mask", wire({header(4, 5), 6}), RECEIVE_REQUEST_COMPOSITE, {}, 1},
        {"system message outside the mask", wire({header(1, 4)}, std::string("\0", 1)), 0x77, {}, 1},
        {"system messages look for control messages", wire({header(4, 6), 1}), RECEIVE_SYSTEM_MESSAGES,
         {"composite 1 s0"}, 0},
    };
    for (const auto& c : cases) {
        // Clearing the queue keeps a message left pending by an earlier case from blocking this
        // one.
        bus.queue.clear();
        calls.log.clear();
        sp.deliver(2, c.message);
        EXPECT_EQ(sp.Receive(c.mask), 0) << c.what;
        EXPECT_EQ(calls.log, c.log) << c.what;
        EXPECT_EQ(sp.pending(), c.left) << c.what;
    }
}

TEST_F(ProviderTest, ATransferEndsTheCallLikeARecord)
{
    // A transfer (type 7) stops the call the way a record does, so the add behind it stays
    // pending.
    sp.deliver(2, wire({header(4, 7), 1}));
    sp.deliver(2, add_message(2, "BEA"));
    EXPECT_EQ(sp.Receive(RECEIVE_ALL), 0);
    EXPECT_EQ(calls.log, (Log{"transfer 2 8"}));
    EXPECT_EQ(sp.pending(), 1u);
}

TEST_F(ProviderTest, ARecordWithoutABufferIsReadAndDropped)
{
    // With no buffer given, the first record is consumed without delivery and the call stops,
    // leaving the second. With user_data removed, the second is dropped with a warning.
    calls.give_buffer = false;
    sp.deliver(2, wire({header(4, 0), 1}));
    sp.deliver(2, wire({header(4, 0), 2}));
    EXPECT_EQ(sp.Receive(RECEIVE_USER_DATA), 0);
    EXPECT_EQ(sp.pending(), 1u);
    table.user_data = nullptr;
    EXPECT_EQ(sp.Receive(RECEIVE_USER_DATA), 0);
    EXPECT_EQ(sp.pending(), 0u);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::Receive() NIL target for userDataMsgCallbackProc\n"));
}

TEST_F(ProviderTest, ReceiptNeedsAnInitialisedProvider)
{
    // An uninitialised provider returns -1 and leaves the queue as it was.
    sp.initialised = 0;
    sp.deliver(2, add_message(2, "BEA"));
    EXPECT_EQ(sp.Receive(RECEIVE_ALL), -1);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::Receive() not initialised\n"));
    EXPECT_EQ(sp.pending(), 1u);
}

// Messages without a handler, and malformed ones, are consumed; what stands
// behind them is still delivered.
TEST_F(ProviderTest, UnhandledAndMalformedMessagesAreDropped)
{
    // Type 8 counts as out of range unless its mask bit is set and whole_message exists, which
    // this fixture's table lacks. A bad length is caught even for a record outside the mask, which
    // is then consumed where a well-formed one would block. The size checks cover fewer than the 4
    // header bytes, nothing at all, and 1100 payload bytes.
    const struct {
        const char* what;
        Bytes message;
        uint32_t mask;
        const char* warning;
    } cases[] = {
        {"type 3", wire({header(4, 3), 1}), RECEIVE_ALL, "messageType is out of range"},
        {"type 9", wire({header(0, 9)}), RECEIVE_ALL, "messageType is out of range"},
        {"type 255", wire({header(2, 255)}, "zz"), RECEIVE_ALL, "messageType is out of range"},
        {"type 8 without its mask bit", wire({header(0, 8)}), RECEIVE_ADD_PLAYER, "messageType is out of range"},
        {"type 8 without a tenth callback", wire({header(0, 8)}), RECEIVE_ALL, "messageType is out of range"},
        {"add: name without its NUL", wire({header(7, 1), 5}, "ABC"), RECEIVE_ALL, "payload too short"},
        {"add: id only", wire({header(4, 1), 5}), RECEIVE_ALL, "payload too short"},
        {"add: 2 bytes", wire({header(2, 1)}, "ab"), RECEIVE_ALL, "payload too short"},
        {"delete: 2-byte id", wire({header(2, 2)}, "ab"), RECEIVE_ALL, "payload too short"},
        {"system message without its kind", wire({header(0, 4)}), RECEIVE_ALL, "payload too short"},
        {"payload too short", wire({header(3, 5)}, "abc"), RECEIVE_ALL, "payload too short"},
        {"composite request, empty", wire({header(0, 6)}), RECEIVE_ALL, "payload too short"},
        {"header claims more than came", wire({header(10, 1), 5}, std::string("AB\0", 3)), RECEIVE_ALL,
         "header length disagrees"},
        {"header claims less than came", wire({header(4, 0), 5, 6, 7}), RECEIVE_ALL, "header length disagrees"},
        {"a record outside the mask with a bad length", wire({header(40, 0), 1}), RECEIVE_ADD_PLAYER,
         "header length disagrees"},
        {"less than a header", Bytes{1, 0}, RECEIVE_ALL, "size out of range"},
        {"nothing at all", Bytes{}, RECEIVE_ALL, "size out of range"},
        {"longer than the largest message", wire({header(1100, 0)}, std::string(1100, 'x')), RECEIVE_ALL,
         "size out of range"},
    };
    for (const auto& c : cases) {
        bus.queue.clear();
        calls.log.clear();
        texts.clear();
        sp.ClearPlayers();
        sp.deliver(2, c.message);
        // A valid add from player 3 follows each bad message, to show that receipt goes on past
        // it.
        sp.deliver(3, add_message(3, "CAL"));
        EXPECT_EQ(sp.Receive(c.mask), 0) << c.what;
        EXPECT_EQ(calls.log, (Log{"add 3 CAL u42"})) << c.what;
        EXPECT_EQ(ids(), (std::vector<uint32_t>{3})) << c.what;
        EXPECT_EQ(sp.pending(), 0u) << c.what;
        EXPECT_TRUE(said(c.warning)) << c.what;
    }
    // Every consumed message counts, malformed ones included: two per case.
    EXPECT_EQ(sp.MessagesTaken(), 2 * (sizeof cases / sizeof cases[0]));
}

TEST_F(ProviderTest, AWholeMessageGoesToItsOwnCopy)
{
    // Statics, because the callback is a captureless lambda; the provider passes the sender and a
    // separate heap copy of the whole message, which the callee must release with GaMemoryFree.
    static void* got;
    static uint32_t from;
    got = nullptr;
    table.whole_message = [](uint32_t sender, void* message) {
        from = sender;
        got = message;
    };
    const Bytes m = wire({header(5, 8), 0xCAFE}, "!");
    sp.deliver(6, m);
    EXPECT_EQ(sp.Receive(RECEIVE_WHOLE), 0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(from, 6u);
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(got), static_cast<uint8_t*>(got) + m.size()), m);
    EXPECT_EQ(GaMemoryFree(got), 1); // a heap block the callee owns
}

// Sending.

TEST_F(ProviderTest, SendingAsksForGuaranteedDeliveryOfControlMessages)
{
    for (uint32_t type = 0; type <= 8; ++type) {
        bus.sent.clear();
        const Bytes m = wire({header(4, type), 1});
        ASSERT_EQ(sp.Send(5, m.data()), 0) << type;
        ASSERT_EQ(bus.sent.size(), 1u);
        // Records (0), requests (5), composite requests (6) and whole messages (8) go
        // unguaranteed; types 1 to 4 and 7 go guaranteed; the bytes pass through unchanged.
        const bool guaranteed = type != 0 && type != 5 && type != 6 && type != 8;
        EXPECT_EQ(bus.sent[0].guaranteed, guaranteed ? 1u : 0u) << type;
        EXPECT_EQ(bus.sent[0].to, 5u);
        EXPECT_EQ(bus.sent[0].bytes, m);
    }
    // A failing bus turns into -1 with a warning; an uninitialised provider refuses before
    // sending.
    sp.send_result = -1;
    EXPECT_EQ(sp.Send(5, wire({header(4, 1), 1}).data()), -1);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::Send() failure on SendMessage()\n"));
    sp.initialised = 0;
    EXPECT_EQ(sp.Send(5, wire({header(4, 1), 1}).data()), -1);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::Send() not initialised\n"));
}

TEST_F(ProviderTest, MessagesToTheLocalPlayerAreDeliveredAtOnce)
{
    // Statics again, for the captureless callback; the whole-message case logs nothing but copies
    // its 8 bytes here.
    static uint8_t whole[8];
    table.whole_message = [](uint32_t, void* message) { std::memcpy(whole, message, 8); };
    const struct {
        const char* what;
        Bytes message;
        Log log;
    } cases[] = {
        {"record", wire({header(4, 0, 3), 0x55}), {"data 1 8 s3"}},
        {"add", add_message(8, "DEE"), {"add 8 DEE u42"}},
        {"delete", wire({header(4, 2), 8}), {"delete 8"}},
        {"reserved", wire({header(4, 3), 8}), {}},
        {"system message", wire({header(2, 4)}, std::string("\0q", 2)), {"system 1 2 k0"}},
        {"request", wire({header(4, 5, 7), 2}), {"request 2 s7"}},
        {"request composite", wire({header(4, 6, 1), 2}), {"composite 2 s1"}},
        {"transfer", wire({header(4, 7), 2}), {}},
        {"whole message", wire({header(4, 8), 0x77}), {}},
        {"type 12", wire({header(4, 12), 2}), {}},
    };
    // Sending to the local id runs the handlers directly and puts nothing on the bus. Types 3, 7
    // and 12 reach no callback, and the add then delete of id 8 leaves the table empty.
    for (const auto& c : cases) {
        calls.log.clear();
        texts.clear();
        EXPECT_EQ(sp.Send(1, c.message.data()), 0) << c.what;
        EXPECT_EQ(calls.log, c.log) << c.what;
        EXPECT_TRUE(bus.sent.empty()) << c.what;
    }
    EXPECT_EQ(read_le32(calls.user_buffer + 4), 0x55u);
    EXPECT_EQ(read_le32(whole + 4), 0x77u);
    EXPECT_EQ(ids(), std::vector<uint32_t>{});
    // A transfer to oneself is out of range.
    texts.clear();
    sp.Send(1, wire({header(4, 7), 2}).data());
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::Send() messageType is out of range\n"));
}

TEST_F(ProviderTest, BroadcastGoesToEveryoneButTheLocalAndTheNamedPlayer)
{
    // Player 1 is local, and the 12-byte add message (4 header, 4 id, "ABC" and its NUL) names
    // player 3, so only 2 and 4 receive it, both guaranteed.
    sp.AddPlayer(1, "ME", 1, 1);
    sp.AddPlayer(2, "B", 0, 0);
    sp.AddPlayer(3, "C", 0, 0);
    sp.AddPlayer(4, "D", 0, 0);
    Bytes m(12);
    ServiceProvider::EncodeAddPlayerMessage(m.data(), 3, "ABC");
    ASSERT_EQ(sp.BroadcastSystemMessage(m.data()), 0);
    ASSERT_EQ(bus.sent.size(), 2u);
    EXPECT_EQ(bus.sent[0].to, 2u);
    EXPECT_EQ(bus.sent[1].to, 4u);
    EXPECT_EQ(bus.sent[0].guaranteed, 1u);

    bus.sent.clear();
    sp.send_result = -1;
    // A delete naming player 4 goes to 2 and 3. Both sends are tried although each fails, and the
    // result is -1.
    EXPECT_EQ(sp.BroadcastSystemMessage(wire({header(4, 2), 4}).data()), -1);
    EXPECT_EQ(bus.sent.size(), 2u); // the failure stops no one
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::BroadcastSystemMessage() failure on SendMessage\n"));

    // A system message (type 4) is not a type this call broadcasts: the warning prints it as 04
    // and the call returns -1.
    EXPECT_EQ(sp.BroadcastSystemMessage(wire({header(4, 4), 4}).data()), -1);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::BroadcastSystemMessage() invalid MessageType: 04\n"));
}

} // namespace
