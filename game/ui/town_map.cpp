#include "game/ui/town_map.h"

TownMapState& town_map_state()
{
    static TownMapState state;
    return state;
}

void town_map_state_reset() { town_map_state() = TownMapState{}; }

// Do nothing: the town map has no screen yet.
void town_map_screen() {}
void town_map_keys() {}
void town_map_click() {}
void start_plot_purchase(int) {}
