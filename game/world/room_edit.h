// Finishing, editing, rebuilding and demolishing rooms.
#pragma once
#include <cstdint>

struct RoomEditState {
    uint8_t edit_flag; // an existing room is being edited
};

RoomEditState& room_edit_state();
void room_edit_state_reset();

// Clears the highlight of the area under the pointer (once a frame).
void clear_area_highlight();
// The player's room under edit that waits for its door to clear, or 0.
uint16_t room_waiting_for_clear_door(int player);
// 1 when nobody is inside the room and nobody uses its door.
int room_door_clear(uint16_t room);

void finish_room_build(int player);
// Lifts an object into its owner's held list and starts placing it again.
void pick_up_object(uint16_t thing, int move);
// Refunds and frees every object the player holds.
void discard_held_objects(int player);
void clear_room_for_rebuild(int player);
void cancel_room_edit(int player);
void demolish_room(int player);
// The player's room under edit, whose door is now clear, is furnished
// (state 4) and no longer waits for its door.
void end_room_door_wait(int player);
