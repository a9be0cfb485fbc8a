#include "game/world/room_edit.h"

RoomEditState& room_edit_state()
{
    static RoomEditState state;
    return state;
}

void room_edit_state_reset() { room_edit_state() = RoomEditState{}; }

// No room is ever waiting: these do nothing until rooms can be edited.
void clear_area_highlight() {}
uint16_t room_waiting_for_clear_door(int) { return 0; }
int room_door_clear(uint16_t) { return 1; }
void finish_room_build(int) {}
void pick_up_object(uint16_t, int) {}
void discard_held_objects(int) {}
void clear_room_for_rebuild(int) {}
void cancel_room_edit(int) {}
void demolish_room(int) {}
void end_room_door_wait(int) {}
