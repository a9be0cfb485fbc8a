// The game-wide event state: 17 bytes that are saved with the game. The
// events that use them give the bytes their meaning; until then they are
// kept and restored whole.
#pragma once
#include <cstdint>

constexpr int EVENT_STATE_SIZE = 17;

struct EventState {
    uint8_t bytes[EVENT_STATE_SIZE];
};

EventState& event_state();
void event_state_reset();
