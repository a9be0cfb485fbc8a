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

// The view: the map has changed under the world views, which are drawn
// whole in the next frame.
void redraw_world_views();

// The advisor: the local player's balance has gone far from the level's
// starting cash.
void advise_low_balance();
// The advisor's pending message for the local player.
constexpr int ADVISOR_BLUEPRINT_REFUSED = 4;        // a blueprint's rectangle was refused
constexpr int ADVISOR_BLUEPRINT_CUTS_OFF = 5;       // a blueprint would cut off part of the hospital
constexpr int ADVISOR_DOOR_CUTS_OFF = 6;            // a door would cut off part of the hospital
constexpr int ADVISOR_CORRIDOR_OBJECT_CUTS_OFF = 7; // a corridor object would cut off a door
void set_advisor_message(int message);
// The advisor's count of finished rooms moves by delta (not below 0).
void count_finished_rooms(int delta);

// The pointer's tool and look for an action (0: the plain pointer); the
// shell's cursor (game/shell/cursor.h) implements it.
void set_cursor_for_action(int action);
