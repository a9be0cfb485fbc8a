// The census of the hospital statistics as the thing loop calls it
// (game/core/simulation_calls.h).
#include "game/core/simulation_calls.h"

// Do nothing: there are no statistics yet.
void census_reset() {}
void census_start() {}
void census_patient(uint16_t) {}
void census_staff(uint16_t) {}
void census_object(uint16_t) {}
void census_finish() {}
