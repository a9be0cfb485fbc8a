#include "game/sim/sim_state.h"

SimState& sim_state()
{
    static SimState state;
    return state;
}

void sim_state_reset() { sim_state() = SimState{}; }
