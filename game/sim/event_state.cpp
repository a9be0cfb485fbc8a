#include "game/sim/event_state.h"

EventState& event_state()
{
    static EventState state;
    return state;
}

void event_state_reset() { event_state() = EventState{}; }
