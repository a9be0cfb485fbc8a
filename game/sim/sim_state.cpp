#include "game/sim/sim_state.h"

#include "game/core/simulation_calls.h"

SimState& sim_state()
{
    static SimState state;
    return state;
}

void sim_state_reset() { sim_state() = SimState{}; }

// Not counted: there are no yearly statistics yet.
void count_drink_sold() {}

// Never frozen: nothing sets the freeze flag yet.
bool game_frozen() { return false; }
