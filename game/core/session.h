// The network session: which network slots are occupied and whose record
// counts as the host's. The number of players is in game/core/players.h.
#pragma once
#include <cstdint>

#include "game/core/players.h"

struct SessionState {
    uint8_t slot_active[MAX_PLAYERS]; // network slots in use
    uint8_t host_index;               // whose record is treated as the host's
};

SessionState& session_state();
// No network slots.
void session_state_reset();

// Whether the player's per-player periodic work runs: player 0 alone in a
// single-player game (the rivals run their own way), every connected
// player in a network game.
bool player_works(int player);
