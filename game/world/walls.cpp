#include "game/world/walls.h"

// No door is placed: these do nothing.
void find_blueprint_door_position(uint16_t, int) {}
void place_blueprint_door(int, int) {}
