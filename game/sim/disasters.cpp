#include "game/sim/disasters.h"

void disaster_state_reset() { disaster_state() = DisasterState{}; }
