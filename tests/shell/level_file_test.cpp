// The level file: loading into the shared pool, the refusal of files whose
// length or contents lie outside their tables, entrance rooms, helipads,
// start cells and the view, holding and giving back the block.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/shell/main_loop.h"
#include "game/sound/sample_bank.h"
#include "game/ui/screens/level_end.h"
#include "game/view/world_view.h"
#include "game/world/rooms.h"
#include "game/world/world_topics.h"
#include "level_fixture.h"
#include "library/files.h"
#include "tests/packed_value.h"
#include "tools/datakit/rnc_pack.h"

namespace {

// rooms_of_kind counts room records 1 to MAX_ROOMS - 1; record 0 is never counted.
struct LevelFileTest : LevelTest {
    static int rooms_of_kind(int kind)
    {
        int n = 0;
        for (int i = 1; i < MAX_ROOMS; ++i)
            n += room_record(i)->kind == kind;
        return n;
    }
};

TEST_F(LevelFileTest, APackedLevelFileUnpacksToItsRecordAndSetsTheLevelUp)
{
    auto m = one_player_map();
    // write_level packs the file unless its third argument is false. The unpacked length must
    // equal the record size for the load to go ahead.
    write_level(1, *m);
    ASSERT_EQ(GaFileLengthRnc("levels/level.l1"), static_cast<int>(LEVEL_FILE_SIZE));
    ASSERT_TRUE(load_level_file(1));

    ASSERT_NE(level_map(), nullptr);
    EXPECT_EQ(std::memcmp(level_map()->cells, m->cells, sizeof m->cells), 0);
    EXPECT_EQ(level_file_state().level, 1);
    // The loaded record lives in the shared pool's screen block, owned by the screen and locked,
    // and level_file_state keeps the same block. A successful load also asks for a new frame.
    EXPECT_EQ(shared_pool().screen_block, level_file_state().block);
    EXPECT_EQ(val(shared_pool().screen_block->owner), POOL_OWNER_SCREEN);
    EXPECT_EQ(val(shared_pool().screen_block->locked), 1u);

    const Rodadezi* h = rodadezi_record(0);
    // The four entrance rooms take free records 1 to 4 in order. Each has its door cells and
    // top-left cell at 1000 + e and is owned by player 0.
    for (int e = 0; e < LEVEL_ENTRANCES; ++e) {
        const Room* r = room_record(val(h->entrance_rooms[e]));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(val(h->entrance_rooms[e]), e + 1);
        EXPECT_EQ(r->kind, ROOM_ENTRANCE);
        EXPECT_EQ(val(r->door_cell), 1000 + e);
        EXPECT_EQ(val(r->door_cell_2), 1000 + e);
        EXPECT_EQ(val(r->top_left_cell), 1000 + e);
        EXPECT_EQ(r->owner, 0);
    }
    EXPECT_EQ(val(h->helipad_cell), 3000);
    EXPECT_EQ(level_start_cell(0), 2000);
    EXPECT_EQ(view_state().scroll_first_cell, 129);
    EXPECT_EQ(view_state().scroll_last_cell, 16254);
    EXPECT_EQ(main_loop_state().new_frame, 1);
    EXPECT_TRUE(guard_intact());
}

TEST_F(LevelFileTest, AnUnpackedFileOfTheRightLengthLoadsAlike)
{
    write_level(2, *one_player_map(), false);
    EXPECT_TRUE(load_level_file(2));
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 4);
}

TEST_F(LevelFileTest, LoadingTheLevelAlreadyHeldDoesNothing)
{
    write_level(1, *one_player_map());
    ASSERT_TRUE(load_level_file(1));
    main_loop_state().new_frame = 0;
    EXPECT_TRUE(load_level_file(1));
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 4);
    EXPECT_EQ(main_loop_state().new_frame, 0);
    EXPECT_EQ(shared_pool().pool.used_count, 1u);
}

TEST_F(LevelFileTest, HoldingTheMapAloneLeavesTheWorldAsItIs)
{
    write_level(1, *one_player_map());
    main_loop_state().new_frame = 0;
    const uint32_t world = world_state_hash();
    // hold_level_map loads and holds the record only. The world hash, the rooms and the frame flag
    // all stay as they were.
    ASSERT_TRUE(hold_level_map(1));
    ASSERT_NE(level_map(), nullptr);
    EXPECT_EQ(level_file_state().level, 1);
    EXPECT_EQ(shared_pool().pool.used_count, 1u);
    // No entrance rooms, no parcels laid, no new frame: the level is not
    // set up again.
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 0);
    EXPECT_EQ(main_loop_state().new_frame, 0);
    EXPECT_EQ(world_state_hash(), world);
    // Held already: loading the file sets nothing up either.
    EXPECT_TRUE(load_level_file(1));
    // Because the level was already held, that load returned at once, and the level still has no
    // entrances.
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 0);
    release_level_block();
    EXPECT_FALSE(hold_level_map(0));
    EXPECT_FALSE(hold_level_map(9)); // no such file
    EXPECT_EQ(level_map(), nullptr);
    EXPECT_EQ(shared_pool().pool.used_count, 0u);
}

TEST_F(LevelFileTest, AGivenBackBlockIsLoadedAgainAndAnotherLevelReplacesIt)
{
    write_level(1, *one_player_map());
    write_level(2, *one_player_map());
    ASSERT_TRUE(load_level_file(1));
    release_level_block();
    EXPECT_EQ(level_map(), nullptr);
    EXPECT_EQ(shared_pool().screen_block, nullptr);
    EXPECT_EQ(shared_pool().pool.used_count, 0u);
    // The start cell survives the release. The eight entrance rooms after reloading show that
    // release_level_block does not clear the rooms made by the first load.
    EXPECT_EQ(level_start_cell(0), 2000); // kept for the start command
    ASSERT_TRUE(load_level_file(1));
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 8);
    ASSERT_TRUE(load_level_file(2));
    EXPECT_EQ(level_file_state().level, 2);
    EXPECT_EQ(shared_pool().pool.used_count, 1u);
}

TEST_F(LevelFileTest, ABlockThatTheSampleFlushTookIsNotGivenBackTwice)
{
    write_level(1, *one_player_map());
    ASSERT_TRUE(load_level_file(1));
    // The flush frees the screen block and clears the pointer to it. After that,
    // release_level_block frees nothing, not even an unrelated block allocated in the meantime.
    flush_sample_cache(); // as before a panel screen takes the pool
    EXPECT_EQ(shared_pool().screen_block, nullptr);
    EXPECT_EQ(shared_pool().pool.used_count, 0u);
    release_level_block();
    EXPECT_EQ(shared_pool().pool.used_count, 0u);
    PoolBlock* other = pool_alloc(shared_pool().pool, 1000, 5);
    ASSERT_NE(other, nullptr);
    release_level_block(); // holds nothing: the other block stays
    EXPECT_EQ(shared_pool().pool.used_count, 1u);
    pool_free(shared_pool().pool, other);
    ASSERT_TRUE(load_level_file(1)); // no longer held: loaded again
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 8);
    EXPECT_EQ(shared_pool().pool.used_count, 1u);
}

TEST_F(LevelFileTest, ThePlayerCountIsCorrectedInTheBuffer)
{
    struct Case {
        uint16_t count;
        uint16_t read_as;
    };
    // In these cases a count of 0 or above 4 reads as 1, and counts from 1 to 4 are kept. The
    // correction is made in the loaded buffer, so level_map() shows it.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{5, 1}, Case{7, 1}}) {
        SCOPED_TRACE(c.count);
        auto m = one_player_map();
        m->player_count = c.count;
        write_level(3, *m);
        ASSERT_TRUE(load_level_file(3));
        EXPECT_EQ(val(level_map()->player_count), c.read_as);
        release_level_block();
    }
}

TEST_F(LevelFileTest, WithEveryRoomInUseNoEntranceIsCreated)
{
    // Kind 9 marks every room as taken. With no free record the load still succeeds, creates no
    // entrance, and leaves the entrance numbers already in the record as they were.
    for (int i = 1; i < MAX_ROOMS; ++i)
        room_record(i)->kind = 9;
    Rodadezi* h = rodadezi_record(0);
    for (int e = 0; e < LEVEL_ENTRANCES; ++e)
        h->entrance_rooms[e] = static_cast<uint16_t>(50 + e);
    write_level(1, *one_player_map());
    ASSERT_TRUE(load_level_file(1));
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 0);
    for (int e = 0; e < LEVEL_ENTRANCES; ++e)
        EXPECT_EQ(val(h->entrance_rooms[e]), 50 + e);
}

TEST_F(LevelFileTest, EntrancesTakeTheFreeRoomsInOrder)
{
    // Rooms of kind 0 are taken as free. With rooms 1 and 3 taken, the entrances go to 2, 4, 5 and
    // 6, lowest number first.
    room_record(1)->kind = 9;
    room_record(3)->kind = 9;
    write_level(1, *one_player_map());
    ASSERT_TRUE(load_level_file(1));
    const Rodadezi* h = rodadezi_record(0);
    EXPECT_EQ(val(h->entrance_rooms[0]), 2);
    EXPECT_EQ(val(h->entrance_rooms[1]), 4);
    EXPECT_EQ(val(h->entrance_rooms[2]), 5);
    EXPECT_EQ(val(h->entrance_rooms[3]), 6);
}

TEST_F(LevelFileTest, InANetworkGameEachPlayerTakingPartGetsEntrancesAndAllShareTheHosts)
{
    // Players 0, 2 and 3 take part and player 2 hosts. Each taking part gets four entrance rooms,
    // and the host's entrances land in rooms 5 to 8. Every player's record, even that of the
    // absent player 1, then points at rooms 5 to 8. Helipads are copied per player, and the absent
    // player's stays 0.
    player_state().player_count = 3;
    SessionState& s = session_state();
    s.players[0].active = 1;
    s.players[1].active = 0;
    s.players[2].active = 1;
    s.players[3].active = 1;
    s.host_index = 2;
    player_state().local_player = 3;
    auto m = one_player_map();
    m->player_count = 4;
    for (int p = 0; p < LEVEL_MAP_PLAYERS; ++p) {
        for (int e = 0; e < LEVEL_ENTRANCES; ++e)
            m->entrances[p][e] = static_cast<uint16_t>(4000 + 100 * p + e);
        m->start_cells[p] = static_cast<uint16_t>(5000 + p);
        m->helipad_cells[p] = static_cast<uint16_t>(6000 + p);
    }
    write_level(1, *m);
    ASSERT_TRUE(load_level_file(1));
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 12); // players 0, 2 and 3
    // Player 2, the host, took rooms 5..8 for its entrances.
    EXPECT_EQ(val(room_record(5)->door_cell), 4200);
    EXPECT_EQ(room_record(5)->owner, 2);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        for (int e = 0; e < LEVEL_ENTRANCES; ++e)
            EXPECT_EQ(val(rodadezi_record(p)->entrance_rooms[e]), 5 + e) << p;
    }
    EXPECT_EQ(val(rodadezi_record(0)->helipad_cell), 6000);
    EXPECT_EQ(val(rodadezi_record(1)->helipad_cell), 0);
    EXPECT_EQ(val(rodadezi_record(3)->helipad_cell), 6003);
    EXPECT_EQ(level_start_cell(3), 5003);
}

TEST_F(LevelFileTest, ALevelFileWhoseUnpackedLengthIsNotTheRecordsIsRefusedBeforeItIsRead)
{
    struct Case {
        size_t length;
        bool packed;
    };
    // Each length differs from the record's: one byte short, one byte over, larger than the pool,
    // one byte over unpacked, and empty. The file is refused with nothing left allocated, and
    // guard_intact still holds.
    for (const Case c : {Case{LEVEL_FILE_SIZE - 1, true}, Case{LEVEL_FILE_SIZE + 1, true},
                         Case{POOL_SIZE + 1000, true}, Case{LEVEL_FILE_SIZE + 1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> bytes(c.length, 0x11);
        if (c.packed) {
            const auto packed = datakit::rnc_pack(bytes);
            ASSERT_TRUE(packed);
            write_level_bytes(4, *packed);
        } else {
            write_level_bytes(4, bytes);
        }
        EXPECT_FALSE(load_level_file(4));
        EXPECT_EQ(level_map(), nullptr);
        EXPECT_EQ(shared_pool().pool.used_count, 0u);
        EXPECT_TRUE(guard_intact());
    }
}

TEST_F(LevelFileTest, APackedFileWhoseHeaderLiesAboutItsLengthIsRefused)
{
    // The header says 163,948 bytes; the packed stream unpacks to more.
    std::vector<uint8_t> big(LEVEL_FILE_SIZE + 5000, 0x22);
    auto packed = datakit::rnc_pack(big);
    ASSERT_TRUE(packed);
    // Bytes 4 to 7 of the packed header hold the unpacked length, most significant byte first.
    // Writing the record size there gets past the length check, so the refusal has to come from
    // the unpacking, and guard_intact shows nothing was written past the pool's guard.
    const uint32_t claimed = LEVEL_FILE_SIZE;
    (*packed)[4] = static_cast<uint8_t>(claimed >> 24);
    (*packed)[5] = static_cast<uint8_t>(claimed >> 16);
    (*packed)[6] = static_cast<uint8_t>(claimed >> 8);
    (*packed)[7] = static_cast<uint8_t>(claimed);
    write_level_bytes(5, *packed);
    EXPECT_FALSE(load_level_file(5));
    EXPECT_EQ(level_map(), nullptr);
    EXPECT_EQ(shared_pool().pool.used_count, 0u);
    EXPECT_TRUE(guard_intact());
}

TEST_F(LevelFileTest, CellsParcelsAndObjectsOutsideTheirTablesRefuseTheFile)
{
    struct Case {
        const char* what;
        std::function<void(LevelMap&)> spoil;
        bool loads;
    };
    // These cases pin down the accepted ranges. Parcel numbers must be below 200. Entrances, start
    // cells, helipads and the scroll limit must be cell numbers below 16384. Floor and edge block
    // codes go up to 231. A first thing needs a kind from 1 to 61 in the high byte and a facing
    // from 0 to 3 in the low byte. Kind 0 with facing 1, and negative words, are refused.
    const Case cases[] = {
        {"a parcel number of 199", [](LevelMap& m) { m.parcels[77] = 199; }, true},
        {"a parcel number of 200", [](LevelMap& m) { m.parcels[77] = 200; }, false},
        {"a parcel number of 65535", [](LevelMap& m) { m.parcels[16383] = 0xFFFF; }, false},
        {"an entrance off the map", [](LevelMap& m) { m.entrances[3][3] = 16384; }, false},
        {"a start cell off the map", [](LevelMap& m) { m.start_cells[2] = 20000; }, false},
        {"a helipad off the map", [](LevelMap& m) { m.helipad_cells[0] = 0xFFFF; }, false},
        {"a scroll limit off the map", [](LevelMap& m) { m.scroll_high_cell = 16384; }, false},
        {"the last cell", [](LevelMap& m) { m.start_cells[0] = 16383; }, true},
        {"a floor code past the block table", [](LevelMap& m) { m.cells[5].floor = 232; }, false},
        {"a north edge past the block table", [](LevelMap& m) { m.cells[5].north_edge = 255; }, false},
        {"a west edge past the block table", [](LevelMap& m) { m.cells[5].west_edge = 240; }, false},
        {"the last block code", [](LevelMap& m) { m.cells[5].west_edge = 231; }, true},
        {"object kind 61 facing 3", [](LevelMap& m) { m.cells[9].first_thing = 61 << 8 | 3; }, true},
        {"object kind 62", [](LevelMap& m) { m.cells[9].first_thing = 62 << 8; }, false},
        {"object kind 0 facing 1", [](LevelMap& m) { m.cells[9].first_thing = 1; }, false},
        {"an object facing 4", [](LevelMap& m) { m.cells[9].first_thing = 2 << 8 | 4; }, false},
        {"a negative first word", [](LevelMap& m) { m.cells[9].first_thing = -5; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = one_player_map();
        c.spoil(*m);
        write_level(6, *m);
        EXPECT_EQ(load_level_file(6), c.loads);
        EXPECT_EQ(level_map() != nullptr, c.loads);
        EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), c.loads ? 4 : 0);
        // Room kinds are reset after each case so that the next load finds rooms 1 to 4 free. A
        // refused file creates no entrance room, so the checks run before the level is set up.
        release_level_block();
        for (int i = 1; i < MAX_ROOMS; ++i)
            room_record(i)->kind = 0;
        EXPECT_EQ(shared_pool().pool.used_count, 0u);
    }
}

TEST_F(LevelFileTest, WithoutFileLevelOrRoomNothingIsLoaded)
{
    write_level(1, *one_player_map());
    EXPECT_FALSE(load_level_file(9)); // no such file
    EXPECT_FALSE(load_level_file(0));
    EXPECT_FALSE(load_level_file(-3));
    // make_pool replaces the pool with one of 100000 bytes, too small for the record, so even an
    // existing level fails to load.
    make_pool(100000); // smaller than the record
    EXPECT_FALSE(load_level_file(1));
    EXPECT_EQ(level_map(), nullptr);
    EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), 0);
}

// Every level of the sample campaign, 1 to the last, loads its own map, and
// its player has what a level needs to be played: a start cell inside, four
// entrances and a helipad outside, land of its own and land for sale.
TEST_F(LevelFileTest, EverySampleLevelLoadsItsOwnMapAndItsPlayerHasEverythingItNeeds)
{
    std::vector<std::vector<uint8_t>> maps;
    for (int level = 1; level <= LETTER_LAST_LEVEL; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string name = "level.l" + std::to_string(level);
        // The maps are read from the build's data directory, so the data tool must have written
        // every level before this test runs.
        const auto bytes = datakit::read_binary_file(std::string(HOSPITAL_BUILD_DIR) + "/data/levels/" + name);
        ASSERT_TRUE(bytes) << "makedata all writes " << name;
        write_level_bytes(level, *bytes);
        ASSERT_TRUE(load_level_file(level));
        const LevelMap& m = *level_map();
        EXPECT_EQ(val(m.player_count), 1);
        const int start = level_start_cell(0);
        EXPECT_NE(start, 0);
        // Bit 0x10 of a cell's owner bits in the file marks land outside. After loading, map_cell
        // shows a low nibble of 1 on land handed to the player, so the start cell reads 1 and the
        // entrances and helipad read 0x11.
        EXPECT_EQ(m.cells[start].owner_bits & 0x10, 0) << "the start cell lies inside";
        EXPECT_EQ(map_cell(start)->owner_bits, 1) << "handed over with the player's parcel";
        std::set<int> entrances;
        for (int e = 0; e < LEVEL_ENTRANCES; ++e) {
            const int cell = val(m.entrances[0][e]);
            entrances.insert(cell);
            EXPECT_NE(cell, 0);
            EXPECT_EQ(m.cells[cell].owner_bits & 0x10, 0x10) << "entrance " << e << " lies outside";
            EXPECT_EQ(map_cell(cell)->owner_bits, 0x11) << "entrance " << e << " lies on the player's land";
        }
        EXPECT_EQ(entrances.size(), size_t(LEVEL_ENTRANCES));
        EXPECT_EQ(rooms_of_kind(ROOM_ENTRANCE), LEVEL_ENTRANCES);
        const int helipad = val(m.helipad_cells[0]);
        EXPECT_NE(helipad, 0);
        EXPECT_EQ(m.cells[helipad].owner_bits & 0x10, 0x10);
        EXPECT_EQ(map_cell(helipad)->owner_bits, 0x11);
        int own = 0, for_sale = 0;
        for (int i = 0; i < MAP_CELLS; ++i) {
            own += (map_cell(i)->owner_bits & 0x0F) == 1;
            // Parcel numbers above LEVEL_MAP_PLAYERS are counted as land for sale.
            for_sale += val(m.parcels[i]) > LEVEL_MAP_PLAYERS;
        }
        EXPECT_GT(own, 0);
        EXPECT_GT(for_sale, 0);
        const uint8_t* cells = reinterpret_cast<const uint8_t*>(m.cells);
        maps.emplace_back(cells, cells + sizeof m.cells);
        release_level_block();
        // Rooms are freed again so that each level's entrances start from room 1 and the count of
        // entrance rooms stays at four.
        for (int i = 1; i < MAX_ROOMS; ++i)
            room_record(i)->kind = 0;
    }
    // No level reuses another's map.
    for (size_t a = 0; a < maps.size(); ++a)
        for (size_t b = a + 1; b < maps.size(); ++b)
            EXPECT_NE(maps[a], maps[b]) << "levels " << a + 1 << " and " << b + 1 << " have the same map";
}

} // namespace
