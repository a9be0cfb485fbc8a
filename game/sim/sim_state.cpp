/*
 * Resets SimState: quake direction to growing, all else to 0.
 */
#include "game/sim/sim_state.h"

void sim_state_reset() { sim_state() = SimState{}; }
