#include "game/ui/screens/town_map.h"

TownMapState& town_map_state()
{
    static TownMapState state;
    return state;
}

void town_map_state_reset() { town_map_state() = TownMapState{}; }

int32_t parcel_bid(int player)
{
    return player >= 0 && player < MAX_PLAYERS ? town_map_state().winning_bid[player] : 0;
}

// LEAST BODY: the town map has no screen and takes no bids; these change nothing.
void town_map_screen() {}
void town_map_keys() {}
void town_map_click() {}
void start_plot_purchase(int) {}
