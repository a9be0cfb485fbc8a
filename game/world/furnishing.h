// Furnishing: the objects the local player orders and places in a room.
#pragma once
#include <cstdint>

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
