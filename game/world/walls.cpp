#include "game/world/walls.h"

// Seams until walls are built: no door is placed.
void find_blueprint_door_position(uint16_t, int) {}
void place_blueprint_door(int, int) {}
