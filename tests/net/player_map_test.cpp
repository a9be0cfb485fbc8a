// The player map: slots given in order of arrival and kept when a player
// leaves, the same on the host and on the machines that join, which copy
// the host's map; the map request and reply; joining without a reply.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/clock.h"
#include "net_fixture.h"
#include "net/player_map.h"
#include "net/service_provider.h"

namespace {

using Bytes = std::vector<uint8_t>;

const NetAppId MAP_APP{{7, 7, 7, 7}};

struct MapRow {
    uint32_t id;
    uint32_t active;
    std::string name;
};

// A player map as the host sends it, row by row.
Bytes map_bytes(const std::vector<MapRow>& rows, bool terminate = true)
{
    Bytes out;
    for (const MapRow& r : rows) {
        append_le32(out, r.id);
        append_le32(out, r.active);
        append_le32(out, 0);
        uint8_t* name = append_bytes(out, 32);
        std::memset(name, terminate ? 0 : 'X', 32);
        std::memcpy(name, r.name.data(), std::min<size_t>(r.name.size(), 32));
    }
    return out;
}

Bytes map_reply(const std::vector<MapRow>& rows, bool terminate = true)
{
    const Bytes map = map_bytes(rows, terminate);
    // The header's length counts the kind byte plus the rows: with four rows, 1 + 176 = 177.
    Bytes out = wire({header(static_cast<uint32_t>(map.size()) + 1, 4)});
    out.push_back(SU_PLAYER_MAP_MSG);
    out.insert(out.end(), map.begin(), map.end());
    return out;
}

Bytes add_message(uint32_t id, const std::string& name)
{
    // The length counts the id word, the name and its terminator: "AMY" gives 4 + 3 + 1 = 8.
    return wire({header(static_cast<uint32_t>(name.size()) + 5, 1), id}, name + '\0');
}

struct PlayerMapTest : NetTest {
    TestBus bus;
    NetPlayerInfo info[MAX_MAP_ROWS]; // as many rows as any test asks for
    // The factory lambda captures nothing, so it reads the bus and the id from these statics.
    // `become` sets next_id before the provider is created.
    static inline TestBus* bus_for_factory = nullptr;
    static inline uint32_t next_id = 0;

    void SetUp() override
    {
        NetTest::SetUp();
        bus_for_factory = &bus;
        provider_factories().ipx = []() -> ServiceProvider* { return new TestProvider(*bus_for_factory, next_id); };
        std::memset(info, 0, sizeof info);
    }

    // This machine takes the role of the player with provider id `id`.
    TestProvider& become(uint32_t id, uint32_t players = 4)
    {
        // Stops any earlier provider and empties the bus, so each role starts with no queued or
        // sent traffic.
        if (network_state().provider)
            GaNetwork_Stop();
        bus.queue.clear();
        bus.sent.clear();
        next_id = id;
        EXPECT_EQ(GaNetwork_InitByServiceType(1, MAP_APP, players, nullptr, 0, info, nullptr), 0);
        return *static_cast<TestProvider*>(network_state().provider);
    }

    // Draws each slot as "id:name" or "-", and checks along the way that the caller's info array
    // matches the map row for row.
    std::vector<std::string> slots() const
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < network_state().max_players; ++i) {
            const PlayerMapEntry& row = network_state().player_map[i];
            out.push_back(row.active ? std::to_string(row.id) + ":" + row.name : "-");
            // The caller's array follows the map.
            EXPECT_EQ(info[i].active, +row.active) << i;
            if (row.active) {
                EXPECT_STREQ(info[i].name, row.name) << i;
            }
        }
        return out;
    }
};

TEST_F(PlayerMapTest, ALeaversSlotGoesToTheNextArrivalOnEveryMachine)
{
    // The host: players arrive in order, the one of slot 1 leaves, a new one comes.
    TestProvider& host = become(0);
    uint32_t index = 9;
    ASSERT_EQ(GaNetwork_Create("WARD", "HOST", &index, nullptr), 0);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(host.new_players, 1);
    EXPECT_TRUE(said("NEW PLAYERS ARE ALLOWED TO JOIN\n"));
    host.deliver(5, add_message(5, "AMY"));
    host.deliver(6, add_message(6, "BEN"));
    host.deliver(7, add_message(7, "CY"));
    ASSERT_EQ(GaNetwork_GetPlayerInfo(), 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"0:HOST", "5:AMY", "6:BEN", "7:CY"}));
    // This message has length 4 and carries id 5; it frees AMY's slot 1 while slots 2 and 3 keep
    // their players.
    host.deliver(5, wire({header(4, 2), 5}));
    ASSERT_EQ(GaNetwork_GetPlayerInfo(), 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"0:HOST", "-", "6:BEN", "7:CY"}));
    // DOT takes the first free slot, slot 1, not a slot after CY.
    host.deliver(8, add_message(8, "DOT"));
    ASSERT_EQ(GaNetwork_GetPlayerInfo(), 0);
    const std::vector<std::string> on_host = slots();
    EXPECT_EQ(on_host, (std::vector<std::string>{"0:HOST", "8:DOT", "6:BEN", "7:CY"}));

    // Two joiners copy the map the host had before DOT came, then see DOT arrive.
    const std::vector<MapRow> before_dot = {{0, 1, "HOST"}, {5, 0, "AMY"}, {6, 1, "BEN"}, {7, 1, "CY"}};
    for (uint32_t id : {6u, 7u}) {
        TestProvider& joiner = become(id);
        // The map is queued before the join, so Join finds it without waiting. DOT's arrival then
        // fills slot 1 on the joiner as it did on the host.
        joiner.deliver(0, map_reply(before_dot));
        joiner.deliver(8, add_message(8, "DOT"));
        uint32_t local = 9;
        SessionEntry session{};
        ASSERT_EQ(GaNetwork_Join(&session, id == 6 ? "BEN" : "CY", &local, nullptr), 0) << id;
        // The joiner's own index is the slot of its id in the copied map: id 6 is in slot 2 and id
        // 7 in slot 3.
        EXPECT_EQ(local, id == 6 ? 2u : 3u);
        ASSERT_EQ(GaNetwork_GetPlayerInfo(), 0);
        EXPECT_EQ(slots(), on_host) << id;
        // The map was asked of id 0, the host, with the kind byte alone.
        ASSERT_FALSE(bus.sent.empty());
        EXPECT_EQ(bus.sent[0].to, 0u);
        // The request is the header with length 1 (kind 4 in the top byte, little-endian) followed
        // only by the kind byte, sent to the host with guaranteed delivery.
        EXPECT_EQ(bus.sent[0].bytes, (Bytes{0x01, 0x00, 0x00, 0x04, SU_PLAYER_MAP_MSG}));
        EXPECT_EQ(bus.sent[0].guaranteed, 1u);
    }
}

TEST_F(PlayerMapTest, AKnownIdChangesNothing)
{
    become(0);
    network_state().max_players = 4;
    AddMsgCallback(5, "AMY", 0);
    // A second add with a known id keeps the first name and the first slot.
    AddMsgCallback(5, "OTHER", 0);
    AddMsgCallback(6, "BEN", 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"5:AMY", "6:BEN", "-", "-"}));
    // A full map refuses the fifth.
    AddMsgCallback(7, "CY", 0);
    AddMsgCallback(8, "DOT", 0);
    PlayerEntry late{};
    late.id = 9;
    // All four slots are taken, so id 9 is refused, and a null entry is refused as well.
    EXPECT_EQ(AddToPlayerMap(&late), -1);
    EXPECT_EQ(AddToPlayerMap(nullptr), -1);
    uint32_t id = 7;
    // A known id returns 1 and is replaced by its slot: id 7 sits in slot 2.
    EXPECT_EQ(PlayerIdToIndex(&id), 1);
    EXPECT_EQ(id, 2u);
    id = 9;
    // An unknown id returns 0 and is left unchanged.
    EXPECT_EQ(PlayerIdToIndex(&id), 0);
    EXPECT_EQ(id, 9u);
}

TEST_F(PlayerMapTest, LeavingClearsTheSlotAndTheCallersRow)
{
    become(0);
    AddMsgCallback(5, "AMY", 0);
    HostMsgCallback(5, 0);
    EXPECT_EQ(network_state().host_id, 5u);
    DeleteMsgCallback(5, 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"-", "-", "-", "-"}));
    uint32_t id = 5;
    EXPECT_EQ(PlayerIdToIndex(&id), 0);
    // Without the caller's array the map still changes.
    AddMsgCallback(6, "BEN", 0);
    network_state().player_info = nullptr;
    DeleteMsgCallback(6, 0);
    EXPECT_TRUE(said("  WARNING network: DeleteMsgCallback() NULL localPlayerInfoPtr\n"));
    EXPECT_EQ(+network_state().player_map[0].active, 0u);
}

TEST_F(PlayerMapTest, ARequestIsAnsweredWithTheWholeMap)
{
    TestProvider& host = become(0);
    uint32_t index = 0;
    ASSERT_EQ(GaNetwork_Create("WARD", "HOST", &index, nullptr), 0);
    // Set by hand to check that `received` is copied into the reply.
    network_state().player_map[0].received = 1;
    const uint8_t request[] = {SU_PLAYER_MAP_MSG};
    SystemUserMsgCallback(5, request, 1, 0);
    ASSERT_EQ(bus.sent.size(), 1u);
    const Bytes& reply = bus.sent[0].bytes;
    EXPECT_EQ(bus.sent[0].to, 5u);
    // A 4-byte header, one kind byte and four 44-byte rows make 181 bytes.
    ASSERT_EQ(reply.size(), 4u + 1 + 4 * 44);
    EXPECT_EQ(read_le32(reply.data()), header(177, 4));
    EXPECT_EQ(reply[4], SU_PLAYER_MAP_MSG);
    EXPECT_EQ(read_le32(reply.data() + 5), 0u);      // id
    EXPECT_EQ(read_le32(reply.data() + 9), 1u);      // active
    EXPECT_EQ(read_le32(reply.data() + 13), 1u);     // received
    EXPECT_STREQ(reinterpret_cast<const char*>(reply.data() + 17), "HOST");
    // Offset 5 + 44 starts row 1, and the 4 skips its id to reach the active word.
    EXPECT_EQ(read_le32(reply.data() + 5 + 44 + 4), 0u); // slot 1 inactive
    (void)host;
}

TEST_F(PlayerMapTest, AMapTooLargeForTheBufferIsNotSent)
{
    // A map of 32 rows does not fit the reply buffer, so nothing is sent and a warning is logged.
    become(0, 32);
    const uint8_t request[] = {SU_PLAYER_MAP_MSG};
    SystemUserMsgCallback(5, request, 1, 0);
    EXPECT_TRUE(bus.sent.empty());
    EXPECT_TRUE(said("  WARNING network: SendSystemUserMessage() systemUserBuffer is too small\n"));
}

TEST_F(PlayerMapTest, MapRepliesThatDoNotFitAreIgnored)
{
    become(6);
    const std::vector<MapRow> rows = {{0, 1, "HOST"}, {6, 1, "BEN"}, {0, 0, ""}, {0, 0, ""}};
    const Bytes good = map_bytes(rows);
    const struct {
        const char* what;
        Bytes payload;
        uint32_t waiting;
        const char* warning;
    } cases[] = {
        {"not asked for", Bytes{SU_PLAYER_MAP_MSG, 1, 2}, 0, "received unexpected SU_PLAYER_MAP_MSG"},
        {"a row short", Bytes(good.begin(), good.end() - 44), 1, "PlayerMapMsgHandler() invalid length 132"},
        {"a byte long", good, 1, "PlayerMapMsgHandler() invalid length 177"},
        {"kind 1", Bytes{1}, 1, "SystemUserMsgCallback() illegal sysMsgType 1"},
    };
    for (const auto& c : cases) {
        texts.clear();
        Bytes payload = c.payload;
        // The short and long cases get their kind byte here, since `good` holds only the rows.
        if (std::string(c.what) == "a row short" || std::string(c.what) == "a byte long")
            payload.insert(payload.begin(), SU_PLAYER_MAP_MSG);
        if (std::string(c.what) == "a byte long")
            payload.push_back(0);
        network_state().waiting_for_map = c.waiting;
        SystemUserMsgCallback(0, payload.data(), static_cast<uint32_t>(payload.size()), 0);
        EXPECT_TRUE(said(c.warning)) << c.what;
        EXPECT_EQ(network_state().waiting_for_map, c.waiting) << c.what;
        EXPECT_EQ(+network_state().player_map[0].active, 0u) << c.what;
    }
    // Nothing at all is ignored quietly.
    texts.clear();
    // A null payload, or a length of 0, logs nothing.
    SystemUserMsgCallback(0, nullptr, 4, 0);
    SystemUserMsgCallback(0, good.data(), 0, 0);
    EXPECT_TRUE(texts.empty());
}

TEST_F(PlayerMapTest, NamesOfAReceivedMapAreTerminated)
{
    become(6);
    network_state().waiting_for_map = 1;
    // Row 0's name fills all 32 bytes with no terminator, and the other names carry 'X' padding
    // instead of zeros.
    const Bytes map = map_bytes({{0, 1, std::string(32, 'H')}, {6, 1, "BEN"}, {1, 0, ""}, {2, 1, ""}}, false);
    PlayerMapMsgHandler(0, map.data(), static_cast<uint32_t>(map.size()));
    EXPECT_EQ(network_state().waiting_for_map, 0u);
    for (const PlayerMapEntry& row : network_state().player_map)
        EXPECT_LT(strnlen(row.name, sizeof row.name), sizeof row.name);
    // The last byte gives way to the terminator, so 32 'H's are stored as 31.
    EXPECT_EQ(std::string(network_state().player_map[0].name), std::string(31, 'H'));
    ASSERT_EQ(CopyPlayerMapToPlayerInfo(), 0);
    EXPECT_EQ(std::string(info[0].name), std::string(31, 'H'));
    EXPECT_EQ(info[2].active, 0u);
    // Activity is copied whatever the name: row 3 is active with an empty name.
    EXPECT_EQ(info[3].active, 1u);
}

TEST_F(PlayerMapTest, JoiningFailsWhenTheHostNeverAnswers)
{
    TestProvider& joiner = become(6);
    const uint32_t start = GaTimerMilliseconds();
    SessionEntry session{};
    uint32_t local = 9;
    EXPECT_EQ(GaNetwork_Join(&session, "BEN", &local, nullptr), -1);
    const uint32_t waited = GaTimerMilliseconds() - start;
    // The join gives up somewhat over 10 s after it starts and clears the wait flag, leaving the
    // caller's index untouched.
    EXPECT_GT(waited, 10000u);
    EXPECT_LE(waited, 10100u);
    EXPECT_EQ(network_state().waiting_for_map, 0u);
    EXPECT_EQ(local, 9u);
    EXPECT_EQ(joiner.started, 1u); // the provider itself stays joined
    EXPECT_EQ(network_state().sequence, 15u);
}

TEST_F(PlayerMapTest, JoiningWaitsForALateReply)
{
    TestProvider& joiner = become(6);
    // The reply is queued to arrive 9000 ms from now, so Join must wait for it.
    joiner.deliver(0, map_reply({{0, 1, "HOST"}, {6, 1, "BEN"}, {0, 0, ""}, {0, 0, ""}}), 9000);
    const uint32_t start = GaTimerMilliseconds();
    SessionEntry session{};
    uint32_t local = 9;
    ASSERT_EQ(GaNetwork_Join(&session, "BEN", &local, nullptr), 0);
    // Id 6 sits in slot 1 of the received map.
    EXPECT_EQ(local, 1u);
    // The wait jumped to the reply's arrival, not further.
    EXPECT_GE(GaTimerMilliseconds() - start, 9000u);
    EXPECT_LE(GaTimerMilliseconds() - start, 9010u);
    EXPECT_EQ(network_state().host_id, 0u);
    EXPECT_EQ(network_state().local_id, 6u);
}

// Each pass takes one record at most; passes that took one do not wait.
TEST_F(PlayerMapTest, RecordsAheadOfTheMapAreReadWithoutWaiting)
{
    TestProvider& joiner = become(6);
    for (uint32_t i = 0; i < 3; ++i)
        joiner.deliver(0, wire({header(4, 0), i}));
    joiner.deliver(0, map_reply({{0, 1, "HOST"}, {6, 1, "BEN"}, {0, 0, ""}, {0, 0, ""}}));
    const uint64_t start = clock->milliseconds();
    SessionEntry session{};
    uint32_t local = 9;
    ASSERT_EQ(GaNetwork_Join(&session, "BEN", &local, nullptr), 0);
    // Every pass found a record, so the clock never moved forward.
    EXPECT_EQ(clock->milliseconds(), start);
    EXPECT_EQ(joiner.pending(), 0u);
}

TEST_F(PlayerMapTest, AMachineMissingFromTheMapHasNoIndex)
{
    TestProvider& joiner = become(6);
    // The host's map is full and does not hold this machine.
    joiner.deliver(0, map_reply({{0, 1, "A"}, {1, 1, "B"}, {2, 1, "C"}, {3, 1, "D"}}));
    SessionEntry session{};
    uint32_t local = 9;
    EXPECT_EQ(GaNetwork_Join(&session, "BEN", &local, nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: GetCurrentPlayers() localPlayerIndex not updated\n"));
    EXPECT_TRUE(said("  WARNING network: GaNetwork_Join() failure on GetCurrentPlayers()\n"));
}

TEST_F(PlayerMapTest, FailuresOfTheProviderReachTheCaller)
{
    TestProvider& p = become(0);
    p.start_result = -1;
    uint32_t index = 9;
    EXPECT_EQ(GaNetwork_Create("WARD", "HOST", &index, nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: GaNetwork_Create() failure on SP::Start()\n"));
    p.join_result = -1;
    SessionEntry session{};
    EXPECT_EQ(GaNetwork_Join(&session, "BEN", &index, nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: GaNetwork_Join() failure on Join\n"));
    // Join stops before the map request, so nothing goes onto the bus and the index stays 9.
    EXPECT_TRUE(bus.sent.empty()); // no map request
    EXPECT_EQ(index, 9u);
}

TEST_F(PlayerMapTest, TwoPlayersTakeFixedSlotsWithoutAMap)
{
    // Static for the same reason as bus_for_factory: the factory lambda cannot capture.
    static TestBus* b;
    b = &bus;
    provider_factories().serial = [](const SerialDev*) -> ServiceProvider* { return new TestProvider(*b, 1); };
    SerialDev dev{};
    // Service type 3 with two players goes through the serial factory, which marks the device as a
    // cable.
    ASSERT_EQ(GaNetwork_InitByServiceType(3, MAP_APP, 2, nullptr, 0, info, &dev), 0);
    EXPECT_EQ(dev.kind, SERIAL_KIND_CABLE);
    // The cable's other end is the host, id 0.
    network_state().provider->AddPlayer(0, "ANN", 0, 1);
    SessionEntry session{};
    uint32_t local = 9;
    ASSERT_EQ(GaNetwork_Join(&session, "BEN", &local, nullptr), 0);
    EXPECT_EQ(local, 1u);
    EXPECT_EQ(network_state().local_id, 1u);
    EXPECT_EQ(network_state().host_id, 0u);
    EXPECT_EQ(network_state().other_index, 0u);
    EXPECT_EQ(network_state().other_id, 0u);
    // With two players, the slots follow from the ids alone: the host holds slot 0 and this
    // machine slot 1, and no map request is sent.
    EXPECT_TRUE(bus.sent.empty());
}

} // namespace
