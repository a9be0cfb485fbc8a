#include "game/display/main_loop_state.h"

MainLoopState& main_loop_state()
{
    static MainLoopState state;
    return state;
}

void main_loop_state_reset() { main_loop_state() = MainLoopState{}; }
