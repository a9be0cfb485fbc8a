#include "game/ui/town_map.h"

// Seams until the town map is built.
void town_map_screen() {}
void town_map_keys() {}
void town_map_click() {}
