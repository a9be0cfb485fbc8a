// Land parcels: the level start's hand-over of the starting parcels and the
// common ground, blank land, the objects a level map names, the decoration
// of the land for sale, buying a parcel with its price, reloading, and the
// fence and floor edits that follow a change of ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/world/land_upkeep.h"
#include "game/world/level_map.h"
#include "game/world/objects.h"
#include "game/world/parcels.h"
#include "game/world/staff_calls.h"
#include "tests/world/world_fixture.h"
#include "tools/datakit/level_file_writer.h"

namespace {

// Floor codes written into the level map. blank() expects land not handed over to end with floor 0
// or 2 instead.
constexpr uint8_t INSIDE_FLOOR = 17;
constexpr uint8_t MEADOW = 1;
// Each player's starting balance, above any price tested here (the largest is 5000).
constexpr int32_t BALANCE = 100000;

struct ParcelTest : WorldTest {
    std::unique_ptr<LevelMap> level = datakit::make_empty_level_map();

    void SetUp() override
    {
        WorldTest::SetUp();
        level_map_state().map = level.get();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            rodadezi_record(p)->balance = BALANCE;
    }
    // The level tables are reset because the price test writes LandCostPerTile into them.
    void TearDown() override
    {
        level_map_state().map = nullptr;
        level_tables_reset();
        WorldTest::TearDown();
    }

    LevelMap& lm() { return *level; }
    // level_cell reads the level map, while cell() reads the world map that apply_parcels and
    // buy_parcel write. The tests compare one with the other.
    MapCell& level_cell(int x, int y) { return level->cells[cell_index(x, y)]; }
    int parcel_at(int x, int y) const { return level->parcels[cell_index(x, y)]; }

    // Columns x1..x2, rows y1..y2 of the level map: a parcel's land.
    void land(int parcel, int x1, int y1, int x2, int y2, uint8_t floor = MEADOW, bool outside = true)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                // Parcel 0 is the common ground. Parcels 1 to MAX_PLAYERS are the starting
                // parcels, one per player of the level file. Higher ids are land for sale.
                level->parcels[cell_index(x, y)] = static_cast<uint16_t>(parcel);
                level_cell(x, y).floor = floor;
                level_cell(x, y).owner_bits = outside ? OWNER_OUTSIDE : 0;
            }
    }
    // A network game of two on the common ground, with the hospitals'
    // buildings at columns 10..19 and 30..39, rows 10..19.
    void two_hospitals()
    {
        // Both the level file's and the game's player counts are set, because the hand-over
        // depends on the level file's count.
        lm().player_count = 2;
        player_state().player_count = 2;
        land(0, 0, 0, 127, 127);
        land(1, 10, 10, 19, 19, INSIDE_FLOOR, false);
        land(2, 30, 10, 39, 19, INSIDE_FLOOR, false);
    }
    void object_at(int x, int y, int kind, int orientation)
    {
        // The kind goes in the high byte and the orientation in the low byte. apply_parcels turns
        // this into a real object when the cell's parcel is handed over or bought.
        level_cell(x, y).first_thing = static_cast<int16_t>(kind << 8 | orientation);
    }

    static std::vector<uint16_t> objects_of_kind(int kind, int player)
    {
        std::vector<uint16_t> out;
        // Capped at 100 entries so that a list looping back on itself still ends the walk.
        for (uint16_t i = list_head(player, LIST_FIRST_OBJECT + kind); i && out.size() < 100;
             i = thing_record(i)->object.next_of_kind)
            out.push_back(i);
        return out;
    }
    static bool blank(int x, int y)
    {
        const MapCell& c = cell(x, y);
        // The state of a world cell left for sale: no thing, floor 0 or 2 (free land is striped),
        // no edges, flags 1, and only the outside owner bit.
        return c.first_thing == 0 && (c.floor == 0 || c.floor == 2) && c.north_edge == 0 && c.west_edge == 0 &&
               c.flags == 1 && c.owner_bits == OWNER_OUTSIDE;
    }
    static const BankStatementRow& last_statement_row()
    {
        const ControlBlock& c = *control_block();
        // Falls back to row 0 when the statement is empty.
        return c.statement[c.statement_rows > 0 ? c.statement_rows - 1 : 0];
    }
};

TEST_F(ParcelTest, TheStartingParcelsOfTheLevelFilesPlayersAreHandedOverAndTheRestIsBlank)
{
    struct Case {
        int level_players;
        int game_players;
        bool given[MAX_PLAYERS];
    };
    // The starting parcels follow the level file's player count, not the game's. A two-player file
    // in a single-player game still hands over two parcels.
    const Case cases[] = {
        {1, 1, {true, false, false, false}},
        {2, 1, {true, true, false, false}}, // a two-player file in a single-player game
        {2, 2, {true, true, false, false}},
        {4, 2, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level_players);
        // Fills the world map with 0xEE, so any cell apply_parcels fails to write shows up in the
        // checks.
        std::memset(map_cells(), 0xEE, sizeof(MapCell) * MAP_CELLS);
        *level = *datakit::make_empty_level_map();
        lm().player_count = static_cast<uint16_t>(c.level_players);
        player_state().player_count = static_cast<uint8_t>(c.game_players);
        land(0, 0, 0, 127, 9);
        // Parcel p covers columns 10p to 10p+4 and rows 20 to 24. It is checked at its centre,
        // column 10p+2, row 22.
        for (int p = 1; p <= MAX_PLAYERS; ++p)
            land(p, 10 * p, 20, 10 * p + 4, 24, INSIDE_FLOOR, false);
        land(5, 60, 60, 69, 64);
        parcel_state().parcel_owner[7] = 9; // cleared first

        apply_parcels(0);

        for (int p = 1; p <= MAX_PLAYERS; ++p) {
            SCOPED_TRACE(p);
            const int x = 10 * p + 2;
            if (c.given[p - 1]) {
                EXPECT_EQ(cell(x, 22).floor, INSIDE_FLOOR);
                // Player p−1's owner bit. The parcel_owner entry holds the same bit, so parcel 2
                // gives 2.
                EXPECT_EQ(cell(x, 22).owner_bits, 1 << (p - 1));
                EXPECT_EQ(cell(x, 22).flags, 0);
                EXPECT_EQ(parcel_state().parcel_owner[p], 1 << (p - 1));
                // A handed-over cell is cleared from the level map's parcel table, which is how it
                // stops being on offer.
                EXPECT_EQ((parcel_at(x, 22)), 0) << "no longer for sale";
            } else {
                EXPECT_TRUE(blank(x, 22));
                EXPECT_EQ(parcel_state().parcel_owner[p], 0);
                EXPECT_EQ((parcel_at(x, 22)), p);
            }
        }
        EXPECT_EQ(parcel_state().parcel_owner[0], PARCEL_COMMON_GROUND);
        EXPECT_EQ(cell(5, 5).floor, MEADOW);
        EXPECT_EQ(cell(5, 5).owner_bits, OWNER_OUTSIDE);
        EXPECT_TRUE(blank(61, 61));
        EXPECT_EQ((parcel_at(61, 61)), 5);
        EXPECT_EQ(parcel_state().parcel_owner[5], 0);
        EXPECT_EQ(parcel_state().parcel_owner[7], 0);
    }
}

TEST_F(ParcelTest, ACopiedCellTakesTheLevelCellsEdgesFloorMaskedFlagsAndTileBitsAndLosesOtherOwners)
{
    lm().player_count = 1;
    land(0, 0, 0, 127, 127);
    land(1, 10, 10, 12, 12, INSIDE_FLOOR, false);
    MapCell& own = level_cell(11, 11);
    own.north_edge = 82;
    own.west_edge = 83;
    own.flags = 0xC4;     // the two high bits are not taken
    own.tile_bits = 0x5A; // nor the litter nibble
    own.owner_bits = 0x0C;
    MapCell& common = level_cell(3, 3);
    common.owner_bits = 0x1F; // the common ground keeps only the outside bit
    cell(11, 11).tile_bits = 0x03;

    apply_parcels(0);

    EXPECT_EQ(cell(11, 11).north_edge, 82);
    EXPECT_EQ(cell(11, 11).west_edge, 83);
    EXPECT_EQ(cell(11, 11).floor, INSIDE_FLOOR);
    // 0xC4 loses its two high bits and becomes 0x04.
    EXPECT_EQ(cell(11, 11).flags, 0x04);
    // 0x5A keeps its high nibble 0x50, and the litter bits come out cleared.
    EXPECT_EQ(cell(11, 11).tile_bits & 0xF0, 0x50) << "the derived bits are rebuilt from the walls afterwards";
    EXPECT_EQ(cell(11, 11).tile_bits & TILE_LITTER_MASK, 0);
    // The level cell's 0x0C with player 0's bit added gives 0x0D.
    EXPECT_EQ(cell(11, 11).owner_bits, 0x0D);
    // 0x1F on the common ground is cut down to the outside bit alone.
    EXPECT_EQ(cell(3, 3).owner_bits, OWNER_OUTSIDE);
}

TEST_F(ParcelTest, ObjectsNamedInAParcelAppearOnlyWhenItIsBought)
{
    lm().player_count = 1;
    land(0, 0, 0, 127, 127);
    land(1, 10, 10, 19, 19, INSIDE_FLOOR, false);
    land(5, 30, 10, 39, 19, INSIDE_FLOOR, false);
    object_at(12, 12, OBJECT_PLANT, 0);
    object_at(33, 13, OBJECT_PLANT, 0);
    object_at(35, 15, OBJECT_BENCH, 2);

    apply_parcels(0);
    ASSERT_EQ(objects_of_kind(OBJECT_PLANT, 0).size(), 1u);
    const Thing& first = *thing_record(objects_of_kind(OBJECT_PLANT, 0)[0]);
    // A thing's x and y divided by 256 give its cell, here (12, 12).
    EXPECT_EQ(first.x / 256, 12);
    EXPECT_EQ(first.y / 256, 12);
    EXPECT_EQ(val(cell(12, 12).first_thing), objects_of_kind(OBJECT_PLANT, 0)[0]) << "in its cell's list";
    EXPECT_TRUE(objects_of_kind(OBJECT_BENCH, 0).empty());
    // The plant named in parcel 5 left no mark: the cell still has the blank flags value of 1.
    EXPECT_EQ(cell(33, 13).flags, 1) << "still blank land";

    buy_parcel(5, 0);
    EXPECT_EQ(objects_of_kind(OBJECT_PLANT, 0).size(), 2u);
    ASSERT_EQ(objects_of_kind(OBJECT_BENCH, 0).size(), 1u);
    const Thing& bench = *thing_record(objects_of_kind(OBJECT_BENCH, 0)[0]);
    EXPECT_EQ(bench.facing, 2);
    EXPECT_EQ(bench.owner, 0);
    // Player 0's owner bit is 1, and the bought cell carries it.
    EXPECT_EQ(cell(35, 15).owner_bits, 1);
}

TEST_F(ParcelTest, AnObjectsMarksSurviveTheCopyOfTheCellsAfterIt)
{
    lm().player_count = 1;
    land(1, 0, 0, 127, 127, INSIDE_FLOOR, false);
    const uint16_t at = static_cast<uint16_t>(cell_index(20, 20));
    const int kind = OBJECT_RECEPTION_DESK;
    // Cells are copied in index order, so a footprint reaching a higher index than its anchor
    // would have its marks overwritten if objects were placed before the later cells were copied.
    const Footprint& f = object_footprint(kind, 0);
    bool later = false;
    // Checks that the precondition holds for this kind, otherwise the test would prove nothing.
    for (int i = 0; i < f.cell_count; ++i)
        later = later || cell_at_offset(at, f.cells[i]) > at;
    ASSERT_TRUE(later) << "the kind must cover a cell copied after its own";
    object_at(20, 20, kind, 0);

    apply_parcels(0);
    ASSERT_EQ(objects_of_kind(kind, 0).size(), 1u);
    for (int i = 0; i < f.cell_count; ++i) {
        EXPECT_NE(map_cell(cell_at_offset(at, f.cells[i]))->flags & (CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE), 0)
            << "footprint cell " << i;
    }
    for (int i = 0; i < USE_CELLS; ++i) {
        // Use-cell offsets of zero are skipped as empty slots.
        if (f.use_cells[i] != 0) {
            EXPECT_NE(map_cell(cell_at_offset(at, f.use_cells[i]))->flags & CELL_OBJECT_OTHER, 0) << "use cell " << i;
        }
    }
}

// Objects in parcel 2 go to player 1's list, and only that parcel's plant at column 32 does.
TEST_F(ParcelTest, InANetworkGameEachStartingParcelsObjectsBelongToItsHospital)
{
    two_hospitals();
    object_at(12, 12, OBJECT_PLANT, 0);
    object_at(32, 12, OBJECT_PLANT, 0);
    apply_parcels(0);
    EXPECT_EQ(objects_of_kind(OBJECT_PLANT, 0).size(), 1u);
    ASSERT_EQ(objects_of_kind(OBJECT_PLANT, 1).size(), 1u);
    EXPECT_EQ(thing_record(objects_of_kind(OBJECT_PLANT, 1)[0])->x / 256, 32);
}

TEST_F(ParcelTest, BuyingAParcelBooksItsPriceAsLand)
{
    struct Case {
        const char* what;
        int players;
        int cells;
        uint16_t cost_per_cell;
        int32_t bid;
        int32_t paid;
    };
    // In a single-player game the price is cells × LandCostPerTile, for example 50 × 100 = 5000.
    // In a network game it is the buyer's winning bid.
    const Case cases[] = {
        {"fifty cells at the default cost", 1, 50, 100, 0, 5000},
        {"one cell", 1, 1, 100, 0, 100},
        {"free land books nothing", 1, 50, 0, 0, 0},
        {"a network game pays the winning bid", 2, 50, 100, 1234, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parcel_state_reset();
        player_state_reset();
        *level = *datakit::make_empty_level_map();
        std::memset(map_cells(), 0, sizeof(MapCell) * MAP_CELLS);
        for (int p = 0; p < MAX_PLAYERS; ++p)
            rodadezi_record(p)->balance = BALANCE;
        level_tables().gbv.LandCostPerTile = c.cost_per_cell;
        player_state().player_count = static_cast<uint8_t>(c.players);
        lm().player_count = static_cast<uint16_t>(c.players);
        land(0, 0, 0, 127, 127);
        // Cells laid ten to a row: i = 0..49 fill columns 40 to 49 of rows 40 to 44, and i = 0
        // alone gives the one-cell case.
        for (int i = 0; i < c.cells; ++i)
            land(9, 40 + i % 10, 40 + i / 10, 40 + i % 10, 40 + i / 10);
        apply_parcels(0);
        interface_record().winning_bid[0] = c.bid;
        // Emptied so that free land can be shown to write no row at all.
        control_block()->statement_rows = 0;

        buy_parcel(9, 0);
        EXPECT_EQ(val(rodadezi_record(0)->balance), BALANCE - c.paid);
        EXPECT_EQ(parcel_state().parcel_owner[9], 1);
        if (c.paid == 0) {
            EXPECT_EQ(control_block()->statement_rows, 0);
        } else {
            EXPECT_EQ(last_statement_row().category, MONEY_LAND);
            // The row books the price as a negative amount under MONEY_LAND.
            EXPECT_EQ(val(last_statement_row().amount), -c.paid);
        }
        // Bought outside land keeps its outside bit and gains the buyer's bit.
        EXPECT_EQ(cell(40, 40).owner_bits, OWNER_OUTSIDE | 1);
        EXPECT_EQ(cell(40, 40).flags, 0);
        EXPECT_EQ((parcel_at(40, 40)), 0);
    }
}

TEST_F(ParcelTest, ABuyersOwnerBitJoinsTheCellsAndOnlyTheParcelsCellsChange)
{
    two_hospitals();
    land(6, 50, 50, 52, 52);
    land(7, 60, 50, 62, 52);
    apply_parcels(0);

    // Player 1 buys, so the parcel's owner entry is player 1's bit, 2. Parcel 7 next to it stays
    // blank, and player 0's balance is untouched.
    buy_parcel(6, 1);
    EXPECT_EQ(parcel_state().parcel_owner[6], 2);
    EXPECT_EQ(cell(51, 51).owner_bits, OWNER_OUTSIDE | 2);
    EXPECT_EQ(cell(51, 51).floor, MEADOW);
    EXPECT_TRUE(blank(61, 51));
    EXPECT_EQ(val(rodadezi_record(0)->balance), BALANCE);
}

TEST_F(ParcelTest, AParcelAlreadyOwnedOrOutOfRangeIsNotBought)
{
    lm().player_count = 1;
    land(0, 0, 0, 127, 127);
    land(1, 10, 10, 14, 14, INSIDE_FLOOR, false);
    land(5, 30, 30, 34, 34);
    apply_parcels(0);
    buy_parcel(5, 0);
    // Building after the purchase means any second copy from the level map would change these
    // cells and show in the memcmp.
    cell(12, 12).north_edge = WALL; // built on since
    cell(32, 32).west_edge = WALL;
    std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(map_cells()),
                                reinterpret_cast<const uint8_t*>(map_cells() + MAP_CELLS));
    const ParcelState owners = parcel_state();
    const int32_t balance = val(rodadezi_record(0)->balance);

    // Pairs of parcel and player. These cover the common ground, a starting parcel, the parcel
    // already bought (by either player), parcel ids PARCEL_COUNT and −1, and players 4 and −1.
    // Each must leave the map, the owners and the balance as they were.
    const std::pair<int, int> refused[] = {{0, 0}, {1, 0}, {5, 0}, {5, 1}, {PARCEL_COUNT, 0}, {-1, 0}, {6, 4}, {6, -1}};
    for (const auto& [parcel, player] : refused) {
        SCOPED_TRACE(parcel);
        buy_parcel(parcel, player);
        EXPECT_EQ(std::memcmp(before.data(), map_cells(), before.size()), 0);
        EXPECT_EQ(std::memcmp(&owners, &parcel_state(), sizeof owners), 0);
        EXPECT_EQ(val(rodadezi_record(0)->balance), balance);
    }
    // Without a level map, neither buying nor applying changes the world map.
    level_map_state().map = nullptr;
    buy_parcel(6, 0);
    apply_parcels(0);
    EXPECT_EQ(std::memcmp(before.data(), map_cells(), before.size()), 0) << "no level map: nothing happens";
}

TEST_F(ParcelTest, AReloadedGameDoesNotOfferABoughtParcelAgain)
{
    lm().player_count = 1;
    land(0, 0, 0, 127, 127);
    land(1, 10, 10, 14, 14, INSIDE_FLOOR, false);
    land(5, 30, 30, 34, 34);
    land(6, 40, 30, 44, 34);
    // Copied before apply_parcels clears the handed-over entries in the level's parcel table, so
    // that the reload starts from the file as loaded.
    const LevelMap fresh = lm();
    apply_parcels(0);
    buy_parcel(5, 0);
    std::vector<MapCell> saved(map_cells(), map_cells() + MAP_CELLS);

    const ParcelState owners = parcel_state();

    // The load reads the level file afresh and sets it up, then reads the
    // saved map and ownership over it.
    lm() = fresh;
    apply_parcels(0);
    std::copy(saved.begin(), saved.end(), map_cells());
    parcel_state() = owners;
    // Run after the saved map and owners are restored. It must clear the bought parcel from the
    // level's table while leaving the world cells exactly as saved.
    apply_parcels(1);
    EXPECT_EQ((parcel_at(32, 32)), 0);
    EXPECT_EQ((parcel_at(12, 12)), 0);
    EXPECT_EQ((parcel_at(42, 32)), 6) << "still for sale";
    EXPECT_EQ(std::memcmp(saved.data(), map_cells(), sizeof(MapCell) * MAP_CELLS), 0)
        << "the world map is the saved one";

    const int32_t balance = val(rodadezi_record(0)->balance);
    // The reloaded game refuses the same purchase, so the balance stays put.
    buy_parcel(5, 0);
    EXPECT_EQ(val(rodadezi_record(0)->balance), balance);
}

// The land still for sale, every cell floor 0, on an otherwise owned map.
TEST_F(ParcelTest, TheDecorationPassScattersTheSameEdgePiecesOverLandForSale)
{
    lm().player_count = 1;
    land(1, 0, 0, 127, 127, INSIDE_FLOOR, false);
    land(5, 0, 64, 127, 127, 0);
    // Laid over part of parcel 5, and given meadow to show that the floor does not spare it from
    // decoration.
    land(6, 0, 100, 127, 110, MEADOW); // blanked to floor 0 like the rest
    apply_parcels(0);
    std::vector<std::pair<int, int>> decorated;
    for (int i = 0; i < MAP_CELLS; ++i) {
        const uint8_t edge = map_cells()[i].north_edge;
        if (edge == 0)
            continue;
        decorated.emplace_back(i, edge);
        // Each decoration is one of eight codes starting at FIRST_DECORATION_EDGE.
        EXPECT_GE(edge, FIRST_DECORATION_EDGE);
        EXPECT_LT(edge, FIRST_DECORATION_EDGE + 8);
        EXPECT_GE(cell_row(i), 64) << "never on owned land";
        EXPECT_EQ(cell_column(i) % 2, 0) << "the odd columns of free land hold floor 2";
    }
    ASSERT_GT(decorated.size(), 8u);
    // Pairs of cell index and edge code, in index order. Fixing the first five pins down the exact
    // scatter, not just its count.
    const std::vector<std::pair<int, int>> first = {{8206, 188}, {8282, 186}, {8444, 182}, {8472, 184}, {8564, 188}};
    EXPECT_EQ(std::vector(decorated.begin(), decorated.begin() + 5), first);
    EXPECT_EQ(decorated.size(), 77u);

    // The same every run.
    *level = *datakit::make_empty_level_map();
    lm().player_count = 1;
    land(1, 0, 0, 127, 127, INSIDE_FLOOR, false);
    land(5, 0, 64, 127, 127, 0);
    land(6, 0, 100, 127, 110, MEADOW);
    std::memset(map_cells(), 0, sizeof(MapCell) * MAP_CELLS);
    apply_parcels(0);
    size_t again = 0;
    for (int i = 0; i < MAP_CELLS; ++i)
        again += map_cells()[i].north_edge != 0;
    EXPECT_EQ(again, decorated.size());
}

TEST_F(ParcelTest, FreeLandIsStripedAlongTheRows)
{
    const uint8_t floors[] = {0, 2, 2, 0, 5, 17};
    // Free floors, 0 or 2, are set by column parity: even columns get 0 and odd ones get 2. For
    // example, x = 2 goes from 2 to 0 and x = 3 from 0 to 2. Floors 5 and 17 are left alone.
    const uint8_t striped[] = {0, 2, 0, 2, 5, 17};
    for (int x = 0; x < 6; ++x)
        cell(x, 3).floor = floors[x];
    checker_free_floor();
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(cell(x, 3).floor, striped[x]) << x;
}

TEST_F(ParcelTest, FencesFollowTheEdgeOfOwnedLand)
{
    struct Case {
        const char* what;
        bool inside_here;   // the cell west (north) of the edge
        bool inside_beyond; // the cell with the edge
        uint8_t level_code;
        bool west;
        uint8_t expected;
    };
    const Case cases[] = {
        {"a west fence on the edge of owned land", true, false, FENCE_WEST, true, FENCE_WEST},
        {"a north fence on the edge of owned land", true, false, FENCE_NORTH, false, FENCE_NORTH},
        {"the level holds no fence there", true, false, WALL, true, 0},
        {"a north code is not taken for a west edge", true, false, FENCE_NORTH, true, 0},
        {"both sides outside", false, false, FENCE_WEST, true, 0},
        {"both sides inside", true, true, FENCE_WEST, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(map_cells(), 0, sizeof(MapCell) * MAP_CELLS);
        *level = *datakit::make_empty_level_map();
        // The edge lies between (20, 20) and the cell east of it (a west edge) or south of it (a
        // north edge).
        const int bx = c.west ? 21 : 20;
        const int by = c.west ? 20 : 21;
        cell(20, 20).owner_bits = c.inside_here ? 1 : OWNER_OUTSIDE;
        cell(bx, by).owner_bits = c.inside_beyond ? 1 : OWNER_OUTSIDE;
        // The fence code comes from the level map. It is taken into the world cell only where
        // owned land meets outside land and the code matches the edge's direction.
        set_cell_edge(level_cell(bx, by), c.west, c.level_code);
        set_parcel_edge_codes();
        EXPECT_EQ(cell_edge(cell(bx, by), c.west), c.expected);
    }
}

TEST_F(ParcelTest, AFenceBetweenOwnedCellsBecomesAWallBesideARoomElseNothing)
{
    struct Case {
        const char* what;
        bool west;
        bool outside_far;
        int room_side; // 0 none, 1 the near cell, 2 the far cell
        uint8_t expected;
    };
    const Case cases[] = {
        {"north fence, no room", false, false, 0, 0},
        {"north fence, a room north", false, false, 1, WALL_BETWEEN_ROOMS_NORTH},
        {"north fence, a room south", false, false, 2, WALL_BETWEEN_ROOMS_NORTH},
        {"west fence, no room", true, false, 0, 0},
        {"west fence, a room east", true, false, 2, WALL_BETWEEN_ROOMS_WEST},
        {"north fence with land outside", false, true, 1, FENCE_NORTH},
        {"west fence with land outside", true, true, 0, FENCE_WEST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(map_cells(), 0, sizeof(MapCell) * MAP_CELLS);
        // Room records are cleared from index 1, so a room from an earlier case cannot touch the
        // edge.
        for (int i = 1; i < MAX_ROOMS; ++i)
            *room_record(i) = Room{};
        // The fence's cell is (20, 20); its neighbours across the fence
        // are one row (column) before and after it.
        const int nx = c.west ? 19 : 20, ny = c.west ? 20 : 19;
        const int fx = c.west ? 21 : 20, fy = c.west ? 20 : 21;
        // A 5×5 block owned by player 0, so both cells across the fence are owned.
        for (int x = 18; x <= 22; ++x)
            for (int y = 18; y <= 22; ++y)
                cell(x, y).owner_bits = 1;
        // The far cell also being outside land keeps the fence, whether or not a room is there.
        if (c.outside_far)
            cell(fx, fy).owner_bits = OWNER_OUTSIDE | 1;
        set_cell_edge(cell(20, 20), c.west, c.west ? FENCE_WEST : FENCE_NORTH);
        // A room without a wall style of its own: the wall keeps its code.
        if (c.room_side == 1)
            make_room(3, ROOM_ENTRANCE, 0, nx, ny, 1, 1);
        else if (c.room_side == 2)
            make_room(3, ROOM_ENTRANCE, 0, fx, fy, 1, 1);
        // Between two owned cells, a fence becomes the wall code for its direction when either
        // side holds a room, and is cleared otherwise.
        fix_parcel_edge_codes();
        EXPECT_EQ(cell_edge(cell(20, 20), c.west), c.expected);
    }
}

} // namespace
