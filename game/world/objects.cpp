#include "game/world/objects.h"

#include "game/core/rodadezi.h"

// Seam until the object-kind table is built: every kind has the table's
// default, available for the level.
int object_available_for_level(int kind) { return kind >= 0 && kind < OBJECT_KIND_COUNT ? 1 : 0; }

// Seams until objects are built: nothing is placed or removed.
uint16_t place_object(uint16_t, int, int, int) { return 0; }
void clear_cell_objects(uint16_t, int) {}
void replace_worn_object(uint16_t) {}
