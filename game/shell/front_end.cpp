#include "game/shell/front_end.h"

FrontEndState& front_end_state()
{
    static FrontEndState state;
    return state;
}

void front_end_state_reset() { front_end_state() = FrontEndState{}; }

// Seam until the front end is built: it shows nothing and never leaves.
void run_front_end() {}
