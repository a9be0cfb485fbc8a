// Editing a finished room.
#pragma once
#include <cstdint>

// Clears the highlight of the area under the pointer (once a frame).
void clear_area_highlight();
// The player's room under edit that waits for its door to clear, or 0.
uint16_t room_waiting_for_clear_door(int player);
// 1 when nobody is inside the room and nobody uses its door.
int room_door_clear(uint16_t room);
