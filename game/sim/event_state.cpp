/*
 * Keeps the single game-wide EventState, which the reset zeroes and the state hash covers byte by
 * byte.
 */
#include "game/sim/event_state.h"

#include "game/core/state_hash.h"

EventState& event_state()
{
    static EventState state;
    return state;
}

void event_state_reset() { event_state() = EventState{}; }

uint32_t hash_event_state(uint32_t hash) { return hash_bytes(hash, &event_state(), sizeof(EventState)); }
