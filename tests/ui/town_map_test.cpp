// The town map's rules in process: the tile under the pointer (floor
// division beside the plan), the parcels a player may buy by the level's
// prerequisite rows, the price, the auction's bids and its gavel table, the
// heating buttons' limits and the layers kept between visits.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/ui/screens/parcel_table.h"
#include "game/ui/screens/town_map.h"
#include "game/world/interface_hooks.h"
#include "game/world/level_map.h"
#include "game/world/objects.h"
#include "game/world/parcels.h"
#include "game/world/sounds.h"
#include "tests/ui/ui_fixture.h"
#include "tools/datakit/level_file_writer.h"

namespace {

struct TownMapTest : UiTest {};

TEST_F(TownMapTest, TheTileUnderThePointerDividesWithFloorSoThePixelsBesideThePlanAreOff)
{
    struct Case {
        int x, y;
        bool on;
        int tx, ty;
    };
    const Case cases[] = {
        {230, 25, true, 0, 0},      {232, 27, true, 0, 0},     {233, 28, true, 1, 1},    {613, 408, true, 127, 127},
        {614, 100, false, 128, 25}, {229, 100, false, -1, 25}, {227, 24, false, -1, -1}, {228, 22, false, -1, -1},
    };
    for (const Case& c : cases) {
        int tx = 0, ty = 0;
        EXPECT_EQ(town_map_tile_at(c.x, c.y, &tx, &ty), c.on) << c.x << "," << c.y;
        EXPECT_EQ(tx, c.tx) << c.x;
        EXPECT_EQ(ty, c.ty) << c.y;
    }
}

TEST_F(TownMapTest, PrerequisiteRowsOfferAParcelOnlyToAnOwnerOfOneOfItsNeighbours)
{
    parcel_table_reset();
    ParcelState& owners = parcel_state();
    for (uint8_t& o : owners.parcel_owner)
        o = 0;
    // Level 1 has no rows: every numbered parcel is offered.
    EXPECT_TRUE(parcel_offered(0, 1, 5));
    EXPECT_TRUE(parcel_offered(0, 1, 199));
    EXPECT_FALSE(parcel_offered(0, 1, 0)) << "parcel 0 is no parcel for sale";
    EXPECT_FALSE(parcel_offered(0, 1, PARCEL_COUNT));
    // Level 9: parcel 6 needs parcel 7 or 8 owned by the player alone.
    EXPECT_FALSE(parcel_offered(0, 9, 6));
    owners.parcel_owner[7] = 0x02; // player 1's
    EXPECT_FALSE(parcel_offered(0, 9, 6));
    EXPECT_TRUE(parcel_offered(1, 9, 6));
    owners.parcel_owner[8] = 0x01;
    EXPECT_TRUE(parcel_offered(0, 9, 6));
    EXPECT_TRUE(parcel_offered(2, 9, 3)) << "no row for parcel 3";
}

TEST_F(TownMapTest, APriceIsTheParcelsTilesTimesTheLandCostAndAnAuctionRaisesItByTheIncrement)
{
    static LevelMap map{};
    for (int cell = 0; cell < 30; ++cell)
        map.parcels[cell] = 5;
    map.parcels[40] = 250; // outside the table: not counted
    count_parcel_tiles(map);
    level_tables().gbv.LandCostPerTile = 40;
    EXPECT_EQ(town_map_state().parcel_tiles[5], 30);
    EXPECT_EQ(parcel_price(5), 1200);
    EXPECT_EQ(parcel_price(6), 0);
    EXPECT_EQ(parcel_price(250), 0);

    TownMapState& s = town_map_state();
    s.price = 1200;
    s.increment = 120;
    s.top_bidder = NO_BIDDER;
    start_plot_purchase(1);
    EXPECT_EQ(s.winning_bid[1], 1200);
    EXPECT_EQ(parcel_bid(1), 1200);
    EXPECT_EQ(s.top_bidder, 1);
    EXPECT_EQ(s.price, 1320);
    EXPECT_EQ(s.countdown, AUCTION_COUNTDOWN);
    start_plot_purchase(0);
    EXPECT_EQ(s.winning_bid[0], 1320);
    EXPECT_EQ(s.top_bidder, 0);
    start_plot_purchase(7); // no such player: nothing
    EXPECT_EQ(s.top_bidder, 0);
}

TEST_F(TownMapTest, TheGavelTableHas101Entries)
{
    const int expected[] = {4, 4, 4, 3, 6, 9};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(gavel_sprite(c), expected[c]) << c;
    struct Range {
        int from, to, sprite;
    };
    const Range ranges[] = {{6, 19, 10}, {20, 29, 9}, {30, 39, 8}, {40, 49, 7}, {50, 59, 6}, {60, 69, 5}, {70, 100, 4}};
    for (const Range& r : ranges)
        for (int c = r.from; c <= r.to; ++c)
            EXPECT_EQ(gavel_sprite(c), r.sprite) << c;
    EXPECT_EQ(gavel_sprite(250), 4) << "past the table: its last entry";
}

// A network level's number is above those a hospital's level byte holds
// (the byte says 1 there): the town map and the bid screen ask for the map
// of the level being played. Without it (no such file here) they leave.
TEST_F(TownMapTest, TheTownMapAndTheBidScreenLoadTheMapOfTheLevelBeingPlayed)
{
    static int asked;
    ui_hooks().level_number = [] { return 15; };
    ui_hooks().level_map_file_size = [](int level) {
        asked = level;
        return uint32_t{0};
    };
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    h->level = 1;
    for (const uint8_t step : {uint8_t{0}, uint8_t{TOWN_MAP_BID_START}}) {
        asked = -1;
        town_map_state().step = step;
        town_map_screen();
        EXPECT_EQ(asked, 15) << "step " << +step;
        EXPECT_EQ(town_map_state().step, TOWN_MAP_LEAVE) << "step " << +step;
    }
}

TEST_F(TownMapTest, TheHeatingButtonsStopAt1And10)
{
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    struct Case {
        int level, button;
        std::vector<PostedCommand> expected;
    };
    const Case cases[] = {
        {1, 5, {}}, {2, 5, {{CMD_SET_TOWN_MAP_BITS, 1, 0}}}, {10, 6, {}}, {9, 6, {{CMD_SET_TOWN_MAP_BITS, 10, 0}}}};
    for (const Case& c : cases) {
        posted.clear();
        h->heating_level = static_cast<uint8_t>(c.level);
        town_map_state().heat_glow = 0;
        town_map_button(c.button);
        EXPECT_EQ(posted, c.expected) << c.level << " " << c.button;
        EXPECT_EQ(town_map_state().heat_glow, 30) << "the glow restarts even at the limits";
    }
}

TEST_F(TownMapTest, TheLayerButtonsToggleTheirBitsAndABidNeedsTheBalance)
{
    TownMapState& s = town_map_state();
    s.layers = LAYERS_ALL;
    town_map_button(1);
    EXPECT_EQ(s.layers, LAYERS_ALL & ~LAYER_PLANTS);
    town_map_button(1);
    EXPECT_EQ(s.layers, LAYERS_ALL);
    s.layers = 0;
    town_map_button(4);
    EXPECT_EQ(s.layers, LAYER_RADIATORS);

    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    s.price = 5000;
    h->balance = 4999;
    posted.clear();
    sounds.clear();
    bid_button(0);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLOSE});
    h->balance = 5000;
    bid_button(1);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_START_PARCEL_PURCHASE, 0, 0}}));
}

TEST_F(TownMapTest, TheBalanceKeepsTheLeadingColumnsByTheDifferenceAndRollsTheRestOverFourFrames)
{
    struct Case {
        int32_t shown, balance;
        int kept;
    };
    const Case cases[] = {
        {0, 1000000, 0},  {1000000, 0, 0},  {5000, 1005000, 0}, {5000, 1004999, 1},
        {5000, 15000, 2}, {5000, 14999, 3}, {5000, 6000, 3},    {5000, 5999, 4},
        {5000, 5100, 4},  {5000, 5099, 5},  {5000, 5010, 5},    {5000, 5009, 6},
        {5000, 4991, 6},  {-5, 4, 6},       {5000, 5000, 7},    {INT32_MIN, INT32_MAX, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(balance_columns_kept(c.shown, c.balance), c.kept) << c.shown << " -> " << c.balance;
    // Beside the table: a difference just below 10^(6 - k) keeps at least
    // k columns and one of 10^(6 - k) at most k, either way round.
    for (int k = 0; k <= 6; ++k) {
        int32_t limit = 1;
        for (int i = 0; i < 6 - k; ++i)
            limit *= 10;
        EXPECT_GE(balance_columns_kept(20000000, 20000000 + limit - 1), k) << k;
        EXPECT_LE(balance_columns_kept(20000000, 20000000 + limit), k) << k;
        EXPECT_LE(balance_columns_kept(20000000 + limit, 20000000), k) << k;
    }

    static int redraws;
    redraws = 0;
    interface_hooks().redraw_world_views = [] { ++redraws; };
    TownMapState& s = town_map_state();
    s.shown_balance = 5000;
    s.balance_roll = 0;
    EXPECT_EQ(roll_balance(5000), 0) << "nothing rolls";
    for (int frame = 1; frame <= BALANCE_ROLL_FRAMES; ++frame) {
        EXPECT_EQ(s.shown_balance, 5000) << "the old value until the roll ends";
        EXPECT_EQ(roll_balance(1200), frame * BALANCE_ROLL_STEP);
    }
    EXPECT_EQ(s.shown_balance, 1200);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(roll_balance(1200), 0);
    EXPECT_EQ(s.balance_roll, 0);
    EXPECT_EQ(redraws, 1);
    interface_hooks().redraw_world_views = [] {};
}

// The sample levels' land for sale under the fixed prerequisite rows: on
// every one-player level a player who starts with his own parcel can buy
// every plot for sale, one after another, each once one of the plots its
// row names is his.
TEST_F(TownMapTest, EveryPlotForSaleOnTheSampleLevelsCanBeBoughtInTurn)
{
    namespace fs = std::filesystem;
    parcel_table_reset();
    int levels = 0;
    for (int level = 1; level <= 14; ++level) {
        const fs::path source = fs::path(HOSPITAL_SOURCE_DIR) / "data-src" / "levels" /
                                ("level" + std::to_string(level) + ".map");
        std::ifstream in(source, std::ios::binary);
        if (!in)
            continue;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        std::unique_ptr<LevelMap> map = datakit::make_empty_level_map();
        std::string error;
        ASSERT_TRUE(datakit::parse_level_source(text, *map, &error)) << source << ": " << error;
        if (map->player_count != 1)
            continue;
        ++levels;
        std::set<int> for_sale;
        for (int cell = 0; cell < MAP_CELLS; ++cell)
            if (map->parcels[cell] > 1)
                for_sale.insert(map->parcels[cell]);
        ParcelState& owners = parcel_state();
        for (uint8_t& o : owners.parcel_owner)
            o = 0;
        owners.parcel_owner[0] = PARCEL_COMMON_GROUND;
        owners.parcel_owner[1] = 0x01;
        for (bool bought = true; bought;) {
            bought = false;
            for (int p : for_sale)
                if (!owners.parcel_owner[p] && parcel_offered(0, level, p)) {
                    owners.parcel_owner[p] = 0x01;
                    bought = true;
                }
        }
        for (int p : for_sale)
            EXPECT_TRUE(owners.parcel_owner[p]) << "level " << level << ": plot " << p << " can never be bought";
    }
    EXPECT_GE(levels, 12);
}

TEST_F(TownMapTest, TheFiguresCountTheHospitalsObjectsAndItsHeatingBill)
{
    Rodadezi* h = rodadezi_record(local_player());
    ControlBlock* cb = control_block();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(cb, nullptr);
    // Four plants, one fire extinguisher (kind 43), two pieces of equipment
    // (kinds 40 and 29, classes 1 and 2) and three radiators (kind 44), at
    // heating level 5 and a heating price of 750.
    object_state().local_plants = 4;
    for (int kind : {43, 40, 29, 44, 44, 44})
        count_object_purchase(kind, local_player());
    h->heating_level = 5;
    cb->heating_price = 750;
    int64_t figures[TOWN_MAP_FIGURES];
    town_map_figures(figures);
    EXPECT_EQ(figures[1], 4) << "plants";
    EXPECT_EQ(figures[2], 1) << "fire extinguishers";
    EXPECT_EQ(figures[3], 2) << "equipment";
    EXPECT_EQ(figures[4], 3) << "radiators";
    EXPECT_EQ(figures[5], 3 * 5 * 750 / 100) << "the heating bill, as the month end books it";
}

} // namespace
