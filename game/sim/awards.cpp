#include "game/sim/awards.h"

AwardsState& awards_state()
{
    static AwardsState state;
    return state;
}

void awards_state_reset() { awards_state() = AwardsState{}; }
