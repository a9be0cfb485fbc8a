// The game-wide event state: a region of its own in a saved game (17
// bytes). It holds the emergency schedule's pending emergency and the
// contagion's game-wide words; the rest is spare. Where each word lies: game/sim/saved_words.h.
#pragma once
#include <cstdint>

#include "game/sim/emergencies.h"

#pragma pack(push, 1)
struct EventState {
    PendingEmergency pending;
    uint16_t contagious;         // patients the spread made contagious, less those cured
    uint8_t last_illness_passed; // the illness the spread passed on last
    uint8_t spare[4];
};
#pragma pack(pop)
static_assert(sizeof(EventState) == 17);

EventState& event_state();
void event_state_reset();
// Its part of the state hash: the whole region.
uint32_t hash_event_state(uint32_t hash);
