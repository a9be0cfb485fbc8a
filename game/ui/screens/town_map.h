// The town map (MODE_TOWN_MAP) and the parcel auction (MODE_BID): the plan
// of the whole map with its owners, the parcels for sale, walls, people and
// objects; the heating level; land bought at once in a single-player game
// or auctioned among every player of a network game.
#pragma once
#include <cstdint>

#include "game/core/players.h"
#include "game/world/interface_hooks.h"

struct LevelMap;

// The steps of the town map and the bid screen.
enum TownMapStep : uint8_t {
    TOWN_MAP_SETUP = 0,
    TOWN_MAP_LEAVE = 1,
    TOWN_MAP_RUNNING = 7,
    TOWN_MAP_BID_SETUP = 11,
    TOWN_MAP_BID_START = 12,
    TOWN_MAP_BIDDING = 69,
};
// The layer bits.
constexpr uint16_t LAYER_PEOPLE = 0x01;
constexpr uint16_t LAYER_PLANTS = 0x02;
constexpr uint16_t LAYER_FIRE_EXTINGUISHERS = 0x04;
constexpr uint16_t LAYER_EQUIPMENT = 0x08;
constexpr uint16_t LAYER_RADIATORS = 0x10;
constexpr uint16_t LAYERS_ALL = 0x1F;
constexpr uint16_t LAYERS_BID = 0x03;
constexpr uint8_t NO_BIDDER = 99;
constexpr int32_t AUCTION_COUNTDOWN = 100;
constexpr int TOWN_MAP_STANDARD_COLOURS = 11;
// Sprites of the town map's sheet ("qdata/town02v"): 1-5 the layer buttons
// off, 6-8 the heating buttons and close pressed, 9 the heat bar's column,
// 10-19 the radiators' glow at heating levels 1 to 10; and of the bid's
// ("qdata/bid02v"): 1 a bid button pressed, 3-10 the gavel.
constexpr int TOWN_MAP_SPRITE_DOWN_PRESSED = 6;
constexpr int TOWN_MAP_SPRITE_UP_PRESSED = 7;
constexpr int TOWN_MAP_SPRITE_CLOSE_PRESSED = 8;
constexpr int BID_SPRITE_PRESSED = 1;

struct TownMapState {
    uint8_t step;                     // TownMapStep; 1 leaves, 11 the auction
    uint8_t bid_parcel;               // the parcel being auctioned
    int32_t winning_bid[MAX_PLAYERS]; // each player's bid for it
    uint16_t layers;                  // kept between visits; 0 shows all
    uint8_t heat_glow;                // frames the radiators glow
    int32_t price, increment;         // the auction's asking price and its step
    uint8_t top_bidder;               // NO_BIDDER none
    int32_t countdown;                // frames
    uint16_t parcel_tiles[200];       // each parcel's cells in the level map (ParcelTiles)
    uint8_t colours[TOWN_MAP_STANDARD_COLOURS];
    int32_t shown_balance; // the balance as the display shows it
    uint8_t balance_roll;  // frames of the roll to the balance drawn (0..BALANCE_ROLL_FRAMES)
};

// The balance display rolls the changing digits over four frames, each
// 6 pixels further.
constexpr int BALANCE_ROLL_FRAMES = 4;
constexpr int BALANCE_ROLL_STEP = 6;

TownMapState& town_map_state();
void town_map_state_reset();

void town_map_screen();
void town_map_keys();
void town_map_click();
// The player bids the current asking value of the parcel auction.
void start_plot_purchase(int player);

// The player's winning bid for the parcel being auctioned (what a network
// game's purchase costs).
int32_t parcel_bid(int player);

// The figures under the plan, for the local hospital: its patients, its
// plants, its fire extinguishers, its equipment (statistics classes 1 and
// 2), its radiators and the heating's cost a month (radiators x heating
// level x heating price / 100).
constexpr int TOWN_MAP_FIGURES = 6;
void town_map_figures(int64_t out[TOWN_MAP_FIGURES]);

// The plan's tile under a screen point: ((x - 230) / 3, (y - 25) / 3) by
// floor division; false off the map (outside 0..127).
bool town_map_tile_at(int x, int y, int* tile_x, int* tile_y);
// ParcelTiles recounted from the level map's parcel numbers (numbers
// outside the table are not counted).
void count_parcel_tiles(const LevelMap& map);
// The local player may buy the parcel: it is for sale (non-zero) and the
// level's prerequisite rows allow it.
bool parcel_offered(int player, int level, int parcel);
// The parcel's price: its tiles times the land cost per tile.
int32_t parcel_price(int parcel);
// How many of the seven columns of "%7d" stay as they are while the shown
// balance rolls to the new one: 0 for a difference of at least 1,000,000,
// one more for each power of ten less, 6 below 10 (7 when they are equal).
int balance_columns_kept(int32_t shown, int32_t balance);
// One frame of the balance display: the roll's pixel offset (6 more each
// frame, 0 while nothing rolls); after the fourth frame the shown value is
// the balance and the world view is redrawn.
int roll_balance(int32_t balance);
// The sprite of the gavel at a countdown (0..100).
int gavel_sprite(int countdown);
// Leaving the town map or the bid screen: back to the remembered mode.
void restore_remembered_mode();
// The town map's click regions: 0-4 the layers, 5 and 6 the heating level
// down and up, 7 close.
void town_map_button(int index);
// The bid screen's click regions (both place a bid).
void bid_button(int index);
