// What the world and the simulation tell the interface. They sit below the
// view and the windows and never read or write their records; they call
// these instead, and the view (game/view/) and the interface (game/ui/)
// implement them.
#pragma once
#include <cstdint>

// The view: the renderer's per-view tile table is stale (the composite
// floor sprites are being rebuilt).
void clear_view_tile_table();

// The view: recomputes bit 0x20 of the cell's flags from what stands on it
// (a person using the object that is its target, or an object covering
// two cells or more).
void update_cell_occupied_flag(uint16_t cell);

// The advisor: the local player's balance has gone far from the level's
// starting cash.
void advise_low_balance();
// The advisor's pending message for the local player.
constexpr int ADVISOR_CORRIDOR_OBJECT_CUTS_OFF = 7; // a corridor object would cut off a door
void set_advisor_message(int message);
