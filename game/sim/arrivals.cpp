#include "game/sim/arrivals.h"

void arrival_state_reset() { arrival_state() = ArrivalState{}; }

// LEAST BODY: no patient arrives.
void update_arrival_rate() {}
