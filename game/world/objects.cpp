#include "game/world/objects.h"

#include "game/core/rodadezi.h"

// Every kind below OBJECT_KIND_COUNT is available for the level (the
// table's default).
int object_available_for_level(int kind) { return kind >= 0 && kind < OBJECT_KIND_COUNT ? 1 : 0; }

// Nothing is placed or removed: these do nothing.
uint16_t place_object(uint16_t, int, int, int) { return 0; }
void clear_cell_objects(uint16_t, int) {}
void replace_worn_object(uint16_t) {}
