// Furnishing: the objects the local player orders and places in a room or
// a corridor. The counters of objects still to place and the object under
// the pointer exist only for the local player's interface; they never
// decide the world. Loading a room into its owner's blueprint and the door
// wait of start_room_furnishing change the world alike on every machine.
// The tests an object must pass are object_fit.h; where it goes under the
// pointer and the cells it would take, placement_area.h.
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"
#include "game/world/interface_hooks.h" // the ACTION_ numbers

// The local player's object under the pointer and the counts of objects
// still to place.
struct PlacementState {
    uint8_t place_kind;
    uint8_t place_mode;        // PlaceMode
    uint8_t place_wall_mode;   // the kind's placement_mode; 255 none
    uint8_t place_orientation; // 0..3; the wall pass also sets it for the doors it places
    uint8_t orientation_changed;
    int8_t extent_max_x; // the footprint around the object's cell, 0 included
    int8_t extent_max_y;
    int8_t extent_min_x;
    int8_t extent_min_y;
    uint16_t place_room; // 0 corridor
    uint16_t place_cell;
    uint8_t to_place[OBJECT_KIND_COUNT]; // per object kind, how many are still to buy and place (at most 99)
    uint8_t kinds_to_place;              // object kinds the room edit window lists
    // to_place and kinds_to_place as they were when the furnish window
    // opened from the room edit window.
    uint8_t placement_backup[OBJECT_KIND_COUNT + 1];
    uint8_t missing_required[OBJECT_KIND_COUNT + 1];
    uint8_t highlight_rect[4]; // x1, y1, x2, y2; empty 255, 255, 0, 0
};
PlacementState& placement_state();
void placement_state_reset();

enum PlaceMode : uint8_t {
    PLACE_IN_ROOM = 0,
    PLACE_ON_WALL = 1,  // a kind with a wall-placement mode
    PLACE_CORRIDOR = 2, // buying for a corridor, or moving one object
};

constexpr int MOST_TO_PLACE = 99;

// Pointer actions and build modes the furnishing code sets.
constexpr int BUILD_MODE_FURNISH = 6;
constexpr int BUILD_MODE_CORRIDOR = 10;
constexpr int WINDOW_KIND_ROOM_EDIT = 5;

// Every to_place counter 0, then one for each entry of the room kind's
// required list (a kind listed twice counts twice).
void set_required_objects(int room_kind);
// The offered object kinds of the room kind: its optional objects that the
// local player's hospital has and the level allows, at most ten.
void list_room_objects(int room_kind);
// An order of the local player: at most 99 of a kind.
void add_object_to_place(int kind, int count);
// Counts the kinds still to place; the build window shows the furnishing.
void count_objects_to_place();
// The lowest object kind still to place; 0 when none.
int first_object_to_place();
// What the local player's objects still to place cost at its prices.
int32_t room_objects_cost();
// Takes the required objects the room lacks out of to_place into
// missing_required (the furnishing window offers only the rest);
// add_held_objects puts them back.
void count_room_objects(uint16_t room);
void add_held_objects();
// 1 when at least one object of every required kind stands in the room.
int room_has_required_objects(uint16_t room);

// The object under the pointer becomes one of the kind (mode PlaceMode).
void begin_object_placement(int kind, int mode, uint16_t room, uint16_t cell);
// -1 asks for the kind's next orientation; one the kind cannot take becomes
// 0. The extents follow the orientation. 1 when it changed.
int set_placement_orientation(int orientation);
// After an object was placed: the next one.
void place_next_object();
// The room's walls stand (or it is taken into editing): it is loaded into
// its owner's blueprint and furnished once its door is clear.
void start_room_furnishing(uint16_t room);
// Back from editing to the object list of the local player's room under
// edit, the placement state kept.
void resume_furnishing();
// Buys objects for the corridor (room kind 3), no room under edit.
void open_corridor_furnishing();
// Whether an object must still be placed when building ends (in a network
// game the object of kind 17 is kept), and placing it again.
bool object_placement_pending();
void restart_object_placement();
// Forgets the kind being placed.
void clear_placement();
