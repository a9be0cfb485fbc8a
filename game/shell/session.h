// Who takes part: the number of players (more than one is a network game)
// and which network slots are occupied.
#pragma once
#include <cstdint>

#include "game/shell/commands.h"

struct SessionState {
    uint8_t player_count;              // 1 in a single-player game
    uint8_t slot_active[MAX_PLAYERS];  // network slots in use
    uint8_t host_index;                // whose record is treated as the host's
};

SessionState& session_state();
// One player, no network slots.
void session_state_reset();

bool is_network_game();
