// Furnishing: the objects the local player orders and places in a room.
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"

// The local player's object under the pointer and the counts of objects
// still to place.
struct PlacementState {
    uint8_t place_kind;
    uint8_t place_mode;        // 0 furnishing a room, 1 a wall-placed kind, 2 moving or buying for a corridor
    uint8_t place_wall_mode;   // the kind's placement_mode; 255 none
    uint8_t place_orientation; // 0..3; the wall pass also sets it for the doors it places
    uint8_t orientation_changed;
    int8_t extent_max_x;
    int8_t extent_max_y;
    int8_t extent_min_x;
    int8_t extent_min_y;
    uint16_t place_room; // 0 corridor
    uint16_t place_cell;
    uint8_t to_place[OBJECT_KIND_COUNT];
    uint8_t kinds_to_place;
    uint8_t missing_required[OBJECT_KIND_COUNT + 1];
    uint8_t highlight_rect[4]; // x1, y1, x2, y2; empty 255, 255, 0, 0
};
PlacementState& placement_state();
void placement_state_reset();

void set_required_objects(int room_kind);
// The offered object kinds of the room kind.
void list_room_objects(int room_kind);
void add_object_to_place(int kind, int count);
void count_objects_to_place();
// The lowest object kind still to place; 0 when none.
int first_object_to_place();
void begin_object_placement(int kind, int mode, uint16_t room, uint16_t cell);
// After an object was placed: the next one.
void place_next_object();
void start_room_furnishing(uint16_t room);
// Back to the object list (window 10) of the room under edit, the
// placement state kept.
void resume_furnishing();
// Buys objects for the corridor (room kind 3) in window 10.
void open_corridor_furnishing();
// Whether an object is being placed, and placing it again.
bool object_placement_pending();
void restart_object_placement();
// Forgets the carried object and the kind being placed.
void clear_placement();
