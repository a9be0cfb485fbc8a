#include "game/world/staff_calls.h"

// Seam until the treatable-disease list is built: nothing is noted.
void note_diseases_for_room(uint16_t) {}
