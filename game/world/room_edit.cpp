#include "game/world/room_edit.h"

// Seams until rooms can be edited: no room is ever waiting.
void clear_area_highlight() {}
uint16_t room_waiting_for_clear_door(int) { return 0; }
int room_door_clear(uint16_t) { return 1; }
