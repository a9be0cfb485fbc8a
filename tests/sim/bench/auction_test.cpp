// The parcel auction of a network game on two machines in one process: the
// bid command takes every machine into the bid screen, holding the level map
// and remembering the mode it came from; bids run alike everywhere; the
// countdown closes an auction nobody bid on without a purchase, and one
// that machine 1 won copies the parcel into both worlds at its bid. Each
// frame runs as the main loop runs it: the clock, the bid screen's step,
// then the commands and the world step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "game/core/command_codes.h"
#include "game/files/level_file.h"
#include "game/shell/hooks.h"
#include "game/sim/level_tables.h"
#include "game/ui/panels.h"
#include "game/ui/screens/town_map.h"
#include "game/ui/ui_hooks.h"
#include "game/world/level_map.h"
#include "game/world/parcels.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int PARCEL_FOR_SALE = 3; // the third plot, with two hospitals
constexpr int LAND_COST = 5;

// Each machine's panel block: in a process of its own, each machine has
// its own pool, where the two in this one would share one.
std::vector<uint8_t> panel_blocks[2];

struct AuctionBench : SimBench {
    // What each machine holds of the panel screen and the level map: the
    // process's own records, swapped in with the machine's state.
    PanelScreenState panels[2]{};
    LevelMapState maps[2]{};

    void SetUp() override
    {
        SimBench::SetUp();
        // The bid screen runs on the interface's seams: the panel block,
        // the level map's copy and the mode changes.
        install_ui_hooks();
        ui_hooks().take_panel_block = [](uint32_t size) {
            std::vector<uint8_t>& block = panel_blocks[local_player() & 1];
            block.assign(size, 0);
            return block.data();
        };
        ui_hooks().free_panel_block = [] {};
    }
    void TearDown() override
    {
        ui_hooks_reset();
        for (int k = 0; k < 2; ++k)
            std::vector<uint8_t>().swap(panel_blocks[k]);
        panel_screen_state_reset();
        level_map_state_reset();
        SimBench::TearDown();
    }

    void start_auction_game()
    {
        BenchLevel level = BenchLevel::hospitals(2);
        level.plots_for_sale = 1;
        level.level = {"#gbv.LandCostPerTile " + std::to_string(LAND_COST), "#towns[1].StartCash 60000"};
        start(level);
        release_level_block(); // the level start's copy: each machine holds its own from here
        // Machine 1's own game start sets its hospital's level as machine
        // 0's did player 0's.
        rodadezi_record(1)->level = rodadezi_record(0)->level;
        start_machines(2);
    }

    // Runs code in machine k's state with its panel screen and level map.
    void on_machine(int k, const std::function<void()>& what)
    {
        machine_state(k, [&] {
            panel_screen_state() = panels[k];
            level_map_state() = maps[k];
            what();
            panels[k] = panel_screen_state();
            maps[k] = level_map_state();
        });
    }

    // One frame on both machines as the main loop runs it: each ticks when
    // its mode simulates, runs the town map's step while in it (where a
    // bid and the winner's purchase are posted), and `act(machine)` may
    // post its player's command; the exchange, then each machine's
    // commands and world step.
    void frame(const std::function<void(int)>& act = {})
    {
        std::memset(bus, 0, sizeof bus);
        for (int k = 0; k < 2; ++k)
            on_machine(k, [&] {
                clock->advance_ms(FRAME_MS);
                MainLoopState& m = main_loop_state();
                m.sim_flag = mode_simulates(m.mode);
                if (m.sim_flag)
                    game_tick();
                if (m.mode == MODE_BID || m.mode == MODE_TOWN_MAP) {
                    town_map_screen();
                    town_map_keys();
                    town_map_click();
                }
                if (act)
                    act(k);
                local_command().sync = compute_sync_value();
                bus[k] = local_command();
            });
        for (int k = 0; k < 2; ++k)
            on_machine(k, [&] {
                process_commands();
                world_step();
            });
    }

    // Machine 0 opens the auction of the parcel and both reach its bidding
    // step.
    void open_auction()
    {
        frame([](int k) {
            if (k == 0)
                post_local_command(CMD_BID_FOR_PARCEL, PARCEL_FOR_SALE);
        });
        frame(); // the bid screen set up
        frame(); // the panel entered, bidding
    }

    template <typename T>
    T on(int k, const std::function<T()>& read)
    {
        T value{};
        on_machine(k, [&] { value = read(); });
        return value;
    }
    uint16_t mode_of(int k) { return machines[static_cast<size_t>(k)].of(main_loop_state()).mode; }
    TownMapState auction_of(int k) { return machines[static_cast<size_t>(k)].of(town_map_state()); }
    int32_t balance_of(int k, int player)
    {
        return on<int32_t>(k, [player] { return rodadezi_record(player)->balance; });
    }
    uint8_t owner_of(int k, int parcel)
    {
        return on<uint8_t>(k, [parcel] { return parcel_state().parcel_owner[parcel]; });
    }
    // The cells of the parcel's plot that player's bit marks, on machine k.
    int owned_plot_cells(int k, int player)
    {
        return on<int>(k, [player] {
            int n = 0;
            for (int y = BUILDING_TOP; y < BUILDING_TOP + BUILDING_SIZE; ++y)
                for (int x = building_left(PARCEL_FOR_SALE - 1); x < building_left(PARCEL_FOR_SALE - 1) + BUILDING_SIZE;
                     ++x)
                    n += (map_cell_at(x, y)->owner_bits & (1u << player)) != 0;
            return n;
        });
    }
};

TEST_F(AuctionBench, TheBidCommandTakesEveryMachineIntoTheBidScreenWithTheMapHeldAndTheModeRemembered)
{
    start_auction_game();
    frame([](int k) {
        if (k == 0)
            post_local_command(CMD_BID_FOR_PARCEL, PARCEL_FOR_SALE);
    });
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(mode_of(k), MODE_BID) << "machine " << k;
        EXPECT_EQ(auction_of(k).step, TOWN_MAP_BID_SETUP) << "machine " << k;
        EXPECT_EQ(auction_of(k).bid_parcel, PARCEL_FOR_SALE) << "machine " << k;
        EXPECT_EQ(machines[static_cast<size_t>(k)].of(panel_screen_state()).saved_mode, MODE_GAME);
    }
    frame();
    frame();
    for (int k = 0; k < 2; ++k) {
        const TownMapState s = auction_of(k);
        ASSERT_EQ(s.step, TOWN_MAP_BIDDING) << "machine " << k;
        EXPECT_TRUE(on<bool>(k, [] { return level_map() != nullptr; })) << "machine " << k << " holds the map";
        // The asking price is the plot's cells at the land cost, counted
        // here from the held map; the step a tenth of it, at least 10.
        const int tiles = on<int>(k, [] {
            int n = 0;
            for (size_t i = 0; i < MAP_CELLS; ++i)
                n += level_map()->parcels[i] == PARCEL_FOR_SALE;
            return n;
        });
        EXPECT_GT(tiles, 0);
        EXPECT_EQ(s.price, tiles * LAND_COST);
        EXPECT_EQ(s.increment, std::max(s.price / 10, 10));
        EXPECT_EQ(s.top_bidder, NO_BIDDER);
        EXPECT_EQ(s.countdown, AUCTION_COUNTDOWN);
    }
    expect_machines_alike();
}

TEST_F(AuctionBench, AnAuctionNobodyBidsOnClosesEverywhereAfter101FramesWithoutAPurchase)
{
    start_auction_game();
    open_auction();
    const int32_t cash0 = balance_of(0, 0), cash1 = balance_of(0, 1);
    // From the set-up's 100, 100 frames reach 0, the 101st closes the
    // screen and the 102nd leaves it.
    int frames = 0;
    while (mode_of(0) == MODE_BID && frames < 200) {
        EXPECT_EQ(mode_of(1), MODE_BID) << "frame " << frames;
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 102);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(mode_of(k), MODE_GAME) << "machine " << k;
        EXPECT_EQ(owner_of(k, PARCEL_FOR_SALE), 0) << "machine " << k;
        EXPECT_EQ(balance_of(k, 0), cash0);
        EXPECT_EQ(balance_of(k, 1), cash1);
        EXPECT_EQ(owned_plot_cells(k, 0) + owned_plot_cells(k, 1), 0);
    }
    expect_machines_alike();
}

TEST_F(AuctionBench, AnAuctionWonByMachineOneCopiesTheParcelIntoBothWorldsAtItsBid)
{
    start_auction_game();
    open_auction();
    const TownMapState asked = auction_of(0);
    ASSERT_GT(asked.price, 0);
    const int32_t cash0 = balance_of(0, 0), cash1 = balance_of(0, 1);
    // Machine 0 bids, then machine 1 outbids it.
    frame([](int k) {
        if (k == 0)
            bid_button(0);
    });
    for (int i = 0; i < 20; ++i)
        frame();
    frame([](int k) {
        if (k == 1)
            bid_button(0);
    });
    for (int k = 0; k < 2; ++k) {
        const TownMapState s = auction_of(k);
        EXPECT_EQ(s.winning_bid[0], asked.price) << "machine " << k;
        EXPECT_EQ(s.winning_bid[1], asked.price + asked.increment) << "machine " << k;
        EXPECT_EQ(s.top_bidder, 1) << "machine " << k;
        EXPECT_EQ(s.price, asked.price + 2 * asked.increment) << "machine " << k;
        EXPECT_EQ(s.countdown, AUCTION_COUNTDOWN) << "machine " << k;
    }
    int frames = 0;
    while ((mode_of(0) == MODE_BID || mode_of(1) == MODE_BID) && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 102) << "the countdown from 100, the purchase, then the leave";
    const int32_t bid = asked.price + asked.increment;
    // The plot's plant, drinks machine and radiator come with it, bought
    // at their prices as any object placed.
    const int32_t objects = on<int32_t>(0, [] {
        const Rodadezi* h = rodadezi_record(1);
        return h->object_kinds[PLANT].price + h->object_kinds[DRINKS_MACHINE].price + h->object_kinds[RADIATOR].price;
    });
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(mode_of(k), MODE_GAME) << "machine " << k;
        EXPECT_EQ(owner_of(k, PARCEL_FOR_SALE), 1u << 1) << "machine " << k;
        EXPECT_EQ(balance_of(k, 1), cash1 - bid - objects) << "machine " << k << ": the winner pays its bid";
        EXPECT_EQ(balance_of(k, 0), cash0) << "machine " << k;
        EXPECT_EQ(owned_plot_cells(k, 1), BUILDING_SIZE * BUILDING_SIZE) << "machine " << k;
        EXPECT_EQ(owned_plot_cells(k, 0), 0) << "machine " << k;
    }
    expect_machines_alike();
}

} // namespace
