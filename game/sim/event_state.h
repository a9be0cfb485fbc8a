// The game-wide event state: a region of its own in a saved game (17
// bytes). It holds the emergency schedule's pending emergency; the rest is
// spare. Where each word lies: game/sim/saved_words.h.
#pragma once
#include <cstdint>

#include "game/sim/emergencies.h"

#pragma pack(push, 1)
struct EventState {
    PendingEmergency pending;
    uint8_t spare[7];
};
#pragma pack(pop)
static_assert(sizeof(EventState) == 17);

EventState& event_state();
void event_state_reset();
// Its part of the state hash: the whole region.
uint32_t hash_event_state(uint32_t hash);
