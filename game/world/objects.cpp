#include "game/world/objects.h"

#include "game/sim/rodadezi.h"

// Seam until the object-kind table is built: every kind has the table's
// default, available for the level.
int object_available_for_level(int kind) { return kind >= 0 && kind < OBJECT_KIND_COUNT ? 1 : 0; }
