#include "game/world/staff_calls.h"

// Notes nothing: there is no treatable-disease list yet.
void note_diseases_for_room(uint16_t) {}
