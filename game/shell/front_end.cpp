#include "game/shell/front_end.h"

FrontEndState& front_end_state()
{
    static FrontEndState state;
    return state;
}

void front_end_state_reset() { front_end_state() = FrontEndState{}; }

// Shows nothing and never leaves: the front end has no screens yet.
void run_front_end() {}
