// The town map (MODE_TOWN_MAP and MODE_BID).
#pragma once
#include <cstdint>

#include "game/core/players.h"
#include "game/world/interface_hooks.h"

struct TownMapState {
    uint8_t step;                     // 1 leaves the town map; 11 the auction
    uint8_t bid_parcel;               // the parcel being auctioned
    int32_t winning_bid[MAX_PLAYERS]; // each player's bid for it
};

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
