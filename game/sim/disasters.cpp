#include "game/sim/disasters.h"

void disaster_state_reset() { disaster_state() = DisasterState{}; }

// LEAST BODY (the disasters issue, #46): no quake or incident.
void run_disaster() {}
void start_player_incidents(int) {}
