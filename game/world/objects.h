// Objects on the map: the test whether one may stand at a cell, placing
// and creating object things with their room chain, their owner's list of
// the kind and the hospital's statistics, doors set into walls, and taking
// objects off the map again. Object kinds run below OBJECT_KIND_COUNT
// (core/rodadezi.h). The kind table (object_types.h), the searches
// (object_search.h) and wear (object_wear.h) come with this header; what
// objects do in each state is object_states.h.
#pragma once
#include <cstdint>

#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/object_wear.h"

struct ObjectState {
    uint8_t placement_bypass; // set while a level map's objects are created: every placement test passes
    // The local player's counts, read by the advisor; they never decide the world.
    uint16_t local_benches;
    uint16_t local_plants;
    uint16_t local_dry_plants;
    int32_t plant_total;
};
ObjectState& object_state();
void object_state_reset();

// 1 when the object fits at the cell for the player: its footprint on the
// map, on the player's own ground, not across a wall that must be open and
// clear of other objects, and its first three use cells likewise.
int can_place_object(uint16_t cell, int kind, int orientation, int player);
// The new object's thing index; 0 when refused (a kind, orientation or
// cell that cannot be, the placement or access tests, no free record). A
// held object of the kind is put back free of charge; a new one is paid.
uint16_t place_object(uint16_t cell, int kind, int orientation, int player);
// Fills a taken record as an object at the cell: state, look, marks, use
// cells, position, links, counts and the partner object.
void init_object_thing(uint16_t thing, uint16_t cell, int orientation);
// Puts the object at the head of its room's chain (when a room lies at the
// cell) and of its owner's list of the kind; unlink_object takes it out of
// both.
void link_object(uint16_t cell, uint16_t thing, int kind);
void unlink_object(uint16_t cell, uint16_t thing);
// Adds the object to its owner's object statistics.
void count_object_purchase(int kind, int player);
// 1 when no footprint cell has an object bit (and all lie on the map).
int object_cells_free(uint16_t cell, int kind, int orientation);
// 1 when nobody stands on the footprint or faces it from beside it.
int use_cells_reachable(uint16_t cell, int kind, int orientation);
// A door (an animated object) set into a wall, in the placement state's
// orientation; 1 when created.
int place_door_object(uint16_t cell, int kind);
// Takes the object off the map and out of every list and count; the record
// is kept (state STATE_OBJECT_OFF_MAP).
void unplace_object(uint16_t thing);
// 1 when removed and its record cleared: refused unless the player alone
// owns the object's cell (kinds 17 and 48 may go from any cell).
int remove_object(uint16_t thing, int player);
// Removes the player's objects standing on the cell.
void clear_cell_objects(uint16_t cell, int player);
